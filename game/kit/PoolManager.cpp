#include "game/kit/PoolManager.h"

namespace VelmoraKit::Common {

engine::GameObject& PoolManager::CreatePoolParent(const std::string& templateName) {
    engine::GameObject& holder = engine::GameObject::Create("Pool_" + templateName, &transform());
    _poolParents[templateName] = &holder;
    return holder;
}

engine::GameObject* PoolManager::PoolParent(const std::string& templateName) const {
    auto it = _poolParents.find(templateName);
    return it == _poolParents.end() ? nullptr : it->second.Get();
}

const std::string* PoolManager::TemplateNameOf(std::int64_t instanceId) const {
    auto it = _poolDictionary.find(instanceId);
    return it == _poolDictionary.end() ? nullptr : &it->second;
}

}  // namespace VelmoraKit::Common
