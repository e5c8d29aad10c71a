// Setting texts: line breaking, wrapping and shrinking into a box, alignment, and the
// cache that keeps a text's texture while it is used.

#include <gmock/gmock.h>

#include "engine/render/SdlTextRasterizer.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Every byte is half the pixel size wide; lines are the pixel size apart.
class FixedWidthFont final : public TextRasterizer {
  public:
    // "Missing" is the one name without a font; the cache test uses it to get the placeholder.
    bool HasFont(const FontFace& face) override { return face.name != "Missing"; }
    // The line height equals the pixel size, so two lines at 10 pixels are 20 high.
    FontMetrics Metrics(const FontFace& face) override {
        return {face.pixelSize, face.pixelSize * 4 / 5};
    }
    int Width(const FontFace& face, std::string_view text) override {
        // Multiplying before halving rounds once for the whole text: 3 bytes at 5 pixels give 15 /
        // 2 = 7, not 3 * 2 = 6. Bytes are counted, so one character is one unit only in ASCII
        // texts.
        return static_cast<int>(text.size()) * face.pixelSize / 2;
    }
    void Draw(const FontFace&, std::span<const TextLine> lines, const TextOutline&,
              Image& out) override {
        // The cache tests read this count to tell a text that was drawn anew from one that was
        // reused.
        ++draws;
        lastLines = static_cast<int>(lines.size());
        for (Rgba8& p : out.Pixels())
            p = {255, 255, 255, 255};
    }
    int draws = 0;
    int lastLines = 0;
};

// Copies the texts out, so the result stays valid when the same layout object is filled again.
std::vector<std::string> Lines(const TextLayoutResult& layout) {
    std::vector<std::string> out;
    for (const TextLine& line : layout.lines)
        out.emplace_back(line.text);
    return out;
}

TEST(TextLayoutTest, WrapsAtSpacesCutsLongWordsAndKeepsHardBreaks) {
    FixedWidthFont font;
    TextLayoutResult layout;
    const FontFace face{"Any", false, 10};  // 5 pixels a character
    // A box of 50 pixels holds 10 characters.
    LayoutText(font, face, "one two three four", {50, 0}, TextOverflow::Wrap, 10,
               TextAlignment::Left, layout);
    // "one two" takes 35 pixels and would take 65 with " three", so it breaks there. "three four"
    // is exactly 50 and still fits. The space at the break belongs to neither line.
    EXPECT_THAT(Lines(layout), ElementsAre("one two", "three four"));
    EXPECT_EQ(layout.height, 20);

    LayoutText(font, face, "abcdefghijklmnop qr", {50, 0}, TextOverflow::Wrap, 10,
               TextAlignment::Left, layout);
    // The 16-letter word is 80 pixels wide and is cut after 10 letters. Its remaining 6 letters
    // share a line with " qr", 45 pixels together.
    EXPECT_THAT(Lines(layout), ElementsAre("abcdefghij", "klmnop qr"));

    LayoutText(font, face, "one two\nthree", {0, 0}, TextOverflow::Overflow, 10,
               TextAlignment::Left, layout);
    EXPECT_THAT(Lines(layout), ElementsAre("one two", "three"));

    // Without wrapping the text runs past its box, and says so.
    LayoutText(font, face, "one two three four", {50, 0}, TextOverflow::Overflow, 10,
               TextAlignment::Left, layout);
    EXPECT_THAT(Lines(layout), ElementsAre("one two three four"));
    // 18 characters are 90 pixels wide against a box of 50.
    EXPECT_FALSE(layout.fits);
}

