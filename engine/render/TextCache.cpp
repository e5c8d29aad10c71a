/*
 * Keeps one laid-out and drawn image per distinct text request. Get hashes the request to find an
 * entry, checks the entry field by field, and has Make rebuild it when it is new or belongs to
 * another request. EndFrame advances the frame counter that Get stamps on entries, and drops stale
 * ones, so it must run once per frame.
 */
#include "engine/render/TextCache.h"

#include <bit>
#include <cmath>

namespace engine {

namespace {

constexpr std::int64_t kKeepFrames = 90;

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash;
}

std::uint64_t HashBytes(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// 0.0 and -0.0 give different keys though Matches calls them equal; that costs only a second
// entry.
std::uint64_t FloatBits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

}  // namespace

TextCache::TextCache(TextRasterizer& rasterizer, TexturePtr placeholder, std::size_t capacity)
    : rasterizer_(rasterizer), placeholder_(std::move(placeholder)), capacity_(capacity) {}

// A new request field that affects the image belongs here, in Matches and in Make. Left out of
// Matches, it would let Get return an image made for another value.
std::uint64_t TextCache::Key(const TextRequest& r) {
    std::uint64_t h = HashBytes(r.text);
    h = Mix(h, HashBytes(r.face.name));
    h = Mix(h, static_cast<std::uint64_t>(r.face.bold));
    h = Mix(h, static_cast<std::uint64_t>(r.face.pixelSize));
    h = Mix(h, FloatBits(r.box.width));
    h = Mix(h, FloatBits(r.box.height));
    h = Mix(h, static_cast<std::uint64_t>(r.overflow));
    h = Mix(h, static_cast<std::uint64_t>(r.minPixelSize));
    h = Mix(h, static_cast<std::uint64_t>(r.alignment));
    h = Mix(h, static_cast<std::uint64_t>(r.outline.pixels));
    h = Mix(h, std::bit_cast<std::uint32_t>(r.outline.color));
    return h;
}

bool TextCache::Entry::Matches(const TextRequest& r) const {
    return text == r.text && font == r.face.name && bold == r.face.bold &&
           pixelSize == r.face.pixelSize && box.width == r.box.width &&
           box.height == r.box.height && overflow == r.overflow && minPixelSize == r.minPixelSize &&
           alignment == r.alignment && outline.pixels == r.outline.pixels &&
           outline.color == r.outline.color;
}

const TextImage& TextCache::Get(const TextRequest& request) {
    const std::uint64_t key = Key(request);
    Entry& entry = entries_[key];
    // A pixelSize of 0 marks an entry just created by the lookup, since Make sets at least 1.
    // Matches catches two requests with the same hash: the later one takes over the entry.
    if (entry.image.pixelSize == 0 || !entry.Matches(request)) {
        ++misses_;
        Make(request, entry);
    }
    entry.lastUsed = frame_;
    return entry.image;
}

void TextCache::Make(const TextRequest& r, Entry& entry) {
    entry.text = std::string(r.text);
    entry.font = std::string(r.face.name);
    entry.bold = r.face.bold;
    entry.pixelSize = r.face.pixelSize;
    entry.box = r.box;
    entry.overflow = r.overflow;
    entry.minPixelSize = r.minPixelSize;
    entry.alignment = r.alignment;
    entry.outline = r.outline;
    // The entry keeps its own copy of the strings; lay out on those.
    FontFace face{entry.font, entry.bold, std::max(1, r.face.pixelSize)};
    TextImage& image = entry.image;
    image = TextImage{};
    image.pixelSize = face.pixelSize;

    if (!rasterizer_.HasFont(face)) {
        image.placeholder = true;
        image.texture = placeholder_;
        // Without a font there is nothing to measure, so the width is guessed from the byte count:
        // 3 bytes at 10 pixels give 16.5, rounded up to 17.
        image.width = static_cast<int>(
            r.box.width > 0 ? r.box.width : std::ceil(entry.text.size() * face.pixelSize * 0.55f));
        image.height = static_cast<int>(r.box.height > 0 ? r.box.height : face.pixelSize);
        return;
    }
    LayoutText(rasterizer_, face, entry.text, r.box, r.overflow, r.minPixelSize, r.alignment,
               layout_);
    image.pixelSize = layout_.pixelSize;
    // An empty layout keeps a null texture but a nonzero pixelSize, so it counts as cached and is
    // not made again.
    if (layout_.width <= 0 || layout_.height <= 0)
        return;
    // The outline needs room on all four sides: 2 pixels around a 100 x 20 layout make a 104 x 24
    // image, with the lines moved by 2.
    const int o = std::max(0, r.outline.pixels);
    Image pixels(layout_.width + 2 * o, layout_.height + 2 * o);
    for (TextLine& line : layout_.lines) {
        line.x += o;
        line.y += o;
    }
    // Shrinking may have picked a smaller size; the glyphs must be drawn at the size the lines
    // were measured with.
    face.pixelSize = layout_.pixelSize;
    rasterizer_.Draw(face, layout_.lines, r.outline, pixels);
    image.width = pixels.Width();
    image.height = pixels.Height();
    image.texture = std::make_shared<Texture>("text:" + entry.text, std::move(pixels));
}

void TextCache::EndFrame() {
    ++frame_;
    if (entries_.size() <= capacity_)
        return;
    // An entry last used in frame 10 survives while frame_ is at most 100 and goes at 101. Recent
    // entries stay even when they alone exceed the capacity.
    std::erase_if(entries_,
                  [this](const auto& item) { return item.second.lastUsed < frame_ - kKeepFrames; });
}

}  // namespace engine
