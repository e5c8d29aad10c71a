// Art by name: what the settings name resolves, what is missing warns once and stands
// in visibly, and broken files say where they are broken.

#include <gmock/gmock.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/ImageIO.h"
#include "engine/render/RenderAssets.h"
#include "engine/resources/AssetRoot.h"

namespace engine::testing {
namespace {

class AssetsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        RenderAssets::Shared().Clear();
        SetAssetRoot(std::nullopt);
        if (!folder_.empty())
            std::filesystem::remove_all(folder_);
    }
    // A hand-made assets folder with one file in it.
    void Write(const std::string& relative, const std::string& text) {
        // The folder is made on the first call only, so tests that never write keep the default
        // asset root. The process id keeps test processes running at the same time out of each
        // other's files.
        if (folder_.empty()) {
            folder_ = std::filesystem::temp_directory_path() /
                      ("deepdrop-render-assets-" + std::to_string(::getpid()));
            SetAssetRoot(folder_);
        }
        std::filesystem::create_directories((folder_ / relative).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // file before an asset is asked for.
        std::ofstream(folder_ / relative) << text;
    }
    std::filesystem::path folder_;
};

TEST_F(AssetsTest, EveryMaterialTheLevelTableNamesResolvesToGeneratedArt) {
    std::ifstream in(std::filesystem::path(DEEPDROP_SOURCE_DIR) /
                     "assets/settings/LevelDesigner.json");
    const auto table = nlohmann::json::parse(in);
    LogCapture log;
    int named = 0;
    for (const auto& map : table.at("maps"))
        for (const char* field :
             {"blockMaterial", "groundBackgroundMaterial", "undergroundBackgroundMaterial",
              "wallMaterial", "ceilingMaterial"}) {
            const std::string name = map.at(field).get<std::string>();
            SCOPED_TRACE(name);
            EXPECT_TRUE(RenderAssets::Shared().HasMaterial(name));
            EXPECT_NE(RenderAssets::Shared().GetMaterial(name)->MainTexture(), nullptr);
            ++named;
        }
    // Five fields per map make 20 names for four maps. The exact count also stops an empty table
    // from passing without a single check.
    EXPECT_EQ(named, 20);
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
    // Blocks are opaque; the quarter meshes are there too.
    EXPECT_EQ(RenderAssets::Shared().GetMaterial("mat_block_meadow_caves")->Blend(),
              BlendMode::Opaque);
    for (const char* mesh :
         {"block_lu_edged", "block_lu_joined", "block_ru_edged", "block_ru_joined",
          "block_ld_edged", "block_ld_joined", "block_rd_edged", "block_rd_joined"})
        EXPECT_TRUE(RenderAssets::Shared().HasMesh(mesh)) << mesh;
}

TEST_F(AssetsTest, MissingNamesWarnOnceEachAndGetVisibleStandIns) {
    LogCapture log;
    auto& assets = RenderAssets::Shared();
    const TexturePtr texture = assets.GetTexture("no_such_texture");
    EXPECT_TRUE(texture->IsPlaceholder());
    EXPECT_EQ(texture->Pixels().At(0, 0), kPlaceholderMagenta);
    EXPECT_TRUE(assets.GetSprite("no_such_sprite")->texture->IsPlaceholder());
    EXPECT_EQ(assets.GetMesh("no_such_mesh")->VertexCount(), 4);
    EXPECT_TRUE(assets.GetMaterial("no_such_material")->MainTexture()->IsPlaceholder());
    for (int i = 0; i < 3; ++i) {
        assets.GetTexture("no_such_texture");
        assets.GetMaterial("no_such_material");
    }
    EXPECT_EQ(log.Count(LogType::Warning), 4u);
    for (const char* name :
         {"no_such_texture", "no_such_sprite", "no_such_mesh", "no_such_material"})
        EXPECT_TRUE(log.Contains(LogType::Warning, name)) << name;
}

TEST_F(AssetsTest, ABrokenFileNamesItsFieldAndFallsBack) {
    Write("materials/mat_bad.json", R"({"texture": "ball", "blend": "glowing"})");
    // Six numbers make two vertices of three coordinates, so the valid indices are 0 and 1, and 5
    // is out of range.
    Write("meshes/bad_mesh.json", R"({"vertices": [0, 0, 0, 1, 0, 0], "triangles": [0, 1, 5]})");
    Write("art/boxed.sprite.json", R"({"pixelsPerUnit": -4})");
    // This has to follow a Write call, which sets folder_ and creates the art directory that the
    // picture goes into.
    WritePng(folder_ / "art/boxed.png", Image(4, 8, {1, 2, 3, 255}));
    LogCapture log;
    auto& assets = RenderAssets::Shared();
    EXPECT_TRUE(assets.GetMaterial("mat_bad")->IsPlaceholder());
    EXPECT_EQ(assets.GetMesh("bad_mesh")->VertexCount(), 4);
    EXPECT_TRUE(log.Contains(LogType::Warning, "mat_bad.json: blend"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "bad_mesh"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "outside its 2 vertices"));
    // A sprite whose shape file is broken keeps its picture and the default shape.
    const SpritePtr boxed = assets.GetSprite("boxed");
    EXPECT_FALSE(boxed->texture->IsPlaceholder());
    // The refused -4 gives way to the default, which makes the sprite one unit tall: 8 pixels of
    // height give 8 pixels per unit.
    EXPECT_FLOAT_EQ(boxed->pixelsPerUnit, 8);
    EXPECT_TRUE(log.Contains(LogType::Warning, "pixelsPerUnit"));
}

TEST_F(AssetsTest, SpriteShapesComeFromTheirSideFile) {
    // The generated panel is sliced and flat in the middle; the ball has its own scale.
    auto& assets = RenderAssets::Shared();
    const SpritePtr panel = assets.GetSprite("ui_panel");
    EXPECT_TRUE(panel->border.Any());
    ASSERT_TRUE(panel->flatCenter.has_value());
    EXPECT_EQ(*panel->flatCenter, (Rgba8{255, 255, 255, 255}));
    const SpritePtr ball = assets.GetSprite("ball");
    EXPECT_FLOAT_EQ(ball->pixelsPerUnit, 128);
    // At 128 pixels per unit, a width of one unit means that the ball is 128 pixels wide.
    EXPECT_FLOAT_EQ(ball->WorldSize().x, 1);
    // Without a side file: one unit tall, pivot in the middle.
    const SpritePtr soft = assets.GetSprite("particle_soft");
    EXPECT_FLOAT_EQ(soft->WorldSize().y, 1);
    EXPECT_EQ(soft->pivot, (Vec2{0.5f, 0.5f}));
}

// A sprite file's border was never checked: 1e30 pixels overflowed the conversion to
// int (undefined behaviour) when the sliced middle was read.
TEST_F(AssetsTest, ASpriteBorderOutOfRangeIsRefusedByFieldAndTheSpriteDrawsPlainly) {
    // A row with text in says must be refused with that text in the warning; a row without it must
    // keep its border and log nothing.
    struct Case {
        const char* border;
        const char* says;
    };
    // All rows are judged against a picture 4 wide and 8 tall. In the second, each 5 would fit
    // alone but 5 + 5 = 10 exceeds 8, so opposite sides are added up. In the last, 2 + 2 = 4
    // equals the width exactly, which is still allowed.
    const Case cases[] = {
        {"[1e30, 0, 0, 0]", "are wider than the texture"},
        {"[0, 5, 0, 5]", "are taller than the texture"},
        {"[-1, 0, 0, 0]", "finite numbers of 0 or more"},
        {"[2, 2, 2, 2]", ""},
    };
    // A new name per case keeps a sprite already loaded for an earlier case from answering for
    // this one.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.border);
        const std::string name = "sliced" + std::to_string(n++);
        Write("art/" + name + ".sprite.json", std::string(R"({"border": )") + c.border + "}");
        WritePng(folder_ / ("art/" + name + ".png"), Image(4, 8, {1, 2, 3, 255}));
        // Capturing anew in each round keeps an earlier case's warnings from satisfying, or
        // spoiling, the checks of this one.
        LogCapture log;
        const SpritePtr sprite = RenderAssets::Shared().GetSprite(name);
        EXPECT_FALSE(sprite->texture->IsPlaceholder());
        if (*c.says) {
            EXPECT_FALSE(sprite->border.Any()) << "drawn plainly";
            EXPECT_TRUE(log.Contains(LogType::Warning, name + ".sprite.json: border"));
            EXPECT_TRUE(log.Contains(LogType::Warning, c.says));
        } else {
            EXPECT_TRUE(sprite->border.Any());
            EXPECT_TRUE(log.Entries().empty());
        }
    }
}

}  // namespace
}  // namespace engine::testing