TEST(TextLayoutTest, ShrinkTakesTheLargestSizeThatFitsButNotBelowTheMinimum) {
    FixedWidthFont font;
    TextLayoutResult layout;
    // 24 characters into 60 x 20: at 10 pixels two lines of 12 fit exactly.
    LayoutText(font, {"Any", false, 30}, "aaaaaaaaaaa aaaaaaaaaaaa", {60, 20}, TextOverflow::Shrink,
               4, TextAlignment::Center, layout);
    EXPECT_EQ(layout.pixelSize, 10);
    EXPECT_TRUE(layout.fits);
    EXPECT_EQ(layout.lines.size(), 2u);

    // The minimum holds even when the text still does not fit.
    LayoutText(font, {"Any", false, 30}, "aaaaaaaaaaa aaaaaaaaaaaa", {60, 20}, TextOverflow::Shrink,
               16, TextAlignment::Center, layout);
    // At 16 pixels a line holds 7 characters, so the words need more than one line, and two are
    // already 32 high. The minimum size is still returned, and only `fits` tells the caller that
    // the text runs over.
    EXPECT_EQ(layout.pixelSize, 16);
    EXPECT_FALSE(layout.fits);

    // A text that fits keeps its size.
    LayoutText(font, {"Any", false, 30}, "ok", {60, 40}, TextOverflow::Shrink, 4,
               TextAlignment::Center, layout);
    // At 30 pixels "ok" is 30 wide and 30 high. The face's size is the upper limit: spare room
    // does not enlarge a text.
    EXPECT_EQ(layout.pixelSize, 30);

    // ShrinkLine never breaks a line: a long number shrinks whole onto one, where Shrink
    // would cut it in two.
    LayoutText(font, {"Any", false, 30}, "2147483647", {60, 40}, TextOverflow::Shrink, 4,
               TextAlignment::Center, layout);
    // At 20 pixels six digits fill the 60, so the number fits as lines of 6 and 4 digits, 40 high.
    EXPECT_EQ(layout.lines.size(), 2u);
    LayoutText(font, {"Any", false, 30}, "2147483647", {60, 40}, TextOverflow::ShrinkLine, 4,
               TextAlignment::Center, layout);
    EXPECT_THAT(Lines(layout), ElementsAre("2147483647"));
    // Ten digits at 12 pixels are exactly 60 wide; at 13 they would be 65.
    EXPECT_EQ(layout.pixelSize, 12);
    EXPECT_TRUE(layout.fits);
}

TEST(TextLayoutTest, LinesAreAlignedWithinTheWidestLine) {
    FixedWidthFont font;
    TextLayoutResult layout;
    const FontFace face{"Any", false, 10};
    struct Case {
        TextAlignment alignment;
        int shortLineX;
    };
    // "abcdef" is 30 wide, "ab" 10: the short line sits at 0, 10 or 20.
    for (const Case c : {Case{TextAlignment::TopLeft, 0}, Case{TextAlignment::Center, 10},
                         Case{TextAlignment::BottomRight, 20}}) {
        // The box is empty, so the offsets can only come from the widest line: centred, (30 - 10)
        // / 2 = 10.
        LayoutText(font, face, "abcdef\nab", {}, TextOverflow::Overflow, 10, c.alignment, layout);
        EXPECT_EQ(layout.width, 30);
        EXPECT_EQ(layout.lines[1].x, c.shortLineX);
        // The second line sits one line height down for all three alignments, BottomRight
        // included, because y counts from the top of the text itself.
        EXPECT_EQ(layout.lines[1].y, 10);
    }
}

TEST(TextCacheTest, ASteadyTextIsSetOnceWhateverItsColourAndANewOneIsSetAgain) {
    FixedWidthFont font;
    TextCache cache(font, RenderAssets::Shared().PlaceholderTexture());
    TextRequest request;
    request.text = "12";
    request.face = {"Any", false, 20};
    const TextImage& first = cache.Get(request);
    EXPECT_EQ(first.width, 20);
    EXPECT_EQ(first.height, 20);
    // The Get above already drew the text, so these five frames have to be served from the cache,
    // leaving one draw and one miss.
    for (int frame = 0; frame < 5; ++frame) {
        cache.Get(request);
        cache.EndFrame();
    }
    EXPECT_EQ(font.draws, 1);
    EXPECT_EQ(cache.Misses(), 1u);

    std::string changed = "13";
    request.text = changed;
    cache.Get(request);
    // The outline is part of what identifies an entry: the same "13" is drawn again with it. That
    // makes three draws: "12", "13" and "13" outlined, the last 20 + 2 * 2 = 24 wide.
    request.outline.pixels = 2;
    const TextImage& outlined = cache.Get(request);
    EXPECT_EQ(outlined.width, 24) << "the outline adds its width on both sides";
    EXPECT_EQ(font.draws, 3);

    request.face.name = "Missing";
    EXPECT_TRUE(cache.Get(request).placeholder);
}

