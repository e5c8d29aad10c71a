/*
 * Checks the parts of a block in a fixed order and throws at the first that fails.
 * CheckBlockTemplate makes a sample, passes it to CheckBlockParts and destroys it whether the
 * check passes or throws. The pivot has to be tested before the pickup offset and the model, since
 * both are then compared with its transform. Each failed check reports through Missing, which puts
 * the template's name at the front of the message.
 */
#include "game/block_field/BlockParts.h"

#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/block_field/BlockLayer.h"
#include "game/block_field/BlockTakeDamage.h"
#include "game/block_field/PuzzleBlock.h"

namespace Scripts::BlockSystem {

namespace {

// Never returning is what lets the callers use a part straight after testing it, with no else
// branch.
[[noreturn]] void Missing(std::string_view templateName, std::string_view part) {
    throw BlockTemplateError("block template \"" + std::string(templateName) +
                             "\": " + std::string(part));
}

// Colliders on other layers are passed over, and the first one on the block layer decides the
// result: it either throws or ends the check, so further ones are not looked at.
void CheckCollider(PuzzleBlock& block, std::string_view name) {
    const int layer = EnsureBlockLayer();
    for (engine::Collider* collider :
         block.gameObject().GetComponentsInChildren<engine::Collider>(true)) {
        if (collider->gameObject().Layer() != layer)
            continue;
        const auto* link = collider->gameObject().GetComponent<BlockTakeDamage>();
        if (!link)
            Missing(name, "its collider on the \"Block\" layer has no BlockTakeDamage");
        if (link->Block() != &block)
            Missing(name, "its BlockTakeDamage does not name the block");
        return;
    }
    Missing(name, "missing a collider on the \"Block\" layer");
}

void CheckQuarter(const PuzzleBlock::MeshList& quarter, std::string_view name,
                  std::string_view which) {
    if (quarter.size() < 2)
        Missing(name,
                "quarter piece " + std::string(which) + " needs an edged and a joined variant");
    // This covers every variant in the list, including those beyond the required two.
    for (const auto& holder : quarter)
        if (!holder || !holder->SharedMesh())
            Missing(name, "quarter piece " + std::string(which) + " has a variant without a mesh");
}

}  // namespace

void CheckBlockParts(PuzzleBlock& block, std::string_view name) {
    CheckCollider(block, name);
    if (!block.pivot)
        Missing(name, "missing its pivot");
    if (!block.pickupOffset)
        Missing(name, "missing its pickup offset");
    if (!block.pickupOffset->transform().IsChildOf(block.pivot->transform()))
        Missing(name, "its pickup offset is not inside the pivot");
    if (!block.blockModel)
        Missing(name, "missing its block model");
    if (!block.blockModel->transform().IsChildOf(block.pivot->transform()))
        Missing(name, "its block model is not inside the pivot");
    if (!block.flashObject)
        Missing(name, "missing its flash object");
    CheckQuarter(block._luMesh, name, "left-up");
    CheckQuarter(block._ruMesh, name, "right-up");
    CheckQuarter(block._ldMesh, name, "left-down");
    CheckQuarter(block._rdMesh, name, "right-down");
}

void CheckBlockTemplate(const engine::ComponentTemplate<PuzzleBlock>& blockTemplate) {
    PuzzleBlock& sample = blockTemplate.Instantiate();
    engine::GameObject& root = sample.gameObject();
    try {
        CheckBlockParts(sample, blockTemplate.Name());
    } catch (...) {
        // The sample must go before the exception travels on, or a failed check would leave it in
        // the scene. The bare throw keeps the original exception and its type.
        engine::World::DestroyImmediate(&root);
        throw;
    }
    engine::World::DestroyImmediate(&root);
}

}  // namespace Scripts::BlockSystem
