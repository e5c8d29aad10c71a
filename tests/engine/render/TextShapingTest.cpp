// Texts in every script: runs of one script and direction, shaping through HarfBuzz
// (Arabic joins and reads right to left, Devanagari forms its conjuncts), Chinese and
// Japanese line breaks, and a missing font that falls back instead of failing.

#include <gmock/gmock.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/render/SdlTextRasterizer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextRuns.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

struct RunView {
    std::string text;
    std::string script;
    bool rightToLeft;
    bool operator==(const RunView&) const = default;
};

void PrintTo(const RunView& run, std::ostream* os) {
    *os << "{\"" << run.text << "\", " << run.script << (run.rightToLeft ? ", rtl}" : "}");
}

std::vector<RunView> Runs(std::string_view line, bool* rightToLeftLine = nullptr) {
    TextRunsResult result;
    std::vector<CodePoint> scratch;
    SplitTextRuns(line, result, scratch);
    if (rightToLeftLine)
        *rightToLeftLine = result.rightToLeftLine;
    std::vector<RunView> out;
    for (const TextRun& run : result.runs)
        out.push_back({std::string(line.substr(run.begin, run.end - run.begin)),
                       ScriptTag(run.script), run.rightToLeft});
    return out;
}

TEST(TextRunsTest, ALineIsCutIntoRunsOfOneScriptAndDirectionInVisualOrder) {
    struct Case {
        const char* line;
        bool rightToLeftLine;
        std::vector<RunView> runs;  // left to right on the screen
    };
    const Case cases[] = {
        {"Level 12!", false, {{"Level 12!", "Latn", false}}},
        {"Уровень 3", false, {{"Уровень 3", "Cyrl", false}}},
        // Digits and spaces join the script around them.
        {"लेवल 5", false, {{"लेवल 5", "Deva", false}}},
        {"レベル 5", false, {{"レベル 5", "Hani", false}}},
        {"레벨 5", false, {{"레벨 5", "Hang", false}}},
        // Arabic reads right to left; its "!" stays at its end, on the left.
        {"اكتمل المستوى!", true, {{"اكتمل المستوى!", "Arab", true}}},
        // A number in an Arabic line keeps its own order, to the left of the word
        // before it.
        {"المستوى 12", true, {{"12", "Zyyy", false}, {"المستوى ", "Arab", true}}},
        // A Latin word in an Arabic line reads left to right in its place.
        {"انقر OK الآن",
         true,
         {{" الآن", "Arab", true}, {"OK", "Latn", false}, {"انقر ", "Arab", true}}},
        // An Arabic word in a Latin line: the line stays left to right.
        {"Say مرحبا now",
         false,
         {{"Say ", "Latn", false}, {"مرحبا", "Arab", true}, {" now", "Latn", false}}},
        // A Latin word inside Japanese is its own run.
        {"パワーUP！",
         false,
         {{"パワー", "Hani", false}, {"UP", "Latn", false}, {"！", "Hani", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        bool rtl = false;
        EXPECT_EQ(Runs(c.line, &rtl), c.runs);
        EXPECT_EQ(rtl, c.rightToLeftLine);
    }
}

TEST(TextRunsTest, MalformedUtf8IsReadOneReplacementCharacterPerBadByte) {
    std::vector<CodePoint> points;
    DecodeUtf8("a\xC3(\xE2\x82\xAC", points);  // a, a cut-off sequence, (, the euro sign
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1].value, U'\uFFFD');
    EXPECT_EQ(points[2].value, U'(');
    EXPECT_EQ(points[3].value, U'€');
    EXPECT_EQ(points[3].end, 6u);
}

// Breaks measured by a stand-in font: every UTF-8 byte is 4 pixels wide, so a Japanese
// character (3 bytes) is 12.
class ByteWidthFont final : public TextRasterizer {
  public:
    bool HasFont(const FontFace&) override { return true; }
    FontMetrics Metrics(const FontFace&) override { return {10, 8}; }
    int Width(const FontFace&, std::string_view text) override {
        return static_cast<int>(text.size()) * 4;
    }
    void Draw(const FontFace&, std::span<const TextLine>, const TextOutline&, Image&) override {}
};

std::vector<std::string> Lines(std::string_view text, float width) {
    ByteWidthFont font;
    TextLayoutResult layout;
    LayoutText(font, {"Any", false, 10}, text, {width, 0}, TextOverflow::Wrap, 10,
               TextAlignment::Left, layout);
    std::vector<std::string> out;
    for (const TextLine& line : layout.lines)
        out.emplace_back(line.text);
    return out;
}

TEST(TextLayoutTest, ChineseAndJapaneseBreakBetweenCharactersButNotBeforeClosingMarks) {
    // Four characters (48 pixels) to a line.
    EXPECT_THAT(Lines("あいうえおかきく", 48), ElementsAre("あいうえ", "おかきく"));
    EXPECT_THAT(Lines("点击开始游戏吧", 48), ElementsAre("点击开始", "游戏吧"));
    // "。" may not begin a line: "え" goes down with it.
    EXPECT_THAT(Lines("あいうえ。かき", 48), ElementsAre("あいう", "え。かき"));
    // Nor may the long-vowel mark; and "「" stays with what follows it.
    EXPECT_THAT(Lines("ゲームオーバー", 48), ElementsAre("ゲーム", "オーバー"));
    EXPECT_THAT(Lines("あいう「えお」", 48), ElementsAre("あいう", "「えお」"));
    // Korean and Latin break at spaces only.
    EXPECT_THAT(Lines("레벨 클리어", 48), ElementsAre("레벨", "클리어"));
    EXPECT_THAT(Lines("one two", 16), ElementsAre("one", "two"));
}

class SdlShapingTest : public ::testing::Test {
  protected:
    // The ink of a text drawn alone: alpha per pixel.
    Image Drawn(const FontFace& face, std::string_view text) {
        const int width = fonts_.Width(face, text);
        const int height = fonts_.Metrics(face).lineHeight;
        Image image(std::max(1, width), std::max(1, height));
        const TextLine line{text, 0, 0};
        fonts_.Draw(face, std::span(&line, 1), {}, image);
        return image;
    }
    SdlTextRasterizer fonts_;
};

TEST_F(SdlShapingTest, AnArabicWordIsJoinedAndItsFirstLetterIsDrawnRightmost) {
    const FontFace face{"NotoSansArabic", false, 48};
    ASSERT_TRUE(fonts_.HasOwnFont(face)) << "fonts-noto-core is not installed";
    // "salaam": seen, lam, alef, meem.
    const std::string word = "سلام";
    int apart = 0;
    for (std::string_view letter : {"س", "ل", "ا", "م"})
        apart += fonts_.Width(face, letter);
    EXPECT_LT(fonts_.Width(face, word), apart * 9 / 10)
        << "joined letters take their narrower connected forms";

    // The first letter in its joining form (a joiner after it asks for that form) is the
    // rightmost part of the word's picture.
    const Image whole = Drawn(face, word);
    const Image first = Drawn(face, "س\u200D");
    ASSERT_LT(first.Width(), whole.Width());
    ASSERT_EQ(first.Height(), whole.Height());
    long bestDifference = std::numeric_limits<long>::max();
    int bestOffset = -1;
    for (int offset = 0; offset + first.Width() <= whole.Width(); ++offset) {
        long difference = 0;
        for (int y = 0; y < first.Height(); ++y)
            for (int x = 0; x < first.Width(); ++x)
                difference += std::abs(whole.At(offset + x, y).a - first.At(x, y).a);
        if (difference < bestDifference) {
            bestDifference = difference;
            bestOffset = offset;
        }
    }
    EXPECT_GE(bestOffset, whole.Width() - first.Width() - 3)
        << "the first letter is found at x " << bestOffset << " of " << whole.Width();
}

TEST_F(SdlShapingTest, DevanagariFormsItsConjunctsAndANumberInArabicReadsLeftToRight) {
    const FontFace hindi{"NotoSansDevanagari", false, 40};
    ASSERT_TRUE(fonts_.HasOwnFont(hindi)) << "fonts-noto-core is not installed";
    // ka + virama + ssa is the one conjunct glyph ksha, narrower than its parts side by side.
    EXPECT_LT(fonts_.Width(hindi, "क्ष"),
              fonts_.Width(hindi, "क") + fonts_.Width(hindi, "्") + fonts_.Width(hindi, "ष"));

    // "12" after an Arabic word: drawn at the left, "1" before "2".
    const FontFace arabic{"NotoSansArabic", false, 40};
    const Image level = Drawn(arabic, "المستوى 12");
    const Image number = Drawn(arabic, "12");
    long left = 0;
    long right = 0;
    for (int y = 0; y < number.Height(); ++y)
        for (int x = 0; x < number.Width(); ++x) {
            left += std::abs(level.At(x, y).a - number.At(x, y).a);
            right +=
                std::abs(level.At(level.Width() - number.Width() + x, y).a - number.At(x, y).a);
        }
    EXPECT_LT(left, right);
}

TEST_F(SdlShapingTest, CharactersAFontLacksAreSetInItsFallBack) {
    const FontFace hindi{"NotoSansDevanagari", false, 30};
    // The Devanagari font has no Latin letters; Noto Sans sets them.
    EXPECT_THAT(fonts_.MissingGlyphs(hindi, "OK 5"), ElementsAre(U'O', U'K'));
    EXPECT_GT(fonts_.Width(hindi, "OK"), 20);
    const Image drawn = Drawn(hindi, "OK");
    int ink = 0;
    for (Rgba8 p : drawn.Pixels())
        ink += p.a > 128;
    EXPECT_GT(ink, 50);
}

TEST_F(SdlShapingTest, AMissingFontWarnsOnceAndItsTextsAreSetInTheFallBack) {
    LogCapture log;
    const FontFace missing{"NoSuchFontAnywhere", true, 24};
    EXPECT_TRUE(fonts_.HasFont(missing));
    EXPECT_FALSE(fonts_.HasOwnFont(missing));
    EXPECT_GT(fonts_.Width(missing, "Retry"), 30);
    const Image drawn = Drawn(missing, "Retry");
    int ink = 0;
    for (Rgba8 p : drawn.Pixels())
        ink += p.a > 128;
    EXPECT_GT(ink, 50) << "the text is drawn, not left empty";
    Drawn({"NoSuchFontAnywhere", true, 30}, "Again");
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "NoSuchFontAnywhere"));
    EXPECT_EQ(fonts_.MissingGlyphs(missing, "ab"), U"ab");
}

TEST_F(SdlShapingTest, ACharacterNoFontHasIsLeftOutWithAWarningNotDrawnAsABox) {
    LogCapture log;
    const FontFace face{"NotoSans", false, 24};
    // A private-use character: no font has it.
    EXPECT_EQ(fonts_.Width(face, "A\uE000B"), fonts_.Width(face, "AB"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "U+E000"));
}

}  // namespace
}  // namespace engine::testing
