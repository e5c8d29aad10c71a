/*
 * Keeps the bookkeeping behind the header's templates: a holder node per pool name and a return
 * record per instance. GetPool makes the holder before the pool, RentInstance records an instance
 * at its first rent, and RePoolInstance reads that record.
 */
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

// The record points into both maps. std::map entries stay put as others are added, but erasing one
// would leave its records dangling.
void PoolManager::RecordInstance(std::int64_t instanceId, const std::string& templateName) {
    InstanceRecord record;
    if (auto pool = _pools.find(templateName); pool != _pools.end()) {
        record.templateName = &pool->first;
        record.pool = pool->second.get();
    }
    if (auto parent = _poolParents.find(templateName); parent != _poolParents.end())
        record.parent = &parent->second;
    // emplace keeps a record already held for this id.
    _poolDictionary.emplace(instanceId, record);
}

const PoolManager::InstanceRecord* PoolManager::RecordOf(std::int64_t instanceId) const {
    auto it = _poolDictionary.find(instanceId);
    return it == _poolDictionary.end() ? nullptr : &it->second;
}

}  // namespace VelmoraKit::Common
