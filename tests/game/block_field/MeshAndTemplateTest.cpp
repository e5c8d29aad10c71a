// The atlas mesh copies, the field's particle bursts, and the block template's parts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "game/block_field/BlockParts.h"
#include "game/block_field/BlockTakeDamage.h"
#include "game/block_field/RenderPools.h"
#include "tests/game/block_field/FieldFixture.h"

namespace Scripts::BlockSystem::testing {
namespace {

using MeshTest = FieldFixture;

// The atlas has 8 by 8 cells, hence 64 sets, and each set holds 8 meshes: an edged and a joined
// one for each of the four quarters. A cell's index is row * 8 + column, so 19 is row 2, column 3.
TEST_F(MeshTest, EachAtlasCellGetsShiftedCopiesOfEveryTemplateMesh) {
    const auto blockTemplate = Scenes::MakeBlockTemplate("mat_block_meadow_caves");
    auto& meshes = *Mesh::BlockMeshManager::Instance();
    meshes.Init(blockTemplate);
    ASSERT_EQ(meshes.BlockMeshes().size(), 64u);
    const engine::MeshPtr original = engine::RenderAssets::Shared().GetMesh("block_lu_edged");
    // This is a reference into the manager's list, which the second Init below rebuilds, so it
    // must not be used after that call.
    const engine::MeshPtr& copy = meshes.BlockMeshes()[19][0];  // row 2, column 3
    EXPECT_EQ(copy->Name(), "BlockMesh_2_3_Inst");
    ASSERT_EQ(copy->Uv().size(), original->Uv().size());
    for (std::size_t i = 0; i < copy->Uv().size(); ++i) {
        // Column 3 moves u by 3 / 8 = 0.375, and row 2 moves v down by 2 / 8 = 0.25.
        EXPECT_FLOAT_EQ(copy->Uv()[i].x, original->Uv()[i].x + 0.375f);
        EXPECT_FLOAT_EQ(copy->Uv()[i].y, original->Uv()[i].y - 0.25f);
    }
    EXPECT_EQ(meshes.BlockMeshes()[19].size(), 8u);
    // The template's own mesh is left as it was.
    EXPECT_EQ(original->Name(), "block_lu_edged");

    // A second level setup rebuilds rather than stacking another set.
    meshes.Init(blockTemplate);
    // The count would be 128 if the old sets were kept.
    EXPECT_EQ(meshes.BlockMeshes().size(), 64u);
}

// Null holders yield no entry, so the result can be shorter than the input and its positions need
// not match. The call takes the column first, while the mesh name puts the row first: (1, 0)
// becomes 0_1.
TEST_F(MeshTest, MissingHoldersAreSkippedWhenCopying) {
    auto& holder = Place("Piece", {}).AddComponent<engine::MeshFilter>();
    holder.SetSharedMesh(engine::RenderAssets::Shared().GetMesh("block_ru_joined"));
    engine::MeshFilter* holders[] = {nullptr, &holder, nullptr};
    const auto copies = Mesh::BlockMeshManager::CloneMeshAndSetUV(1, 0, holders);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->Name(), "BlockMesh_0_1_Inst");
}

// A block's biome is used directly as the index of its atlas cell. Pointers are compared, so equal
// but separate copies would fail.
TEST_F(MeshTest, BlocksOfOneBiomeShareTheirBiomesCopies) {
    BlockManager& field = BuildField({"8 8 19", ". . .", ". . ."});
    const auto& copies = Mesh::BlockMeshManager::Instance()->BlockMeshes();
    const auto a = At(-1, -9).AllBlockMeshes();
    const auto b = At(0, -9).AllBlockMeshes();
    const auto c = At(1, -9).AllBlockMeshes();
    ASSERT_EQ(a.size(), 8u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // AllBlockMeshes has to list the quarters in the same order as the template's meshes were
        // copied, or the indices would not pair up.
        EXPECT_EQ(a[i]->SharedMesh(), copies[8][i]);
        EXPECT_EQ(b[i]->SharedMesh(), a[i]->SharedMesh());
        EXPECT_EQ(c[i]->SharedMesh(), copies[19][i]);
    }
    (void)field;
}

// The block meshes' material and property-block pools were not built at all.
TEST_F(MeshTest, ThePoolsShareOneEntryPerKeyUntilItsLastUserIsDestroyed) {
    using Mesh::MaterialPool;
    using Mesh::PropertyBlockPool;
    // The pools are static and outlast a test, so both are emptied to make the counts below exact.
    MaterialPool::Clear();
    PropertyBlockPool::Clear();
    engine::Material shader("Lit");
    auto t1 = std::make_shared<engine::Texture>("t1", engine::Image(2, 2));
    auto t2 = std::make_shared<engine::Texture>("t2", engine::Image(2, 2));
    engine::GameObject& u1 = Place("u1", {});
    engine::GameObject& u2 = Place("u2", {});
    const engine::MaterialPtr a = MaterialPool::Rent("a", shader, t1, u1);
    // The key is the name joined with the shader's name, a_Lit. The texture is not part of it, so
    // t2 is ignored and the existing material comes back.
    const engine::MaterialPtr b = MaterialPool::Rent("a", shader, t2, u2);
    MaterialPool::Rent("a", shader, t2, u2);  // the same user again changes nothing
    EXPECT_EQ(a, b) << "one material";
    EXPECT_EQ(a->Name(), "a_Lit");
    EXPECT_EQ(a->MainTexture(), t1) << "the first rent's texture";
    // Three rents but two users: a user counts once per entry, however often it rents.
    EXPECT_EQ(MaterialPool::UserCount("a_Lit"), 2u);

    // Capture has to begin before the first property block is rented, because that rent writes the
    // line checked below.
    engine::LogCapture log;
    const engine::MaterialPropertyBlock& block = PropertyBlockPool::Rent("a", "_MainTex", t1, u1);
    // Addresses are compared: the second user must get the very same block, not an equal one.
    EXPECT_EQ(&PropertyBlockPool::Rent("a", "_MainTex", t1, u2), &block);
    EXPECT_EQ(block.GetTexture("_MainTex"), t1);
    EXPECT_EQ(PropertyBlockPool::EntryCount(), 1u);
    // This pool's key also holds the property name and the texture's id, so a different texture
    // would make a separate entry.
    EXPECT_TRUE(log.Contains("PropertyBlockプール数: 1\na__MainTex_" + std::to_string(t1->Id())));

    // Destroying a user gives up its place in both pools at once, with no return call and no frame
    // in between.
    engine::World::DestroyImmediate(&u1);
    EXPECT_EQ(MaterialPool::EntryCount(), 1u) << "u2 still uses it";
    EXPECT_EQ(MaterialPool::UserCount("a_Lit"), 1u);
    engine::World::DestroyImmediate(&u2);
    // The entry goes although this test still holds the material through a and b: users are what
    // the pool counts, not pointers. The property block is held only by reference, so it is not
    // read after this.
    EXPECT_EQ(MaterialPool::EntryCount(), 0u) << "gone with its last user";
    EXPECT_EQ(PropertyBlockPool::EntryCount(), 0u);
}

// Every block of a level wears the one pooled material and atlas; they go with the blocks.
TEST_F(MeshTest, TheFieldsBlocksShareThePooledMaterialAndAtlas) {
    BuildField({"8 9 10", "11 12 13", "14 15 16"});
    // The two renderers belong to opposite corners of the grid, with biomes 8 and 16 and different
    // quarters, so a match is not down to a shared mesh.
    const auto* first = At(-1, -9)._luMesh[0]->gameObject().GetComponent<engine::MeshRenderer>();
    const auto* last = At(1, -11)._rdMesh[1]->gameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(first->SharedMaterial(), last->SharedMaterial());
    EXPECT_EQ(first->SharedMaterial()->Name(), "Block_mat_block_meadow_caves");
    EXPECT_TRUE(first->HasPropertyBlock());
    // Nine blocks give at least nine users; the exact number is left open.
    EXPECT_GE(Mesh::MaterialPool::UserCount("Block_mat_block_meadow_caves"), 9u);
}

// Two calls must emit nothing, one made before Init and one with biome -1. The counts are checked
// after each, so a stray particle shows up at the call that made it.
TEST_F(MeshTest, BreakBurstsNeedABiomeAndAnInitialisedManager) {
    auto& effects = *BlockEffectsManager::Instance();
    effects.breakEffect = &Particles("Break");
    effects.PlayBreakEffect(9, {0, 0, 0}, 18, false);  // before Init
    EXPECT_EQ(effects.breakEffect->ParticleCount(), 0);
    effects.Init();
    effects.PlayBreakEffect(-1, {0, 0, 0}, 18, false);
    EXPECT_EQ(effects.breakEffect->ParticleCount(), 0);
    effects.PlayBreakEffect(9, {2, -3, 0}, 18, false);
    effects.PlayBreakEffect(9, {2, -3, 0}, 3, true);
    // 18 from the first burst and 3 from the second. This is an ASSERT because the lines below
    // index up to 20.
    ASSERT_EQ(effects.breakEffect->ParticleCount(), 21);
    const auto particles = effects.breakEffect->LiveParticles();
    EXPECT_EQ(particles[0].startColor, BlockSettings::Instance().GetBlockColor(9));
    // Particles are listed in the order they were emitted, so index 20 is the last of the second
    // burst, the one asked for with the small flag.
    EXPECT_FLOAT_EQ(particles[20].startSize, BlockEffectsManager::kSmallStartSize);
}

// --- the template's parts ---

using BlockTemplateTest = FieldFixture;

// The template has a bare PuzzleBlock and no children. The error is caught by hand so its text can
// be checked: it must name both the template and what is lacking.
TEST_F(BlockTemplateTest, TheLevelSetupRefusesATemplateWithoutItsParts) {
    const engine::ComponentTemplate<PuzzleBlock> bare(
        "BareBlock", [](engine::GameObject& root) { root.AddComponent<PuzzleBlock>(); });
    try {
        Mesh::BlockMeshManager::Instance()->Init(bare);
        ADD_FAILURE() << "no error";
    } catch (const BlockTemplateError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("\"BareBlock\""));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("collider"));
    }
    // A refused template leaves no meshes behind, not even a partial set.
    EXPECT_TRUE(Mesh::BlockMeshManager::Instance()->BlockMeshes().empty());
}

