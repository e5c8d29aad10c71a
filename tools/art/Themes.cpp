/*
 * Turns a map's slug into a complete palette by comparing it exactly with three known names in
 * turn. A match returns at once, and any other slug falls through to the Roots palette, so callers
 * need not handle a missing theme.
 */
#include "tools/art/Themes.h"

namespace art {

namespace {
// Takes channels from 0 to 255 and scales them to 0 to 1, so 51 becomes 0.2; alpha is fixed at 1.
Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}
}  // namespace

// The colours below meet Theme's fields by position, so reordering the struct's colours would
// repaint the wrong parts without a compile error.
Theme ThemeFor(const std::string& slug) {
    if (slug == "crystal_grotto")
        return {Rgb(96, 140, 214), Rgb(188, 214, 245), Rgb(92, 104, 170), Rgb(126, 186, 222),
                Rgb(24, 26, 58),   Rgb(12, 12, 30),    Rgb(70, 88, 170),  Rgb(140, 200, 255),
                Rgb(74, 84, 128),  Rgb(40, 44, 74),    Rgb(46, 50, 88),   Rgb(170, 182, 220),
                Decor::Crystals};
    if (slug == "fungal_depths")
        return {Rgb(120, 92, 170), Rgb(232, 184, 210), Rgb(86, 66, 120), Rgb(110, 170, 120),
                Rgb(22, 36, 38),   Rgb(10, 16, 20),    Rgb(48, 92, 84),  Rgb(150, 255, 190),
                Rgb(70, 92, 84),   Rgb(34, 46, 44),    Rgb(40, 52, 50),  Rgb(168, 186, 176),
                Decor::Mushrooms};
    if (slug == "magma_core")
        return {Rgb(150, 60, 50), Rgb(250, 170, 100), Rgb(90, 40, 40),  Rgb(140, 110, 70),
                Rgb(44, 18, 16),  Rgb(20, 8, 8),      Rgb(110, 36, 20), Rgb(255, 130, 40),
                Rgb(96, 60, 52),  Rgb(46, 28, 26),    Rgb(54, 34, 30),  Rgb(196, 176, 168),
                Decor::Magma};
    // Meadow caves, and any map not known yet.
    return {Rgb(86, 168, 235), Rgb(200, 232, 250), Rgb(92, 160, 96), Rgb(110, 190, 80),
            Rgb(48, 36, 30),   Rgb(22, 16, 14),    Rgb(92, 70, 52),  Rgb(255, 214, 140),
            Rgb(112, 98, 84),  Rgb(58, 48, 42),    Rgb(66, 56, 48),  Rgb(190, 190, 196),
            Decor::Roots};
}

}  // namespace art
