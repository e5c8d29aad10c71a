#pragma once
// One line of text cut into runs that a shaper can set on their own: each run holds one
// script and one direction. Pure computation on UTF-8, no font involved; the SDL2_ttf
// rasterizer shapes each run with HarfBuzz (script and direction set per run) and puts
// the runs side by side in visual order.
//
// Scripts: characters of no script of their own (spaces, digits, punctuation) and marks
// join the run around them, so "स्तर 5" is one Devanagari run and "Level 5!" one Latin
// run.
//
// Direction: a reduced form of the Unicode bidirectional algorithm, enough for the
// interface texts of a game: no explicit embeddings. The line reads right to left when
// its first strong character does (Arabic, Hebrew). Within it, runs of left-to-right
// letters and numbers keep their own order: "المستوى 12" shows its 12 as 12, to the left of
// the word. Neutral characters between two runs of one direction take that direction,
// others the line's.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class TextScript : std::uint8_t {
    Common,  // no script of its own: spaces, digits, punctuation, symbols
    Latin,
    Greek,
    Cyrillic,
    Hebrew,
    Arabic,
    Devanagari,
    Thai,
    Hangul,
    Han,  // ideographs, and the kana and CJK punctuation that go with them
};

// The four-letter ISO 15924 tag HarfBuzz takes ("Latn", "Arab", "Deva", "Hani" ...);
// "Zyyy" for Common.
const char* ScriptTag(TextScript script);

struct CodePoint {
    char32_t value = 0;
    std::size_t begin = 0;  // byte offsets in the text
    std::size_t end = 0;
};

// Decodes UTF-8; a malformed byte is read as U+FFFD and skipped alone, so every byte
// belongs to exactly one code point.
void DecodeUtf8(std::string_view text, std::vector<CodePoint>& out);

TextScript ScriptOf(char32_t c);
// Marks and joiners that belong to the character before them (combining accents, Arabic
// vowel marks, Devanagari signs, zero-width joiners, variation selectors).
bool IsAttachedMark(char32_t c);
bool IsStrongRightToLeft(char32_t c);

struct TextRun {
    std::size_t begin = 0;  // bytes of the line
    std::size_t end = 0;
    TextScript script = TextScript::Common;
    bool rightToLeft = false;
};

struct TextRunsResult {
    bool rightToLeftLine = false;
    std::vector<TextRun> runs;  // in visual order, left to right on the screen
};

// Cuts `line` (no '\n') into runs. `out` keeps its memory; `scratch` too.
void SplitTextRuns(std::string_view line, TextRunsResult& out, std::vector<CodePoint>& scratch);

}  // namespace engine
