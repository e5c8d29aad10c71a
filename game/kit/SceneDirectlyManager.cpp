/*
 * Moves objects under named holders and back, working from a record made at each object's first
 * move. SetParent writes that record, and the two reset methods feed it to Restore. Records are
 * not erased by a reset, so an object can go back and forth repeatedly and still return to its
 * first parent.
 */
#include "game/kit/SceneDirectlyManager.h"

void SceneDirectlyManager::SetParent(std::string_view key, engine::Transform& obj) {
    engine::GameObject& object = obj.gameObject();
    // This must come before the move below, after which Parent() would give the holder.
    if (!_defaultParentDictionary.contains(object.InstanceId())) {
        engine::Transform* parent = obj.Parent();
        _defaultParentDictionary.emplace(
            object.InstanceId(),
            DefaultParent{&object, parent ? &parent->gameObject() : nullptr, parent != nullptr});
        // An object first seen at the scene's root is not indexed here, so only AllResetsParent
        // brings it back.
        if (parent)
            _childrenOfParent[parent->gameObject().InstanceId()].push_back(object.InstanceId());
    }
    engine::GameObject& holder = HolderFor(key);
    if (obj.Parent() != &holder.transform())
        obj.SetParent(&holder.transform(), true);
}

void SceneDirectlyManager::ResetsParent(engine::Transform& defaultParent) {
    auto children = _childrenOfParent.find(defaultParent.gameObject().InstanceId());
    if (children == _childrenOfParent.end())
        return;
    for (std::int64_t child : children->second)
        if (auto it = _defaultParentDictionary.find(child); it != _defaultParentDictionary.end())
            Restore(it->second);
}

void SceneDirectlyManager::AllResetsParent() {
    for (const auto& [id, entry] : _defaultParentDictionary)
        Restore(entry);
}

void SceneDirectlyManager::ReserveHolder(std::string_view key, std::size_t children) {
    HolderFor(key).transform().ReserveChildren(children);
}

engine::GameObject* SceneDirectlyManager::Holder(std::string_view key) const {
    auto it = _parents.find(key);
    return it == _parents.end() ? nullptr : it->second.Get();
}

engine::GameObject& SceneDirectlyManager::HolderFor(std::string_view key) {
    auto it = _parents.find(key);
    if (it != _parents.end()) {
        if (engine::GameObject* alive = it->second.Get())
            return *alive;
    }
    engine::GameObject& holder = engine::GameObject::Create(std::string(key), &transform());
    // A key whose holder is gone keeps its map entry and gets the new handle; emplace would leave
    // the old one in place.
    if (it != _parents.end())
        it->second = &holder;
    else
        _parents.emplace(std::string(key), &holder);
    return holder;
}

void SceneDirectlyManager::Restore(const DefaultParent& entry) {
    engine::GameObject* object = entry.object.Get();
    if (!object)
        return;
    engine::GameObject* parent = entry.parent.Get();
    // A null target puts the object at the scene's root.
    engine::Transform* target = parent ? &parent->transform() : nullptr;
    if (object->transform().Parent() != target)
        object->transform().SetParent(target, true);
}
