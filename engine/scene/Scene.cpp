/*
 * Answers queries over a scene's object list, passing over emptied slots and objects that are dead
 * but still held, so ObjectCount may be smaller than the list.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace engine {

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& go : objects_)
        if (go && go->IsAlive() && !go->transform().Parent())
            roots.push_back(go.get());
    return roots;
}

std::size_t Scene::ObjectCount() const {
    std::size_t n = 0;
    for (const auto& go : objects_)
        n += go && go->IsAlive();
    return n;
}

}  // namespace engine
