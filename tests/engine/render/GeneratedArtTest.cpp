// The art our tool paints, as the game relies on it: every colour readable without its
// colour, edged and joined block tiles that meet without a seam, and quarter meshes
// that cover their block once and address atlas cell (0, 0).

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
constexpr int kCell = 2 * kTile;
constexpr int kMargin = 16;

class GeneratedArtTest : public ::testing::Test {
  protected:
    void SetUp() override { atlas_ = LoadPng(AssetPath("art/block_atlas.png")); }
    void TearDown() override { RenderAssets::Shared().Clear(); }

    // Where a tile's symbol is, in grey: the pixels much brighter or darker than its
    // face. That is what a player who cannot tell the colours apart still sees. The
    // level pips under the symbol are left out: they tell levels apart, not kinds.
    std::vector<bool> SymbolMask(int biome) const {
        const int x0 = (biome % kCells) * kCell + kTile;  // the joined tile: no rim
        const int y0 = (biome / kCells) * kCell;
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
    EXPECT_EQ(atlas_.Width(), kCells * kCell);
    EXPECT_EQ(atlas_.Height(), kCells * kCell);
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
        const int x0 = (biome % kCells) * kCell;
        const int y0 = (biome / kCells) * kCell;
        int worst = 0;
        for (int y = 16; y < kTile - 16; ++y)
            for (int x = 16; x < kTile - 16; ++x) {
                const Rgba8 edged = atlas_.At(x0 + x, y0 + y);
                const Rgba8 joined = atlas_.At(x0 + kTile + x, y0 + y);
                worst = std::max({worst, std::abs(edged.r - joined.r), std::abs(edged.g - joined.g),
                                  std::abs(edged.b - joined.b)});
            }
        EXPECT_LE(worst, 1);
        // The edged tile's corner shows the dark gap; the joined one runs to its corner.
        EXPECT_LT(atlas_.At(x0 + 1, y0 + 1).r, 40);
        // The lower half of the cell repeats the upper.
        EXPECT_EQ(atlas_.At(x0 + 40, y0 + 40), atlas_.At(x0 + 40, y0 + kTile + 40));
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
            for (const Vec2 uv : mesh->Uv()) {
                EXPECT_LE(uv.x, 1.0f / kCells);         // column 0
                EXPECT_GE(uv.y, 1.0f - 1.0f / kCells);  // row 0, at the top
            }
        }
        EXPECT_FLOAT_EQ(area, 1.0f) << variant;
    }
}

}  // namespace
}  // namespace engine::testing
