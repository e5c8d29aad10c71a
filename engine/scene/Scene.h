#pragma once
// A loaded scene: the objects it owns. The World keeps the active scene and a scene
// for the objects that survive loads.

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
    std::vector<GameObject*> RootObjects() const;
    std::size_t ObjectCount() const;

  private:
    friend class World;
    std::string name_;
    int buildIndex_;
    // Creation order; slots of destroyed objects are null until the end of the frame.
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
