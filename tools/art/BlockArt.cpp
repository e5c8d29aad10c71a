/*
 * Paints each block look into one atlas and emits the quarter meshes that address it. For each
 * cell, PaintBlockAtlas turns the index into a TileDesign, has PaintTile paint it once edged and
 * once joined, and copies both in with their gutters. PaintTile works in layers: face, special
 * marks, symbol, level pips and, last, the edge. The symbol functions only return signed
 * distances, which DrawSymbol fills twice. WriteBlockMeshes shares no data with the painter; the
 * two agree only through the layout constants, so a change in how a cell is arranged must be made
 * in both.
 */
#include "tools/art/BlockArt.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Math.h"

namespace art {

namespace {

using engine::kDeg2Rad;

using Scripts::BlockSystem::BlockKind;
using Kind = BlockKind;

// What one cell is painted from. The level stays 0 for special kinds, and only code for coloured
// blocks reads it.
struct TileDesign {
    Kind kind = Kind::Coloured;
    Color base;
    int column = 0;  // colour column or special kind
    int level = 0;   // 1..7 for coloured blocks
};

constexpr float kTile = static_cast<float>(kBlockTile);
const Vec2 kCenter{kTile * 0.5f, kTile * 0.5f};
// Slightly above the middle (y 44.16 of 96), which leaves room for the level pips at y 76.8.
const Vec2 kSymbolCenter{kTile * 0.5f, kTile * 0.46f};
const Color kGap{0.06f, 0.06f, 0.09f, 1};

// --- faces ---

Color FaceColor(const TileDesign& d, Vec2 p) {
    // Runs from 0 at the top to 1 at the bottom, so the common shade falls from 1.08 to 0.88, with
    // the grain adding at most 0.025 either way.
    const float t = p.y / kTile;
    const float grain = (Noise(p, 6, 11) - 0.5f) * 0.05f;
    Color c = Shade(d.base, 1.08f - 0.2f * t + grain);
    switch (d.kind) {
        // Level 1 keeps the full shade; level 7 is multiplied by 1 - 0.035 * 6 = 0.79.
        case Kind::Coloured:
            // Deeper levels are a little darker, as harder rock would be.
            return Shade(c, 1.0f - 0.035f * static_cast<float>(d.level - 1));
        case Kind::Line: {
            // The 16 pixel period fits six times into the 96 pixel tile, so grooves keep their
            // spacing across joined tiles. Pixel centres at 0.5 and 1.5 fall below 2.5, making
            // each groove two rows thick.
            const float groove = std::fmod(p.y, 16.0f);
            return groove < 2.5f ? Shade(c, 0.8f) : c;
        }
        case Kind::Plain: {
            const float mottle = Noise(p, 14, 21) * 0.6f + Noise(p, 5, 22) * 0.4f;
            c = Shade(d.base, 0.82f + 0.3f * mottle - 0.1f * t);
            // Hashes the whole pixel position, so roughly 15 pixels in 1000 become dark specks, in
            // the same places on every run.
            return Hash01(static_cast<int>(p.x), static_cast<int>(p.y), 23) > 0.985f
                       ? Shade(c, 0.6f)
                       : c;
        }
        case Kind::Solid: {
            // Squeezing x and stretching y makes noise cells 20 pixels wide but only 4/3 high,
            // which reads as horizontal brushing.
            const float brushed = Noise({p.x * 0.2f, p.y * 3}, 4, 31);
            c = Shade(d.base, 1.0f + 0.25f * brushed - 0.15f * t);
            const float hatch = std::fmod(p.x + p.y + 1000.0f, 18.0f);
            return hatch < 2.0f ? Shade(c, 1.35f) : c;
        }
        case Kind::Tap:
        case Kind::None:
            return c;
        case Kind::Gold: {
            // The difference can be as low as -95, and fmod keeps the sign of its first argument,
            // so 1000 is added to keep it positive. The result is the distance from the middle of
            // a 64 pixel period, giving diagonal stripes.
            const float band = std::fabs(std::fmod(p.x - p.y + 1000.0f, 64.0f) - 32.0f);
            return band < 6.0f ? Shade(c, 1.3f) : Shade(c, 1.0f - 0.1f * t);
        }
    }
    return c;
}

Color SymbolColor(Color base) {
    return Luminance(base) > 0.5f ? Shade(base, 0.4f) : Shade(base, 1.62f);
}

// The symbol that tells colours apart without their colour, by colour column.
float ColourSymbol(int column, Vec2 p) {
    const Vec2 c = kSymbolCenter;
    switch (column) {
        case 0:
            return Circle(p, c, 15);
        case 1: {
            // Static because this function runs for every pixel of the tile, twice per symbol; the
            // points depend on constants alone.
            static const auto tri = RegularPolygon({c.x, c.y + 3}, 23, 3);
            // Subtracting from a signed distance grows the shape by that many pixels and rounds
            // its corners.
            return Polygon(p, tri) - 2;
        }
        case 2:
            return RoundBox(p, c, {17, 17}, 3);
        case 3: {
            // A hollow diamond, so that it is not another solid blob.
            const Vec2 q = p - c;
            // Turns the point by 45 degrees, so that an upright box is seen as a diamond. The
            // absolute value below then keeps only a band 3.2 pixels to either side of its
            // outline.
            const Vec2 r{(q.x + q.y) * 0.7071f, (q.y - q.x) * 0.7071f};
            return std::fabs(RoundBox(r, {0, 0}, {15, 15}, 3)) - 3.2f;
        }
        case 4: {
            static const auto star = StarPoints({c.x, c.y + 1}, 24, 10.5f, 5);
            return Polygon(p, star) - 1;
        }
        case 5:
            return Union(RoundBox(p, c, {22, 5.5f}, 2.5f), RoundBox(p, c, {5.5f, 22}, 2.5f));
        case 6:
            // Cuts a smaller disc, moved right and up, out of a larger one, leaving a crescent at
            // the lower left.
            return Subtract(Circle(p, c, 20), Circle(p, {c.x + 9, c.y - 6}, 16));
        default:
            return Subtract(Circle(p, c, 20), Circle(p, c, 10));
    }
}

float LineSymbol(Vec2 p) {
    const Vec2 c = kSymbolCenter;
    const Vec2 left[] = {{c.x - 30, c.y}, {c.x - 16, c.y - 11}, {c.x - 16, c.y + 11}};
    const Vec2 right[] = {{c.x + 30, c.y}, {c.x + 16, c.y - 11}, {c.x + 16, c.y + 11}};
    // The shaft ends 18 pixels from the centre, past the arrowheads' bases at 16, so the union has
    // no gap.
    return Union(Segment(p, {c.x - 18, c.y}, {c.x + 18, c.y}, 4),
                 Union(Polygon(p, left) - 1.5f, Polygon(p, right) - 1.5f));
}

float TapSymbol(int kind, Vec2 p) {
    // A ring that says "tap me", with one, two or three dots inside for kinds 4, 5, 6.
    const Vec2 c = kSymbolCenter;
    float d = std::fabs(Circle(p, c, 19)) - 1.7f;
    // A kind of 3 or less gives no dots, leaving the bare ring.
    const int dots = kind - 3;
    for (int i = 0; i < dots; ++i) {
        // A single dot sits in the centre. More are spread evenly 8 pixels out, the first straight
        // up: three stand at 0, 120 and 240 degrees, about 13.9 pixels apart, so dots 11 pixels
        // wide stay separate.
        const float a = (dots == 1 ? 0.0f : 360.0f * static_cast<float>(i) / dots) * kDeg2Rad;
        const float r = dots == 1 ? 0.0f : 8.0f;
        d = Union(d, Circle(p, {c.x + r * std::sin(a), c.y - r * std::cos(a)}, 5.5f));
    }
    return d;
}

float GoldSymbol(Vec2 p) {
    static const auto big = StarPoints(kSymbolCenter, 24, 6, 4);
    static const auto small = StarPoints({kSymbolCenter.x + 21, kSymbolCenter.y - 17}, 9, 2.5f, 4);
    return Union(Polygon(p, big), Polygon(p, small));
}

void DrawSymbol(Canvas& tile, const TileDesign& d) {
    // Used for both fills below. The shadow samples it 2.5 pixels higher, which moves its copy
    // that much lower.
    auto shape = [&](Vec2 p) -> float {
        switch (d.kind) {
            case Kind::Coloured:
                return ColourSymbol(d.column, p);
            case Kind::Line:
                return LineSymbol(p);
            case Kind::Tap:
                return TapSymbol(d.column, p);
            case Kind::Gold:
                return GoldSymbol(p);
            default:
                // Far outside any shape, so coverage is 0 and kinds without a symbol draw nothing.
                return 1e9f;
        }
    };
    const Color ink = d.kind == Kind::Gold ? Color{1, 0.98f, 0.85f, 1} : SymbolColor(d.base);
    const Color shadow = Shade(d.base, 0.55f).WithAlpha(0.75f);
    // An engraved look: a dark copy a little lower, then the symbol.
    tile.Shape([&](Vec2 p) { return shape({p.x, p.y - 2.5f}); }, [&](Vec2) { return shadow; });
    // Lightens the ink to 1.12 at 24 pixels above the symbol's centre and darkens it to 0.88 at 24
    // below.
    tile.Shape(shape,
               [&](Vec2 p) { return Shade(ink, 1.0f + 0.12f * (kSymbolCenter.y - p.y) / 24.0f); });
}

void DrawSpecialMarks(Canvas& tile, const TileDesign& d) {
    if (d.kind == Kind::Solid) {
        // Puts a rivet near each corner, at 17 and 79 on both axes; the dark disc must come first,
        // as the bright one covers most of it.
        const float at[] = {17, kTile - 17};
        for (float x : at)
            for (float y : at) {
                tile.Shape(
                    [&](Vec2 p) {
                        return Circle(p, {x, y + 1.5f}, 5.5f);
                    },
                    [&](Vec2) { return Shade(d.base, 0.5f); });
                tile.Shape(
                    [&](Vec2 p) {
                        // The shade runs from 2.2 at the top to 1.6 at the bottom; from 2 upwards
                        // Shade gives pure white, which makes the glint.
                        return Circle(p, {x, y}, 5);
                    },
                    [&](Vec2 p) { return Shade(d.base, 2.2f - 0.06f * (p.y - y + 5)); });
            }
        // A brace across, so that solid reads as "does not move".
        tile.Shape(
            [&](Vec2 p) {
                return Segment(p, {26, 26}, {kTile - 26, kTile - 26}, 4.5f);
            },
            [&](Vec2) { return Shade(d.base, 1.9f); });
        tile.Shape(
            [&](Vec2 p) {
                return Segment(p, {kTile - 26, 26}, {26, kTile - 26}, 4.5f);
            },
            [&](Vec2) { return Shade(d.base, 1.9f); });
    } else if (d.kind == Kind::Plain) {
        // Hashing the index puts the pebbles in the same spots on every run. Centres lie within 18
        // to 78 and radii reach at most 7, so a pebble stays 11 pixels or more from the tile's
        // border.
        for (int i = 0; i < 6; ++i) {
            const float x = 18 + Hash01(i, 1, 41) * (kTile - 36);
            const float y = 18 + Hash01(i, 2, 41) * (kTile - 36);
            const float r = 3.5f + Hash01(i, 3, 41) * 3.5f;
            tile.Shape(
                [&](Vec2 p) {
                    return Circle(p, {x, y}, r);
                },
                [&](Vec2 p) {
                    return Shade(Color{0.62f, 0.55f, 0.48f, 1}, 1.2f - 0.08f * (p.y - y + r));
                });
        }
    }
}

void DrawLevelPips(Canvas& tile, const TileDesign& d) {
    if (d.kind != Kind::Coloured)
        return;
    const Color ink = SymbolColor(d.base);
    const float spacing = 9.5f;
    // Centres the row: level 3 gives pips at 38.5, 48 and 57.5, and level 7 spans 19.5 to 76.5,
    // still clear of the 12 pixels that EdgeTile shades.
    const float start = kTile * 0.5f - spacing * static_cast<float>(d.level - 1) * 0.5f;
    for (int i = 0; i < d.level; ++i) {
        const Vec2 c{start + spacing * static_cast<float>(i), kTile * 0.8f};
        tile.Shape([&](Vec2 p) { return Circle(p, c, 3.3f); }, [&](Vec2) { return ink; });
    }
}

// Outline, bevel and rounded corners over a painted face.
void EdgeTile(Canvas& tile, const TileDesign& d) {
    // The outline and bevel together (12) must stay below this radius: the core below starts 17
    // pixels in, so a shaded pixel lies outside it and the vector to be normalized is never zero.
    constexpr float radius = 17;
    constexpr float outline = 3;
    constexpr float bevel = 9;
    const Vec2 half{kTile * 0.5f, kTile * 0.5f};
    const Vec2 light{-0.55f, -0.83f};  // from the top left
    const Color rim = Shade(d.base, 0.3f);
    for (int y = 0; y < kBlockTile; ++y)
        for (int x = 0; x < kBlockTile; ++x) {
            const Vec2 p{x + 0.5f, y + 0.5f};
            const float dist = RoundBox(p, kCenter, half, radius);
            const float depth = -dist;
            Color c = tile.At(x, y);
            if (depth < bevel + outline) {
                // The normal points from the inner core to the pixel.
                const Vec2 core{std::clamp(p.x, radius, kTile - radius),
                                std::clamp(p.y, radius, kTile - radius)};
                const Vec2 n = (p - core).Normalized();
                const float facing = Vec2::Dot(n, light);
                // Full strength where the outline ends, at depth 3, fading to nothing at depth 12.
                // The top edge faces the light by 0.83, so its shade peaks near 1.28, and the
                // bottom edge drops to about 0.72.
                const float band = std::clamp((bevel + outline - depth) / bevel, 0.0f, 1.0f);
                c = Shade(c, 1.0f + 0.34f * facing * band);
            }
            // The order matters: the rim covers the face up to about depth 3, then the gap colour
            // covers whatever lies beyond the rounded corners. The gap is opaque, so corners do
            // not become transparent.
            c = Mix(rim, c, std::clamp(depth - outline + 0.5f, 0.0f, 1.0f));
            c = Mix(kGap, c, std::clamp(depth + 0.5f, 0.0f, 1.0f));
            tile.At(x, y) = c;
        }
}

Canvas PaintTile(const TileDesign& d, bool edged) {
    Canvas tile(kBlockTile, kBlockTile);
    // Paint replaces pixels, so it has to come first; EdgeTile reads and reshades finished pixels,
    // so it has to come last.
    tile.Paint([&](Vec2 p) { return FaceColor(d, p); });
    DrawSpecialMarks(tile, d);
    DrawSymbol(tile, d);
    DrawLevelPips(tile, d);
    if (edged)
        EdgeTile(tile, d);
    return tile;
}

TileDesign DesignFor(int biome, const std::vector<Color>& colors) {
    TileDesign d;
    using namespace Scripts::BlockSystem;
    const int column = ColourOf(biome);
    d.column = column;
    d.kind = KindOf(biome);
    // A colour list that is too short gives magenta instead of a read past its end.
    auto color = [&](std::size_t i) { return i < colors.size() ? colors[i] : Color{1, 0, 1, 1}; };
    if (d.kind == Kind::Coloured) {
        d.level = LevelOf(biome);
        // Colour columns come after the special kinds in the list, hence the offset of one whole
        // row.
        d.base = color(static_cast<std::size_t>(kAtlasColumns + column));
        return d;
    }
    d.base = color(static_cast<std::size_t>(column));
    return d;
}

// Draws `tile` with its top-left kTileGutter pixels in from (x, y), and fills the gutter
// round it with the tile's nearest pixel.
void DrawWithGutter(Canvas& atlas, const Canvas& tile, int x, int y) {
    // Clamping does the repeating: gx 0 and 1 both read tile column 0, and gx 98 and 99 both read
    // column 95. At does not check bounds, so the whole span must fit in the atlas.
    for (int gy = 0; gy < kTileSpan; ++gy)
        for (int gx = 0; gx < kTileSpan; ++gx)
            atlas.At(x + gx, y + gy) = tile.At(std::clamp(gx - kTileGutter, 0, kBlockTile - 1),
                                               std::clamp(gy - kTileGutter, 0, kBlockTile - 1));
}

}  // namespace

Canvas PaintBlockAtlas(const std::vector<Color>& blockColors) {
    Canvas atlas(kAtlasColumns * kAtlasCellWidth, kAtlasRows * kAtlasCellHeight);
    for (int biome = 0; biome < Scripts::BlockSystem::kAtlasCells; ++biome) {
        const TileDesign design = DesignFor(biome, blockColors);
        const int x = Scripts::BlockSystem::ColourOf(biome) * kAtlasCellWidth;
        const int y = Scripts::BlockSystem::LevelOf(biome) * kAtlasCellHeight;
        DrawWithGutter(atlas, PaintTile(design, true), x, y);
        DrawWithGutter(atlas, PaintTile(design, false), x + kTileSpan, y);
    }
    return atlas;
}

void WriteBlockMeshes(ArtOutput& out) {
    // Cell (0, 0) is the atlas's top-left cell (v runs up): the edged tile on its left,
    // the joined one on its right, each inside its gutter.
    constexpr float width = static_cast<float>(kAtlasColumns * kAtlasCellWidth);
    constexpr float height = static_cast<float>(kAtlasRows * kAtlasCellHeight);
    constexpr float half = kBlockTile / 2.0f;
    struct Quarter {
        const char* name;
        float x0, y0;  // local corner
        int qx, qy;    // which quarter of the tile: 0 left / up, 1 right / down
    };
    // Local y runs up while qy counts down, so the upper quarters pair y0 = 0 with qy = 0.
    const std::array<Quarter, 4> quarters{
        Quarter{"lu", -0.5f, 0.0f, 0, 0}, Quarter{"ru", 0.0f, 0.0f, 1, 0},
        Quarter{"ld", -0.5f, -0.5f, 0, 1}, Quarter{"rd", 0.0f, -0.5f, 1, 1}};
    for (const Quarter& q : quarters)
        for (int variant = 0; variant < 2; ++variant) {
            // The quarter's top-left in atlas pixels.
            const float px = static_cast<float>(variant * kTileSpan + kTileGutter) +
                             static_cast<float>(q.qx) * half;
            // For the joined right-down quarter, px = 100 + 2 + 48 = 150 and py = 2 + 48 = 50, so
            // it covers pixels 150 to 198 across and 50 to 98 down.
            const float py = static_cast<float>(kTileGutter) + static_cast<float>(q.qy) * half;
            // The lower edge, py + half, gives the smaller v because v runs against the pixel
            // rows.
            out.QuadMesh(std::string("block_") + q.name + (variant == 0 ? "_edged" : "_joined"),
                         {q.x0, q.y0, q.x0 + 0.5f, q.y0 + 0.5f, px / width,
                          1.0f - (py + half) / height, (px + half) / width, 1.0f - py / height});
        }
    out.QuadMesh("quad", {-0.5f, -0.5f, 0.5f, 0.5f, 0, 0, 1, 1});
}

}  // namespace art
