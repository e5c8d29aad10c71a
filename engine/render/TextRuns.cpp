/*
 * Splits a line of UTF-8 into runs of one script and one direction, listed in the order they
 * appear from left to right. SplitTextRuns decodes the line, gives each character a bidirectional
 * type, has ResolveLevels turn the types into embedding levels, spreads scripts over characters
 * that have none, cuts runs where level or script changes, and reorders them. The decoding, script
 * and mark functions also serve the line breaker. Working buffers are thread-local and keep their
 * memory between calls.
 */
#include "engine/render/TextRuns.h"

#include <algorithm>

namespace engine {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Both ends of a range are included. The scan is linear, so the tables need not be sorted.
template <std::size_t N>
bool InRanges(char32_t c, const Range (&ranges)[N]) {
    for (const Range& r : ranges)
        if (c >= r.first && c <= r.last)
            return true;
    return false;
}

// Many of these lie inside the script ranges below, such as 0x0591 in kHebrew, so code that treats
// marks apart must test for them before looking at the script.
constexpr Range kMarks[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489},   {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7},   {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4},   {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x08D3, 0x08FF},
    {0x0900, 0x0903}, {0x093A, 0x093C},   {0x093E, 0x094F}, {0x0951, 0x0957}, {0x0962, 0x0963},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A},   {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200C, 0x200D}, {0x20D0, 0x20FF},   {0x302A, 0x302F}, {0x3099, 0x309A}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF},
};

constexpr Range kLatin[] = {{0x0041, 0x005A}, {0x0061, 0x007A}, {0x00AA, 0x00AA}, {0x00BA, 0x00BA},
                            {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x024F}, {0x1E00, 0x1EFF},
                            {0x2C60, 0x2C7F}, {0xA720, 0xA7FF}, {0xAB30, 0xAB6F}};
constexpr Range kGreek[] = {{0x0370, 0x03FF}, {0x1F00, 0x1FFF}};
constexpr Range kCyrillic[] = {
    {0x0400, 0x052F}, {0x1C80, 0x1C8F}, {0x2DE0, 0x2DFF}, {0xA640, 0xA69F}};
constexpr Range kHebrew[] = {{0x0590, 0x05FF}, {0xFB1D, 0xFB4F}};
constexpr Range kArabic[] = {
    {0x0600, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x08FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}};
constexpr Range kDevanagari[] = {{0x0900, 0x097F}, {0x1CD0, 0x1CFF}, {0xA8E0, 0xA8FF}};
constexpr Range kThai[] = {{0x0E00, 0x0E7F}};
constexpr Range kHangul[] = {
    {0x1100, 0x11FF}, {0x3130, 0x318F}, {0xA960, 0xA97F}, {0xAC00, 0xD7AF}, {0xD7B0, 0xD7FF}};
// Kana, CJK punctuation and fullwidth forms count as Han too, so the line breaker can apply one
// set of rules to Chinese and Japanese.
constexpr Range kHan[] = {{0x2E80, 0x2FDF}, {0x3000, 0x303F},  {0x3040, 0x30FF}, {0x31F0, 0x31FF},
                          {0x3200, 0x33FF}, {0x3400, 0x4DBF},  {0x4E00, 0x9FFF}, {0xF900, 0xFAFF},
                          {0xFF00, 0xFFEF}, {0x20000, 0x3FFFF}};

// Bidirectional types, reduced to what the rules below tell apart.
enum class Bidi : std::uint8_t {
    L,    // strong left to right
    R,    // strong right to left (Hebrew)
    AL,   // strong right to left, Arabic letters
    EN,   // European digits
    AN,   // Arabic-Indic digits
    CS,   // separators inside numbers: , . / :
    ES,   // + -
    ET,   // terminators: # $ % degree, currency
    NSM,  // marks: the type of what they sit on
    ON,   // other neutrals: spaces, punctuation, symbols
};

