#pragma once
// A loaded scene: the objects it owns. The World keeps the active scene and a scene
// for the objects that survive loads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    // Position in the scene registry; -1 for the survivors' scene and unregistered ones.
    int BuildIndex() const { return buildIndex_; }
    // Live objects without a parent, in creation order.
    std::vector<GameObject*> RootObjects() const;
    // Live objects.
    std::size_t ObjectCount() const;
    // Being torn down: what is made in it now dies with it.
    bool IsTearingDown() const { return tearingDown_; }

  private:
    friend class World;
    std::string name_;
    int buildIndex_;
    bool tearingDown_ = false;
    // Creation order. A slot whose object was destroyed or moved to another scene is
    // null until the World compacts the list at a safe point.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::uint32_t emptySlots_ = 0;
};

}  // namespace engine
