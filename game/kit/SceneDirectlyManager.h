#pragma once
// Keeps the game scene's dynamic objects tidy: moves them under named holder objects
// ("Blocks", "BlockModels", "GoalFlag", "Stars", "Coins") and can put them back under
// the parents they had before the first move. A per-scene manager; holders live and die
// with the scene.
//
// Objects are remembered by instance id; one that is destroyed is simply skipped when
// parents are restored. Moving or restoring keeps the world pose. Once an object and a
// holder are known, moving it again allocates nothing.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/SmallBlocks.h"
#include "engine/scene/GameObject.h"
#include "game/kit/MonoSingleton.h"

class SceneDirectlyManager : public VelmoraKit::Common::MonoSingleton<SceneDirectlyManager> {
  public:
    // Puts `obj` under the holder named `key` (made under the manager's object on first
    // use, or again if it was destroyed). The first move of an object remembers its
    // parent then.
    void SetParent(std::string_view key, engine::Transform& obj);
    // Brings every recorded object whose first parent is `defaultParent` back under it:
    // a block leaving the field takes its model back before it is pooled.
    void ResetsParent(engine::Transform& defaultParent);
    // ResetsParent for every object ever moved that still exists.
    void AllResetsParent();

    // Makes the holder of `key` now, with room for `children`: a field that knows how
    // many blocks its window holds moves them in during play without growing its list.
    void ReserveHolder(std::string_view key, std::size_t children);

    // The holder of `key`, or nullptr when none was made (or it is gone).
    engine::GameObject* Holder(std::string_view key) const;

  private:
    struct DefaultParent {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::GameObject> parent;  // empty: the scene's root
        bool hadParent = false;
    };

    engine::GameObject& HolderFor(std::string_view key);
    static void Restore(const DefaultParent& entry);

    // Nodes from the small blocks: a pooled object is first placed in the middle of play.
    std::unordered_map<std::int64_t, DefaultParent, std::hash<std::int64_t>,
                       std::equal_to<std::int64_t>,
                       engine::SmallBlockAllocator<std::pair<const std::int64_t, DefaultParent>>>
        _defaultParentDictionary;
    // The recorded objects by the instance id of their first parent; small blocks too.
    using Children = std::vector<std::int64_t, engine::SmallBlockAllocator<std::int64_t>>;
    std::unordered_map<std::int64_t, Children, std::hash<std::int64_t>, std::equal_to<std::int64_t>,
                       engine::SmallBlockAllocator<std::pair<const std::int64_t, Children>>>
        _childrenOfParent;
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> _parents;
};