// The order of the tests matters. Arabic-Indic digits, the Arabic comma 0x060C and many marks lie
// inside kArabic or kHebrew, and would come out as strong letters if those ranges were tested
// first. 0x0664, for example, must be AN and not AL.
Bidi BidiOf(char32_t c) {
    if (c >= '0' && c <= '9')
        return Bidi::EN;
    if ((c >= 0x0660 && c <= 0x0669) || c == 0x066B || c == 0x066C)
        return Bidi::AN;
    if (c >= 0x06F0 && c <= 0x06F9)
        return Bidi::EN;
    if (IsAttachedMark(c))
        return Bidi::NSM;
    switch (c) {
        case ',':
        case '.':
        case '/':
        case ':':
        case 0x00A0:
        case 0x060C:
            return Bidi::CS;
        case '+':
        case '-':
            return Bidi::ES;
        case '#':
        case '$':
        case '%':
        case 0x00B0:
        case 0x00B1:
            return Bidi::ET;
        default:
            break;
    }
    if ((c >= 0x00A2 && c <= 0x00A5) || (c >= 0x20A0 && c <= 0x20CF))
        return Bidi::ET;
    if (InRanges(c, kHebrew))
        return Bidi::R;
    if (InRanges(c, kArabic))
        return Bidi::AL;
    // Letters of all the remaining scripts run left to right; what has no script is neutral.
    return ScriptOf(c) == TextScript::Common ? Bidi::ON : Bidi::L;
}

bool IsStrong(Bidi t) {
    return t == Bidi::L || t == Bidi::R || t == Bidi::AL;
}

// Resolves the types in place (the weak and neutral rules) and returns each character's
// embedding level: 0 left to right, 1 right to left, 2 left to right inside it.
void ResolveLevels(std::vector<Bidi>& types, bool rtlLine, std::vector<std::uint8_t>& levels) {
    const std::size_t n = types.size();
    // The direction assumed beyond both ends of the line.
    const Bidi sos = rtlLine ? Bidi::R : Bidi::L;
    // Marks take the type of what they follow.
    for (std::size_t i = 0; i < n; ++i)
        if (types[i] == Bidi::NSM)
            types[i] = i == 0 ? sos : types[i - 1];
    // Digits after Arabic letters are Arabic numbers; Arabic letters are then plain R.
    Bidi lastStrong = sos;
    // Neutrals do not reset lastStrong, so digits after an Arabic word and a space still become
    // AN. After Hebrew they stay EN.
    for (Bidi& t : types) {
        if (IsStrong(t))
            lastStrong = t;
        else if (t == Bidi::EN && lastStrong == Bidi::AL)
            t = Bidi::AN;
    }
    // Must follow the loop above, which tells Arabic letters from Hebrew by AL.
    for (Bidi& t : types)
        if (t == Bidi::AL)
            t = Bidi::R;
    // One separator between two numbers of a kind joins them; terminators next to
    // European digits belong to them.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const Bidi before = types[i - 1];
        const Bidi after = types[i + 1];
        // In "1,2" the comma becomes EN. In "1,,2" each comma has another comma beside it, so
        // neither joins and both end up neutral.
        if (types[i] == Bidi::CS && before == after && (before == Bidi::EN || before == Bidi::AN))
            types[i] = before;
        else if (types[i] == Bidi::ES && before == Bidi::EN && after == Bidi::EN)
            types[i] = Bidi::EN;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (types[i] != Bidi::ET)
            continue;
        // The whole stretch is decided at once: in "$$5" both signs become EN although only the
        // second touches the digit.
        std::size_t j = i;
        while (j < n && types[j] == Bidi::ET)
            ++j;
        const bool nearDigits =
            (i > 0 && types[i - 1] == Bidi::EN) || (j < n && types[j] == Bidi::EN);
        for (std::size_t k = i; k < j; ++k)
            types[k] = nearDigits ? Bidi::EN : Bidi::ON;
        // The loop's ++i then resumes at j, the first character past the stretch.
        i = j - 1;
    }
    // Separators and signs that joined no number behave like spaces from here on.
    for (Bidi& t : types)
        if (t == Bidi::CS || t == Bidi::ES || t == Bidi::ET)
            t = Bidi::ON;
    // European digits after left-to-right letters (or at the start of such a line) are
    // left to right.
    lastStrong = sos;
    // In "abc 12" the digits become L and share the letters' level; after a Hebrew word they stay
    // EN and get level 2.
    for (Bidi& t : types) {
        if (t == Bidi::L || t == Bidi::R)
            lastStrong = t;
        else if (t == Bidi::EN && lastStrong == Bidi::L)
            t = Bidi::L;
    }
    // Neutrals between two of one direction take it (numbers count as right to left);
    // otherwise the line's.
    auto direction = [](Bidi t) { return t == Bidi::L ? Bidi::L : Bidi::R; };
    // Only L, R, EN, AN and ON are left by now. A space between a Hebrew word and a number becomes
    // R, while one between a Latin and a Hebrew word takes the line's direction.
    for (std::size_t i = 0; i < n; ++i) {
        if (types[i] != Bidi::ON)
            continue;
        std::size_t j = i;
        while (j < n && types[j] == Bidi::ON)
            ++j;
        const Bidi before = i == 0 ? sos : direction(types[i - 1]);
        const Bidi after = j == n ? sos : direction(types[j]);
        const Bidi resolved = before == after ? before : sos;
        for (std::size_t k = i; k < j; ++k)
            types[k] = resolved;
        i = j - 1;
    }
    levels.resize(n);
    // Even levels read left to right and odd ones right to left. Numbers get 2, so their digits
    // keep their order inside right-to-left text. A right-to-left line has no level 0: its Latin
    // words get 2 as well.
    for (std::size_t i = 0; i < n; ++i) {
        const Bidi t = types[i];
        if (!rtlLine)
            levels[i] = t == Bidi::L ? 0 : t == Bidi::R ? 1 : 2;
        else
            levels[i] = t == Bidi::R ? 1 : 2;
    }
}

}  // namespace

