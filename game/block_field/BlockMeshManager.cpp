/*
 * Prepares one list of shifted mesh copies per atlas cell, so that a block can later take its look
 * by index alone. The template overload of Init builds a sample and passes it to the block
 * overload, which clones its meshes cell by cell; SetMesh then reads the lists. Holders and copies
 * are matched by position, so SetMesh expects its holders in the order the meshes were cloned in.
 */
#include "game/block_field/BlockMeshManager.h"

#include <string>

#include "engine/scene/World.h"
#include "game/block_field/BlockParts.h"
#include "game/block_field/PuzzleBlock.h"
#include "game/blocks/BlockKind.h"

namespace Scripts::Mesh {

namespace {

// The shift is added to whatever coordinates the mesh has, so a second call moves it again. In an
// 8 by 8 atlas, cell (3, 2) adds 0.375 to u and takes 0.25 from v.
void ShiftUv(engine::Mesh& mesh, int x, int y) {
    const float fx =
        (1.0f / static_cast<float>(BlockSystem::kAtlasColumns)) * static_cast<float>(x);
    const float fy = (1.0f / static_cast<float>(BlockSystem::kAtlasRows)) * static_cast<float>(y);
    std::vector<engine::Vec2> uv = mesh.Uv();
    for (engine::Vec2& coordinate : uv)
        coordinate = {coordinate.x + fx, coordinate.y - fy};
    mesh.SetUv(uv);
}

std::string CellSuffix(int x, int y) {
    return std::to_string(y) + "_" + std::to_string(x) + "_Inst";
}

}  // namespace

void BlockMeshManager::Init(const BlockSystem::PuzzleBlock& originalBlock) {
    gameObject().SurviveSceneLoad();
    const std::vector<engine::MeshFilter*> meshes = originalBlock.AllBlockMeshes();
    _blockMeshes.clear();
    // Rows must stay the outer loop: the entry index is r * kAtlasColumns + c, which is how
    // SetMesh finds a biome's copies.
    for (int r = 0; r < BlockSystem::kAtlasRows; ++r)
        for (int c = 0; c < BlockSystem::kAtlasColumns; ++c)
            _blockMeshes.push_back(CloneMeshAndSetUV(c, r, meshes));
}

void BlockMeshManager::Init(
    const engine::ComponentTemplate<BlockSystem::PuzzleBlock>& blockTemplate) {
    // A template missing a part fails here, at the level's set-up, naming the part.
    BlockSystem::CheckBlockTemplate(blockTemplate);
    BlockSystem::PuzzleBlock& sample = blockTemplate.Instantiate();
    Init(sample);
    engine::World::DestroyImmediate(&sample.gameObject());
}

void BlockMeshManager::SetMesh(int biome, std::span<engine::MeshFilter* const> filters) const {
    // Before the first Init the list is empty, so every biome returns here.
    if (biome < 0 || static_cast<std::size_t>(biome) >= _blockMeshes.size())
        return;
    const MeshList& copies = _blockMeshes[static_cast<std::size_t>(biome)];
    // A null holder still uses up its index, so the holders after it keep their own copies.
    for (std::size_t i = 0; i < filters.size() && i < copies.size(); ++i)
        if (filters[i])
            filters[i]->SetSharedMesh(copies[i]);
}

BlockMeshManager::MeshList BlockMeshManager::CloneMeshAndSetUV(
    int x, int y, std::span<engine::MeshFilter* const> meshes) {
    MeshList copies;
    for (engine::MeshFilter* holder : meshes) {
        if (!holder || !holder->SharedMesh())
            continue;
        // Cloning comes before the rename and the shift, because every later cell starts again
        // from the unshifted template mesh.
        engine::MeshPtr copy = holder->SharedMesh()->Clone();
        copy->SetName("BlockMesh_" + CellSuffix(x, y));
        ShiftUv(*copy, x, y);
        copies.push_back(std::move(copy));
    }
    return copies;
}

void BlockMeshManager::SetMeshUV(int x, int y, std::span<const engine::MeshPtr> meshes) {
    for (const engine::MeshPtr& mesh : meshes) {
        if (!mesh)
            continue;
        mesh->SetName(mesh->Name() + CellSuffix(x, y));
        ShiftUv(*mesh, x, y);
    }
}

}  // namespace Scripts::Mesh
