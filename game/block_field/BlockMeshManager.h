#pragma once
// The atlas copies of the block template's meshes: for every atlas cell, one copy of each
// quarter mesh with its texture coordinates shifted onto that cell. A spawned block just
// points its mesh holders at the copies of its biome index, so spawning never makes a
// mesh. The template's meshes address cell (0, 0), the top-left; cell (column c, row r)
// adds c / kAtlasColumns to u and subtracts r / kAtlasRows from v (BlockKind.h).
//
// A per-scene manager whose object survives scene loads; each Init rebuilds the copies
// from the template it is given, so indices 0 to 63 always match the current template.

#include <span>
#include <vector>

#include "engine/mesh/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Template.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::BlockSystem {
class PuzzleBlock;
}

namespace Scripts::Mesh {

class BlockMeshManager : public VelmoraKit::Common::MonoSingleton<BlockMeshManager> {
  public:
    using MeshList = std::vector<engine::MeshPtr>;

    // Copies every mesh of the block (AllBlockMeshes order) for every atlas cell.
    void Init(const BlockSystem::PuzzleBlock& originalBlock);
    // The same from a template: checks its parts (BlockTemplateError naming the first
    // missing one), builds one instance to read it, then destroys it.
    void Init(const engine::ComponentTemplate<BlockSystem::PuzzleBlock>& blockTemplate);

    // Entry i: the copies for atlas cell i (row LevelOf(i), column ColourOf(i)).
    const std::vector<MeshList>& BlockMeshes() const { return _blockMeshes; }

    // Gives holder i the copy i of entry `biome`. A biome without an entry changes nothing.
    void SetMesh(int biome, std::span<engine::MeshFilter* const> filters) const;

    // Copies of the holders' meshes shifted onto cell (x, y), named "BlockMesh_y_x_Inst";
    // holders that are missing or hold no mesh are skipped.
    static MeshList CloneMeshAndSetUV(int x, int y, std::span<engine::MeshFilter* const> meshes);
    // Shifts the meshes in place and appends "y_x_Inst" to their names.
    static void SetMeshUV(int x, int y, std::span<const engine::MeshPtr> meshes);

  private:
    std::vector<MeshList> _blockMeshes;
};

}  // namespace Scripts::Mesh
