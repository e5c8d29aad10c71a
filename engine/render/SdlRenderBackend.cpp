/*
 * Turns draw lists into SDL geometry calls and keeps the device copies of their textures. A frame
 * runs BeginFrame, then Draw, then EndFrame: the first advances the frame counter, Draw stamps the
 * textures it uses with that count, and EndFrame goes by the stamps to free what has gone stale.
 * Without a renderer, as after a resize to 0 x 0, these calls draw nothing. Device textures belong
 * to the current renderer, so they must go before it does, and a software renderer must go before
 * the surface it draws on.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL2/SDL.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The surface and the textures share one layout, so that software blits copy rows
// without converting pixels.
constexpr Uint32 kDeviceFormat = SDL_PIXELFORMAT_ARGB8888;
// Both count frames, not seconds. A texture last used in frame 100 passes the sweep at 240, whose
// limit is 0, and is freed at 360, whose limit is 120.
constexpr std::int64_t kReleaseAfterFrames = 240;
constexpr std::int64_t kSweepEveryFrames = 120;

// Draw casts vertex colours to SDL_Color in place; with a size mismatch that cast would read the
// wrong bytes.
static_assert(sizeof(Rgba8) == sizeof(SDL_Color));

SDL_BlendMode ToSdl(BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Transparent:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateSoftware(int width, int height) {
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend());
    backend->ResizeSurface(width, height);
    return backend;
}

// DestroySoftware leaves a borrowed renderer alive, and that would go on holding any texture not
// freed here.
SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, device] : textures_)
        SDL_DestroyTexture(device.texture);
    textures_.clear();
    DestroySoftware();
}

void SdlRenderBackend::DestroySoftware() {
    if (ownsRenderer_ && renderer_)
        SDL_DestroyRenderer(renderer_);
    // The software renderer writes into this surface, so the renderer is destroyed first.
    if (surface_)
        SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
    ownsRenderer_ = false;
}

void SdlRenderBackend::ResizeSurface(int width, int height) {
    // Textures belong to the renderer they were made with.
    for (auto& [id, device] : textures_)
        SDL_DestroyTexture(device.texture);
    textures_.clear();
    DestroySoftware();
    // Zero or negative sizes leave renderer_ null, which the frame methods check before drawing.
    if (width <= 0 || height <= 0)
        return;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kDeviceFormat);
    if (!surface_)
        throw std::runtime_error(std::string("Cannot make a ") + std::to_string(width) + "x" +
                                 std::to_string(height) + " drawing surface: " + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // Copied before the surface is freed, since a later SDL call may replace the error text.
        std::string why = SDL_GetError();
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        throw std::runtime_error("Cannot make a software renderer: " + why);
    }
    ownsRenderer_ = true;
}

OutputSize SdlRenderBackend::Size() const {
    if (!renderer_)
        return {};
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0)
        return {};
    return {w, h};
}

void SdlRenderBackend::BeginFrame(Color clear) {
    ++frame_;
    if (!renderer_)
        return;
    const Rgba8 c = ToRgba8(clear);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The clear is opaque: the alpha of `clear` is dropped.
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

SDL_Texture* SdlRenderBackend::DeviceTexture(const Texture& texture) {
    // Creates the entry on first use. The stamp is set before any return, so a cached hit also
    // counts as a use for ReleaseUnused.
    Device& device = textures_[texture.Id()];
    device.lastUsed = frame_;
    if (device.texture && device.version == texture.Version())
        return device.texture;
    const Image& image = texture.Pixels();
    if (image.Empty())
        return nullptr;
    int w = 0;
    int h = 0;
    // An SDL texture's size is fixed, so a picture of another size needs a new one; a new version
    // of the same size is written into the old texture.
    if (device.texture && (SDL_QueryTexture(device.texture, nullptr, nullptr, &w, &h) != 0 ||
                           w != image.Width() || h != image.Height())) {
        SDL_DestroyTexture(device.texture);
        device.texture = nullptr;
    }
    if (!device.texture) {
        device.texture = SDL_CreateTexture(renderer_, kDeviceFormat, SDL_TEXTUREACCESS_STATIC,
                                           image.Width(), image.Height());
        if (!device.texture) {
            Log::Error("Cannot upload texture \"" + texture.Name() + "\": " + SDL_GetError());
            return nullptr;
        }
    }
    std::vector<Uint32> converted(image.Pixels().size());
    SDL_ConvertPixels(image.Width(), image.Height(), SDL_PIXELFORMAT_RGBA32, image.Pixels().data(),
                      image.Width() * 4, kDeviceFormat, converted.data(), image.Width() * 4);
    SDL_UpdateTexture(device.texture, nullptr, converted.data(), image.Width() * 4);
    SDL_SetTextureScaleMode(device.texture, texture.Filter() == FilterMode::Point
                                                ? SDL_ScaleModeNearest
                                                : SDL_ScaleModeLinear);
    device.version = texture.Version();
    // The device has the picture now: ours goes, if its file can give it again.
    texture.ReleasePixels();
    return device.texture;
}

void SdlRenderBackend::Draw(const DrawList& list) {
    if (!renderer_)
        return;
    const auto& vertices = list.Vertices();
    const auto& indices = list.Indices();
    for (const DrawBatch& batch : list.Batches()) {
        if (batch.indexCount == 0)
            continue;
        SDL_Texture* texture = batch.texture ? DeviceTexture(*batch.texture) : nullptr;
        // A textured batch without its device copy is skipped; drawn anyway, it would show as
        // plain coloured triangles.
        if (batch.texture && !texture)
            continue;
        if (batch.clipped) {
            const SDL_Rect clip{batch.clip.x, batch.clip.y, batch.clip.width, batch.clip.height};
            SDL_RenderSetClipRect(renderer_, &clip);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        const SDL_BlendMode blend = ToSdl(batch.blend);
        if (texture) {
            // Software copies leave their tint on the texture; start each batch clean.
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            SDL_SetTextureBlendMode(texture, blend);
        }
        SDL_SetRenderDrawBlendMode(renderer_, blend);
        // The streams start at the batch's first vertex, so its indices count from there: with
        // firstVertex 40, index 2 reads vertex 42.
        const RenderVertex& first = vertices[static_cast<std::size_t>(batch.firstVertex)];
        // One stride for all three streams: SDL's software path reads them that way.
        constexpr int stride = sizeof(RenderVertex);
        SDL_RenderGeometryRaw(
            renderer_, texture, &first.x, stride, reinterpret_cast<const SDL_Color*>(&first.color),
            stride, &first.u, stride, batch.vertexCount,
            &indices[static_cast<std::size_t>(batch.firstIndex)], batch.indexCount, sizeof(int));
    }
}

void SdlRenderBackend::EndFrame() {
    if (!renderer_)
        return;
    SDL_RenderPresent(renderer_);
    if (frame_ % kSweepEveryFrames == 0)
        ReleaseUnused();
}

void SdlRenderBackend::ReleaseUnused() {
    std::erase_if(textures_, [this](auto& item) {
        if (item.second.lastUsed >= frame_ - kReleaseAfterFrames)
            return false;
        SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

// Fails without a renderer or when its size is empty, leaving `out` untouched. If the read itself
// fails, `out` has already been resized.
bool SdlRenderBackend::ReadPixels(Image& out) {
    const OutputSize size = Size();
    if (size.IsEmpty())
        return false;
    out.Resize(size.width, size.height);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.Pixels().data(),
                                size.width * 4) == 0;
}

}  // namespace engine
