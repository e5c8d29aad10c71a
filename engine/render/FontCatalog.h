#pragma once
// Font assets by name and where their files are. The names the game's texts use:
//
//   "NotoSans"            Latin, Greek and Cyrillic          (Debian: fonts-noto-core)
//   "NotoSansArabic"      Arabic                             (fonts-noto-core)
//   "NotoSansDevanagari"  Devanagari (Hindi)                 (fonts-noto-core)
//   "NotoSansCJKjp", "NotoSansCJKsc", "NotoSansCJKtc", "NotoSansCJKkr"
//                         Japanese, simplified and traditional Chinese, Korean: the faces
//                         of one collection file, each with its region's glyph forms
//                                                            (fonts-noto-cjk)
//   "DejaVuSans" and any other name: the file "<name>.ttf" (bold "<name>-Bold.ttf"), as
//                         DejaVu's files are named            (fonts-dejavu-core)
//
// A file is looked for in the assets' fonts/ folder first (`cmake --install` copies the
// Noto files there, so an installed game carries its fonts), then in the system's font
// folders: Debian's, and the places other distributions keep the same families.
//
// Every font has fall-backs, tried in order for characters it lacks and in its place
// when its file is missing: Noto Sans, then DejaVu Sans.
//
// Pure lookups on the file system; any thread.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FontLocation {
    std::filesystem::path file;  // empty: found nowhere
    int faceIndex = 0;           // the face within a collection (.ttc)
    // The family the face must have, for collections whose face order might differ;
    // empty: whatever the face is.
    std::string family;
    // For a warning when the file is found nowhere: the file's name and the Debian
    // package that has it.
    std::string fileName;
    std::string_view package;
};

FontLocation LocateFont(std::string_view name, bool bold);

// The fonts tried after `name`, in order.
std::vector<std::string_view> FontFallbacks(std::string_view name);

}  // namespace engine