// Returns four-letter ISO 15924 codes as static strings. Kana get "Hani", because ScriptOf counts
// them as Han.
const char* ScriptTag(TextScript script) {
    switch (script) {
        case TextScript::Latin:
            return "Latn";
        case TextScript::Greek:
            return "Grek";
        case TextScript::Cyrillic:
            return "Cyrl";
        case TextScript::Hebrew:
            return "Hebr";
        case TextScript::Arabic:
            return "Arab";
        case TextScript::Devanagari:
            return "Deva";
        case TextScript::Thai:
            return "Thai";
        case TextScript::Hangul:
            return "Hang";
        case TextScript::Han:
            return "Hani";
        case TextScript::Common:
            break;
    }
    return "Zyyy";
}

// Never fails: a byte that starts no valid sequence becomes 0xFFFD. The begin and end offsets
// cover the text without gaps or overlaps, so callers can cut the original string with them.
void DecodeUtf8(std::string_view text, std::vector<CodePoint>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length; 0 means a stray continuation byte or an
        // invalid lead.
        int length = b0 < 0x80           ? 1
                     : (b0 >> 5) == 0x6  ? 2
                     : (b0 >> 4) == 0xE  ? 3
                     : (b0 >> 3) == 0x1E ? 4
                                         : 0;
        char32_t value = length == 1   ? b0
                         : length == 2 ? (b0 & 0x1Fu)
                         : length == 3 ? (b0 & 0x0Fu)
                                       : (b0 & 0x07u);
        // A sequence cut off by the end of the text is rejected before its missing bytes are read.
        bool ok = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80)
                ok = false;
            // Each further byte adds six bits: E3 81 82 gives 0x3, then 0xC1, then 0x3042.
            value = (value << 6) | (b & 0x3Fu);
        }
        // Rejects values beyond Unicode, surrogates, and forms longer than needed, such as C0 80
        // for 0.
        if (ok && (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ||
                   (length == 2 && value < 0x80) || (length == 3 && value < 0x800) ||
                   (length == 4 && value < 0x10000)))
            ok = false;
        if (!ok) {
            // Skips just one byte, so a valid character right after a broken lead is kept: E3 41
            // gives 0xFFFD and then 'A'.
            out.push_back({0xFFFD, i, i + 1});
            ++i;
            continue;
        }
        out.push_back({value, i, i + static_cast<std::size_t>(length)});
        i += static_cast<std::size_t>(length);
    }
}

TextScript ScriptOf(char32_t c) {
    // Setting bit 0x20 folds capitals onto small letters, so one comparison covers both cases.
    if (c < 0x80)
        return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? TextScript::Latin : TextScript::Common;
    if (InRanges(c, kLatin))
        return TextScript::Latin;
    if (InRanges(c, kCyrillic))
        return TextScript::Cyrillic;
    if (InRanges(c, kGreek))
        return TextScript::Greek;
    // The digits 0x0660 to 0x0669 have no script of their own and can join the run beside them.
    if (InRanges(c, kArabic))
        return (c >= 0x0660 && c <= 0x0669) ? TextScript::Common : TextScript::Arabic;
    if (InRanges(c, kHebrew))
        return TextScript::Hebrew;
    if (InRanges(c, kDevanagari))
        return TextScript::Devanagari;
    if (InRanges(c, kThai))
        return TextScript::Thai;
    if (InRanges(c, kHangul))
        return TextScript::Hangul;
    if (InRanges(c, kHan))
        return TextScript::Han;
    return TextScript::Common;
}

