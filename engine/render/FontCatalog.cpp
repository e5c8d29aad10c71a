/*
 * Turns a font name and weight into a file on disk, and names the substitutes for a font.
 * LocateFont settles the file name first, from the table or by pattern, then probes the assets
 * folder and the system folders and stops at the first hit. A miss is no error: the result has an
 * empty path but still carries the file name for a warning.
 */
#include "engine/render/FontCatalog.h"

#include <system_error>

#include "engine/resources/AssetRoot.h"

namespace engine {

namespace {

// The views point at string literals, so a FontLocation can keep the package view without copying
// it.
struct KnownFont {
    std::string_view name;
    std::string_view regular;
    std::string_view bold;
    int faceIndex;
    std::string_view family;
    std::string_view package;
};

// The files of the packages scripts/install-deps installs. app/CMakeLists.txt copies the
// same files on install: keep the two lists together.
constexpr KnownFont kKnownFonts[] = {
    {"NotoSans", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf", 0, "", "fonts-noto-core"},
    {"NotoSansArabic", "NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", 0, "",
     "fonts-noto-core"},
    {"NotoSansDevanagari", "NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf", 0, "",
     "fonts-noto-core"},
    {"NotoSansCJKjp", "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 0, "Noto Sans CJK JP",
     "fonts-noto-cjk"},
    {"NotoSansCJKkr", "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 1, "Noto Sans CJK KR",
     "fonts-noto-cjk"},
    {"NotoSansCJKsc", "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 2, "Noto Sans CJK SC",
     "fonts-noto-cjk"},
    {"NotoSansCJKtc", "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 3, "Noto Sans CJK TC",
     "fonts-noto-cjk"},
};

// Searched in this order. The paths are built during static initialisation, so a static
// initialiser in another source file must not call LocateFont.
const std::filesystem::path kSystemFontFolders[] = {
    // Debian and Ubuntu
    "/usr/share/fonts/truetype/noto",
    "/usr/share/fonts/opentype/noto",
    "/usr/share/fonts/truetype/dejavu",
    // Arch
    "/usr/share/fonts/noto",
    "/usr/share/fonts/noto-cjk",
    "/usr/share/fonts/TTF",
    // Fedora
    "/usr/share/fonts/google-noto",
    "/usr/share/fonts/google-noto-vf",
    "/usr/share/fonts/google-noto-sans-cjk-fonts",
    "/usr/share/fonts/dejavu-sans-fonts",
    "/usr/share/fonts/dejavu",
};

// The error_code overload does not throw for a missing or unreadable path; it yields false and the
// search moves on.
bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

FontLocation LocateFont(std::string_view name, bool bold) {
    FontLocation location;
    location.fileName = std::string(name) + (bold ? "-Bold" : "") + ".ttf";
    location.package = name.starts_with("DejaVu") ? "fonts-dejavu-core" : "";
    // A table row replaces the guessed name: bold "NotoSansCJKkr" becomes "NotoSansCJK-Bold.ttc"
    // with face 1, while bold "DejaVuSans" has no row and stays "DejaVuSans-Bold.ttf".
    for (const KnownFont& known : kKnownFonts) {
        if (known.name == name) {
            location.fileName = std::string(bold ? known.bold : known.regular);
            location.faceIndex = known.faceIndex;
            location.family = std::string(known.family);
            location.package = known.package;
            break;
        }
    }
    const std::filesystem::path file = location.fileName;
    const auto asset = AssetPath(std::filesystem::path("fonts") / file);
    if (IsFile(asset)) {
        location.file = asset;
        return location;
    }
    for (const auto& folder : kSystemFontFolders) {
        if (IsFile(folder / file)) {
            location.file = folder / file;
            return location;
        }
    }
    return location;
}

// A flat list to try as it stands: the two base fonts name each other, so following fall-backs of
// fall-backs would go round in circles.
std::vector<std::string_view> FontFallbacks(std::string_view name) {
    if (name == "NotoSans")
        return {"DejaVuSans"};
    if (name == "DejaVuSans")
        return {"NotoSans"};
    return {"NotoSans", "DejaVuSans"};
}

}  // namespace engine
