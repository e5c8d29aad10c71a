#pragma once
// What a block is, read from its biome index, and everything that follows from its kind:
// the one home of these facts for the field, the hints, the stage report, the bot and the
// art tool. Header-only and constexpr, so a tool can use it without linking the game.
//
// The biome index addresses the 8 x 8 block atlas: -1 is no block; row 0 holds the
// special kinds (columns 0 and 1 line blocks, 2 plain, 3 solid, 4 to 6 tap blocks, 7
// gold); rows 1 to 7 hold the coloured blocks, colour = column, block level = row.
//
// A new kind is one more BlockKind, its row in kKindTable and its columns in KindOf; the
// art tool then paints it by its kind (tools/art/BlockArt.cpp).

#include <array>
#include <cstdint>

namespace Scripts::BlockSystem {

// The block atlas: columns per row (the colours) and rows (the block levels, row 0 the
// special kinds).
inline constexpr int kAtlasColumns = 8;
inline constexpr int kAtlasRows = 8;
inline constexpr int kAtlasCells = kAtlasColumns * kAtlasRows;
inline constexpr int kNoBlock = -1;
inline constexpr int kGoldBiome = 7;
// The highest block level a coloured block can have.
inline constexpr int kMaxBlockLevel = kAtlasRows - 1;

enum class BlockKind : std::uint8_t { None, Line, Plain, Solid, Tap, Gold, Coloured };

struct BlockTraits {
    bool linksAcrossLines;  // links with any line block, not only its own biome (lines)
    bool takesBallDamage;
    bool takesTapDamage;
    bool falls;            // gravity moves it
    bool movable;          // the player may drag it and drags may trade places with it
    bool spreadsDamage;    // a hit reaches its whole linked body
    bool spreadsSideways;  // a hit reaches its left and right links only (lines)
    bool dropsGems;
    bool dropsCoins;
};

namespace detail {
// Indexed by BlockKind.
inline constexpr std::array<BlockTraits, 7> kKindTable{{
    //  links  ball   tap    falls  moves  spread side   gems   coins
    {false, false, false, false, false, false, false, false, false},  // None
    {true, true, false, false, false, false, true, false, false},     // Line
    {false, true, false, true, true, false, false, false, false},     // Plain
    {false, false, false, true, false, false, false, false, false},   // Solid
    {false, true, true, true, true, false, false, false, false},      // Tap
    {false, true, false, true, true, true, false, false, true},       // Gold
    {false, true, false, true, true, true, false, true, false},       // Coloured
}};
}  // namespace detail

// Indices past the atlas count as coloured blocks of higher levels (the hit-point table
// extends its last entry to them), though no mesh draws them.
constexpr BlockKind KindOf(int biome) {
    constexpr std::array<BlockKind, kAtlasColumns> kSpecialKinds{
        BlockKind::Line, BlockKind::Line, BlockKind::Plain, BlockKind::Solid,
        BlockKind::Tap,  BlockKind::Tap,  BlockKind::Tap,   BlockKind::Gold};
    if (biome < 0)
        return BlockKind::None;
    if (biome >= kAtlasColumns)
        return BlockKind::Coloured;
    return kSpecialKinds[static_cast<std::size_t>(biome)];
}

constexpr const BlockTraits& TraitsOf(BlockKind kind) {
    return detail::kKindTable[static_cast<std::size_t>(kind)];
}
constexpr const BlockTraits& TraitsOf(int biome) {
    return TraitsOf(KindOf(biome));
}

// --- the encoding of coloured blocks, both ways ---
// The biome index of a coloured block of `colour` (0 to 7) at `level` (1 to 7).
constexpr int BiomeOf(int colour, int level) {
    return colour + kAtlasColumns * level;
}
// The block level: 0 for the special kinds, 1 to 7 for coloured blocks.
constexpr int LevelOf(int biome) {
    return biome / kAtlasColumns;
}
// The colour (atlas column) of a coloured block; the kind's column for a special one.
constexpr int ColourOf(int biome) {
    return biome % kAtlasColumns;
}

// The tap block's number of dots, 1 to 3; 0 for any other kind.
constexpr int TapKindOf(int biome) {
    return KindOf(biome) == BlockKind::Tap ? biome - 3 : 0;
}

namespace detail {
// The special biomes that link across their kind, one bit each: the link rule runs for
// every neighbour pair of every re-link, so it reads a mask rather than the table.
constexpr std::uint64_t LinksAcrossMask() {
    std::uint64_t mask = 0;
    for (int biome = 0; biome < kAtlasColumns; ++biome)
        if (TraitsOf(biome).linksAcrossLines)
            mask |= std::uint64_t{1} << biome;
    return mask;
}
inline constexpr std::uint64_t kLinksAcross = LinksAcrossMask();
}  // namespace detail

// The link rule: two blocks link when their biomes are equal, or when both are lines
// (the two line kinds link with each other).
constexpr bool Links(int biomeA, int biomeB) {
    constexpr auto across = [](int biome) {
        return static_cast<unsigned>(biome) < static_cast<unsigned>(kAtlasColumns) &&
               ((detail::kLinksAcross >> biome) & 1) != 0;
    };
    return biomeA == biomeB || (across(biomeA) && across(biomeB));
}
static_assert(Links(0, 1) && Links(9, 9) && !Links(1, 2) && !Links(8, 16) && !Links(-1, 0));

}  // namespace Scripts::BlockSystem
