#pragma once
// The parts a block template must carry, checked when a scene is built so that a broken
// template fails there with the part's name instead of misbehaving later: the collider
// on the "Block" layer with its BlockTakeDamage pointing at the block, the pivot with the
// pickup offset and the model inside it, the flash object, and four quarter pieces each
// with an edged and a joined variant holding a mesh. The hit-point text is optional.

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/scene/Template.h"

namespace Scripts::BlockSystem {

class PuzzleBlock;

class BlockTemplateError : public std::runtime_error {
  public:
    explicit BlockTemplateError(const std::string& message) : std::runtime_error(message) {}
};

// Throws BlockTemplateError naming the template and the first missing part.
void CheckBlockParts(PuzzleBlock& block, std::string_view templateName);
// Builds one instance of the template, checks it and destroys it again.
void CheckBlockTemplate(const engine::ComponentTemplate<PuzzleBlock>& blockTemplate);

}  // namespace Scripts::BlockSystem
