#pragma once
// Holds the scene's shared resources for others to reach: the block template, the block
// meshes and the particle effect template. No behaviour of its own.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace VelmoraKit::Common {

class ResourcesGenerator : public engine::Component {
  public:
    std::shared_ptr<const engine::Template> blockTemplate;
    std::vector<std::string> meshes;  // mesh asset names; empty by default
    std::shared_ptr<const engine::Template> particleEffectTemplate;
};

}  // namespace VelmoraKit::Common
