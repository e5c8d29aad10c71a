// The art our tool paints, as the game relies on it: every colour readable without its
// colour, edged and joined block tiles that meet without a seam, each inside a gutter of
// its own edge, and quarter meshes that cover their block once and address their tile
// of atlas cell (0, 0).

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "engine/render/ImageIO.h"
#include "engine/render/RenderAssets.h"
#include "engine/resources/AssetRoot.h"

namespace engine::testing {
namespace {

constexpr int kCells = 8;
constexpr int kTile = 96;
constexpr int kGutter = 2;
constexpr int kSpan = kTile + 2 * kGutter;
constexpr int kCellWidth = 2 * kSpan;
constexpr int kCellHeight = kSpan;
constexpr int kMargin = 16;

// The top-left pixel of a biome's edged tile (its joined tile is kSpan to the right).
constexpr int TileX(int biome) {
    return (biome % kCells) * kCellWidth + kGutter;
}
constexpr int TileY(int biome) {
    return (biome / kCells) * kCellHeight + kGutter;
}

class GeneratedArtTest : public ::testing::Test {
  protected:
    void SetUp() override { atlas_ = LoadPng(AssetPath("art/block_atlas.png")); }
    void TearDown() override { RenderAssets::Shared().Clear(); }

    // Where a tile's symbol is, in grey: the pixels much brighter or darker than its
    // face. That is what a player who cannot tell the colours apart still sees. The
    // level pips under the symbol are left out: they tell levels apart, not kinds.
    std::vector<bool> SymbolMask(int biome) const {
        const int x0 = TileX(biome) + kSpan;  // the joined tile: no rim
        const int y0 = TileY(biome);
        std::vector<float> grey;
        for (int y = 16; y < 70; ++y)
            for (int x = 16; x < kTile - 16; ++x) {
                const Rgba8 p = atlas_.At(x0 + x, y0 + y);
                grey.push_back(0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b);
            }
        std::vector<float> sorted = grey;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        const float face = sorted[sorted.size() / 2];
        std::vector<bool> mask;
        for (float g : grey)
            mask.push_back(std::fabs(g - face) > 24);
        return mask;
    }
    // 1 - intersection over union of two masks: 0 for the same shape.
    static float Distance(const std::vector<bool>& a, const std::vector<bool>& b) {
        int both = 0, either = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            both += a[i] && b[i];
            either += a[i] || b[i];
        }
        return either == 0 ? 0.0f : 1.0f - static_cast<float>(both) / static_cast<float>(either);
    }

    Image atlas_;
};

TEST_F(GeneratedArtTest, TheAtlasHasACellOfTwoTilesForEveryBiomeIndex) {
    EXPECT_EQ(atlas_.Width(), kCells * kCellWidth);
    EXPECT_EQ(atlas_.Height(), kCells * kCellHeight);
    // Blocks are opaque everywhere, gaps included.
    for (const Rgba8& p : atlas_.Pixels())
        ASSERT_EQ(p.a, 255);
}

TEST_F(GeneratedArtTest, EveryKindOfBlockDiffersInShapeNotOnlyInColour) {
    // The eight colours (level 1) and the special kinds that do not link with each other.
    const std::vector<int> kinds{8, 9, 10, 11, 12, 13, 14, 15, 0, 3, 4, 5, 6, 7};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        for (std::size_t j = i + 1; j < kinds.size(); ++j)
            EXPECT_GT(Distance(SymbolMask(kinds[i]), SymbolMask(kinds[j])), 0.2f)
                << "biome " << kinds[i] << " and " << kinds[j] << " look alike in grey";
}

TEST_F(GeneratedArtTest, EdgedAndJoinedTilesAgreeAwayFromTheEdgesSoQuartersMeet) {
    for (int biome = 0; biome < kCells * kCells; ++biome) {
        SCOPED_TRACE(biome);
        const int x0 = TileX(biome);
        const int y0 = TileY(biome);
        int worst = 0;
        for (int y = 16; y < kTile - 16; ++y)
            for (int x = 16; x < kTile - 16; ++x) {
                const Rgba8 edged = atlas_.At(x0 + x, y0 + y);
                const Rgba8 joined = atlas_.At(x0 + kSpan + x, y0 + y);
                worst = std::max({worst, std::abs(edged.r - joined.r), std::abs(edged.g - joined.g),
                                  std::abs(edged.b - joined.b)});
            }
        EXPECT_LE(worst, 1);
        // The edged tile's corner shows the dark gap; the joined one runs to its corner.
        EXPECT_LT(atlas_.At(x0 + 1, y0 + 1).r, 40);
    }
}

TEST_F(GeneratedArtTest, EachTilesGutterRepeatsItsOwnEdgeSoSamplingNeverReachesAnotherLook) {
    for (int biome = 0; biome < kCells * kCells; ++biome)
        for (int tile = 0; tile < 2; ++tile) {
            SCOPED_TRACE(::testing::Message()
                         << "biome " << biome << (tile ? " joined" : " edged"));
            const int x0 = TileX(biome) + tile * kSpan;
            const int y0 = TileY(biome);
            int wrong = 0;
            for (int y = -kGutter; y < kTile + kGutter; ++y)
                for (int x = -kGutter; x < kTile + kGutter; ++x) {
                    const bool inGutter = x < 0 || y < 0 || x >= kTile || y >= kTile;
                    const int nx = std::clamp(x, 0, kTile - 1);
                    const int ny = std::clamp(y, 0, kTile - 1);
                    wrong +=
                        inGutter && !(atlas_.At(x0 + x, y0 + y) == atlas_.At(x0 + nx, y0 + ny));
                }
            EXPECT_EQ(wrong, 0);
        }
}

TEST_F(GeneratedArtTest, QuarterMeshesCoverTheBlockOnceAndAddressTheFirstCell) {
    auto& assets = RenderAssets::Shared();
    for (const char* variant : {"_edged", "_joined"}) {
        float area = 0;
        for (const char* quarter : {"lu", "ru", "ld", "rd"}) {
            const std::string name = std::string("block_") + quarter + variant;
            SCOPED_TRACE(name);
            ASSERT_TRUE(assets.HasMesh(name));
            const MeshPtr mesh = assets.GetMesh(name);
            const Vec3 size = mesh->GetBounds().Size();
            area += size.x * size.y;
            EXPECT_GE(mesh->GetBounds().Min().x, -0.5f);
            EXPECT_LE(mesh->GetBounds().Max().y, 0.5f);
            // Inside the variant's tile of cell (0, 0), gutter left out.
            const float left = static_cast<float>((variant[1] == 'j' ? kSpan : 0) + kGutter);
            for (const Vec2 uv : mesh->Uv()) {
                const float x = uv.x * static_cast<float>(atlas_.Width());
                const float y = (1.0f - uv.y) * static_cast<float>(atlas_.Height());
                EXPECT_GE(x, left - 1e-3f);
                EXPECT_LE(x, left + kTile + 1e-3f);
                EXPECT_GE(y, kGutter - 1e-3f);
                EXPECT_LE(y, kGutter + kTile + 1e-3f);
            }
        }
        EXPECT_FLOAT_EQ(area, 1.0f) << variant;
    }
}

}  // namespace
}  // namespace engine::testing