bool IsAttachedMark(char32_t c) {
    return InRanges(c, kMarks);
}

// False for Arabic-Indic digits and for Hebrew or Arabic marks, which are not strong by
// themselves.
bool IsStrongRightToLeft(char32_t c) {
    const Bidi t = BidiOf(c);
    return t == Bidi::R || t == Bidi::AL;
}

// Run offsets are bytes into `line`. An empty line gives no runs and counts as left to right.
// `scratch` is overwritten with the decoded characters.
void SplitTextRuns(std::string_view line, TextRunsResult& out, std::vector<CodePoint>& scratch) {
    out.runs.clear();
    out.rightToLeftLine = false;
    DecodeUtf8(line, scratch);
    const std::size_t n = scratch.size();
    if (n == 0)
        return;

    // Thread-local buffers: a layout calls this for every width it measures.
    thread_local std::vector<Bidi> types;
    thread_local std::vector<std::uint8_t> levels;
    thread_local std::vector<TextScript> scripts;
    types.resize(n);
    bool anyRightToLeft = false;
    for (std::size_t i = 0; i < n; ++i) {
        types[i] = BidiOf(scratch[i].value);
        // Arabic-Indic digits alone do not make the line right to left, but they need a level of
        // their own, so they too call for the full resolution.
        if (types[i] == Bidi::R || types[i] == Bidi::AL || types[i] == Bidi::AN)
            anyRightToLeft = true;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // The first strong character sets the line's direction; digits, marks and neutrals before
        // it are passed over. A line of "12 " and then a Hebrew word is right to left.
        if (types[i] == Bidi::L)
            break;
        if (types[i] == Bidi::R || types[i] == Bidi::AL) {
            out.rightToLeftLine = true;
            break;
        }
    }
    if (anyRightToLeft) {
        ResolveLevels(types, out.rightToLeftLine, levels);
    } else {
        // With nothing right to left, runs split by script alone and stay in logical order.
        levels.assign(n, 0);
    }

    // Scripts: characters without one, and marks, join the run around them, within a
    // stretch of one level.
    scripts.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = scratch[i].value;
        TextScript s = IsAttachedMark(c) ? TextScript::Common : ScriptOf(c);
        // In "abc, " the comma and space join the Latin run. A mark takes the script before it,
        // not that of its own block.
        if (s == TextScript::Common && i > 0 && levels[i - 1] == levels[i])
            s = scripts[i - 1];
        scripts[i] = s;
    }
    // The backward pass serves leading characters: the bracket in "(abc" becomes Latin. A stretch
    // of one level with no script in it, such as a number inside Hebrew text, stays Common.
    for (std::size_t i = n; i-- > 1;)
        if (scripts[i - 1] == TextScript::Common && levels[i - 1] == levels[i])
            scripts[i - 1] = scripts[i];

    // Runs in logical order, then the visual order: reverse every stretch at a level or
    // above, from the highest level down to 1.
    thread_local std::vector<std::uint8_t> runLevels;
    runLevels.clear();
    std::uint8_t highest = 0;
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && levels[j] == levels[i] && scripts[j] == scripts[i])
            ++j;
        // An odd level marks the run as right to left.
        out.runs.push_back(
            {scratch[i].begin, scratch[j - 1].end, scripts[i], (levels[i] & 1) != 0});
        runLevels.push_back(levels[i]);
        highest = std::max(highest, levels[i]);
        i = j;
    }
    // Runs at levels 0, 1, 2, 1, say Latin A, Hebrew B, number 12, Hebrew C, end up as A, C, 12,
    // B: level 2 reverses a single run, then level 1 reverses the last three. When all levels are
    // 0 the loop does not run.
    for (std::uint8_t level = highest; level >= 1; --level) {
        for (std::size_t i = 0; i < out.runs.size();) {
            if (runLevels[i] < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < out.runs.size() && runLevels[j] >= level)
                ++j;
            // Only whole runs change places; the text inside each stays in logical order, and its
            // direction flag says how to read it.
            std::reverse(out.runs.begin() + static_cast<std::ptrdiff_t>(i),
                         out.runs.begin() + static_cast<std::ptrdiff_t>(j));
            // Kept in step with the runs, because the next pass looks levels up by the same index.
            std::reverse(runLevels.begin() + static_cast<std::ptrdiff_t>(i),
                         runLevels.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
}

}  // namespace engine