TEST_F(BlockTemplateTest, TheGameTemplateHasEveryPart) {
    EXPECT_NO_THROW(CheckBlockTemplate(Scenes::MakeBlockTemplate("mat_block_meadow_caves")));
}

TEST_F(BlockTemplateTest, AMissingPartIsNamed) {
    struct Case {
        // One string does two jobs: it labels the case in the trace and must appear in the error
        // text. Rewording a message in the check means changing it here too.
        const char* part;
        std::function<void(PuzzleBlock&)> spoil;
    } cases[] = {
        {"pivot", [](PuzzleBlock& b) { b.pivot = nullptr; }},
        {"pickup offset", [](PuzzleBlock& b) { b.pickupOffset = nullptr; }},
        {"block model", [](PuzzleBlock& b) { b.blockModel = nullptr; }},
        {"flash object", [](PuzzleBlock& b) { b.flashObject = nullptr; }},
        {"right-down", [](PuzzleBlock& b) { b._rdMesh.pop_back(); }},
        {"left-up", [](PuzzleBlock& b) { b._luMesh[0]->SetSharedMesh(nullptr); }},
        {"collider on the \"Block\" layer",
         [](PuzzleBlock& b) {
             // The collider is still there but on the wrong layer, which must be reported just as
             // a missing one would be.
             b.gameObject().transform().Find("Collider")->gameObject().SetLayer(0);
         }},
        {"BlockTakeDamage",
         [](PuzzleBlock& b) {
             // The component stays and only its link to the block is cut, so finding the component
             // is not enough for the check.
             b.gameObject()
                 .transform()
                 .Find("Collider")
                 ->gameObject()
                 .GetComponent<BlockTakeDamage>()
                 ->block = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        // Each case spoils a new instance, so the damage done by one case cannot be what the next
        // one reports.
        const auto good = Scenes::MakeBlockTemplate("mat_block_meadow_caves");
        PuzzleBlock& block = good.Instantiate();
        c.spoil(block);
        try {
            CheckBlockParts(block, "PuzzleBlock");
            // Reached only when the check lets the spoiled block through; without it such a case
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const BlockTemplateError& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.part));
            EXPECT_THAT(error.what(), ::testing::HasSubstr("PuzzleBlock"));
        }
    }
}

}  // namespace
}  // namespace Scripts::BlockSystem::testing