TEST(TextCacheTest, EntriesNobodyUsesGoOnceTheCacheIsFull) {
    FixedWidthFont font;
    // The cache is given a limit of 4 entries, which the ten texts below exceed.
    TextCache cache(font, RenderAssets::Shared().PlaceholderTexture(), 4);
    TextRequest request;
    request.face = {"Any", false, 10};
    std::vector<std::string> texts;
    for (int i = 0; i < 10; ++i)
        texts.push_back(std::to_string(i));
    for (const std::string& t : texts) {
        request.text = t;
        // No EndFrame comes between these calls, so all ten texts are used within one frame.
        cache.Get(request);
    }
    request.text = texts[0];
    for (int frame = 0; frame < 200; ++frame) {
        cache.Get(request);  // one text stays in use
        cache.EndFrame();
    }
    // Idle entries go entirely; the cache is not merely trimmed back to its limit of 4.
    EXPECT_EQ(cache.Size(), 1u);
}

class WorldTextTest : public RenderFixture {};

TEST_F(WorldTextTest, AWorldTextIsReadableAtItsAlignmentPoint) {
    auto& go = GameObject::Create("Damage");
    go.transform().SetPosition({0, 0, 0});
    auto& text = go.AddComponent<TextRenderer>();
    TextStyle style;
    style.size = 1;  // 16 pixels
    style.bold = true;
    style.alignment = TextAlignment::Left;  // the text starts at the object
    text.SetStyle(style);
    text.SetText("88");
    text.SetColor({1, 0, 0, 1});
    Draw();
    // The object at the origin lands on pixel (32, 32), so rows 24 to 39 are the band of a
    // 16-pixel text centred on it. The background has no red, so a red value over 128 is glyph
    // ink.
    int leftOf = 0, rightOf = 0;
    for (int y = 24; y < 40; ++y)
        for (int x = 0; x < kSize; ++x)
            if (frame_.At(x, y).r > 128)
                (x < kSize / 2 ? leftOf : rightOf)++;
    EXPECT_EQ(leftOf, 0);
    EXPECT_GT(rightOf, 30);

    // Faded out, it draws nothing, and keeps its texture for when it comes back.
    const auto misses = pipeline_->Texts().Misses();
    text.SetAlpha(0);
    Draw();
    int lit = 0;
    for (Rgba8 p : frame_.Pixels())
        lit += p.r > 0;
    EXPECT_EQ(lit, 0);
    EXPECT_EQ(pipeline_->Texts().Misses(), misses);
}

TEST(TextPixelLadderTest, StepsAreSmallAndNeverBelowTheWantedSize) {
    int previous = 0;
    for (float wanted = 1; wanted <= 256; wanted += 0.37f) {
        const int size = TextPixelLadder(wanted);
        // The size is rounded up, so a text is never set smaller than wanted. The upper bound is 9
        // percent plus one pixel, the pixel leaving room for whole numbers at small sizes: 10 may
        // become 11, and 100 at most 110.
        EXPECT_GE(static_cast<float>(size), wanted);
        EXPECT_LE(static_cast<float>(size), wanted * 1.09f + 1);
        // A larger wish must never give a smaller size, or a growing text would jump back.
        EXPECT_GE(size, previous);
        previous = size;
    }
    // 256 is the ceiling; beyond it the result is below the wanted size, which is why the loop
    // ends there.
    EXPECT_EQ(TextPixelLadder(5000), 256);
}

TEST(SdlTextRasterizerTest, FindsDejaVuAndMeasuresIt) {
    SdlTextRasterizer fonts;
    const FontFace face{"DejaVuSans", false, 20};
    ASSERT_TRUE(fonts.HasFont(face));
    EXPECT_TRUE(fonts.HasFont({"DejaVuSans", true, 20}));
    // Both texts have three letters, so only real glyph widths can tell them apart.
    EXPECT_GT(fonts.Width(face, "WWW"), fonts.Width(face, "iii"));
    EXPECT_GE(fonts.Metrics(face).lineHeight, 20);
    // HasFont also accepts a name that is served by the fall-back font, so the font's own file is
    // looked up as well.
    EXPECT_FALSE(SdlTextRasterizer::FontFile("DejaVuSans", false).empty());
}

}  // namespace
}  // namespace engine::testing
