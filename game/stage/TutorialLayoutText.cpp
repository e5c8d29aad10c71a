/*
 * Turns tutorial layout text into a flat list of integers. AppendTutorialLayout splits the text
 * into lines and each line into cells with the same helper, then parses every cell strictly. Row
 * widths are neither compared nor recorded here.
 */
#include "game/stage/TutorialLayoutText.h"

#include <charconv>
#include <string>

#include "game/stage/BiomeUtility.h"

namespace Scripts::LevelSystem {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view piece) {
    while (!piece.empty() && IsBlank(piece.front()))
        piece.remove_prefix(1);
    while (!piece.empty() && IsBlank(piece.back()))
        piece.remove_suffix(1);
    return piece;
}

bool ParseInteger(std::string_view piece, int& value) {
    piece = Trim(piece);
    // std::from_chars accepts a minus sign but no plus, so a plus is removed by hand. The test
    // after it turns down "+-5", which would otherwise read as -5.
    const bool plus = !piece.empty() && piece.front() == '+';
    if (plus)
        piece.remove_prefix(1);
    if (piece.empty() || (plus && piece.front() == '-'))
        return false;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The end check rejects trailing characters as in "12x", and a number too large for int comes
    // back as an error.
    return error == std::errc{} && end == piece.data() + piece.size();
}

// Calls `visit` for every piece of `text` between separators, empty pieces included.
template <class Visit>
void SplitAt(std::string_view text, char separator, Visit visit) {
    std::size_t index = 0;
    while (true) {
        const auto end = text.find(separator);
        // The last piece is visited too, even when empty, so text ending in a line break yields
        // one more empty line, which the parser then refuses.
        visit(text.substr(0, end), index++);
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

void AppendTutorialLayout(std::string_view text, std::vector<int>& out) {
    SplitAt(text, '\n', [&out](std::string_view line, std::size_t lineIndex) {
        SplitAt(line, '\t', [&out, lineIndex](std::string_view piece, std::size_t cellIndex) {
            int value = 0;
            if (!ParseInteger(piece, value))
                throw TutorialLayoutError("tutorial layout line " + std::to_string(lineIndex + 1) +
                                          ", cell " + std::to_string(cellIndex + 1) + ": \"" +
                                          std::string(piece) + "\" is not an integer");
            out.push_back(value);
        });
    });
}

}  // namespace Scripts::LevelSystem
