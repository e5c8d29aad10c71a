#pragma once
// One pool per template, found by the template's name; a per-scene manager, so pools
// and their idle instances belong to the scene and go with it. Instances remember the
// pool they came from, so RePool needs only the instance.
//
// Handing back an instance the manager never rented, or one rented from a pool of
// another type, is a programmer's error (DEEPDROP_ASSERT): release builds leave such an
// instance deactivated where it is.

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/SmallBlocks.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/World.h"
#include "engine/tasks/Coroutines.h"
#include "game/kit/MonoSingleton.h"
#include "game/kit/SceneObjectPool.h"

namespace VelmoraKit::Common {

class PoolManager : public MonoSingleton<PoolManager> {
  public:
    // Rents from the scene's manager; nullptr when there is no pool (and isAutoNew is
    // false). A name that belongs to a pool of another type is a programmer's error.
    template <class T>
    static T* Rent(const PoolTemplate<T>& templ, bool isAutoNew = true) {
        PoolManager* manager = Instance();
        return manager ? manager->RentInstance<T>(templ, isAutoNew) : nullptr;
    }
    // Hands an instance back to the scene's manager.
    template <class T>
    static void RePool(T* instance) {
        if (PoolManager* manager = Instance())
            manager->RePoolInstance<T>(instance);
    }

    template <class T>
    T* RentInstance(const PoolTemplate<T>& templ, bool autoNew) {
        SceneObjectPool<T>* pool = GetPool<T>(templ, autoNew);
        if (!pool)
            return nullptr;
        T& instance = pool->Rent();
        if (!_poolDictionary.contains(instance.InstanceId())) {
            RecordInstance(instance.InstanceId(), pool->TemplateName());
            // A new instance: its return will put it under the pool's holder, so the
            // holder makes room now, while the pool grows anyway.
            const InstanceRecord* record = RecordOf(instance.InstanceId());
            if (engine::GameObject* parent =
                    record && record->parent ? record->parent->Get() : nullptr)
                parent->transform().ReserveChildren(
                    static_cast<std::size_t>(pool->ActiveCount() + pool->InactiveCount()));
        }
        return &instance;
    }

    template <class T>
    void RePoolInstance(T* instance);

    template <class T>
    SceneObjectPool<T>* GetPool(const PoolTemplate<T>& templ, bool createIfMissing);

    template <class T>
    PoolStatus GetStatus(const PoolTemplate<T>& templ) const {
        auto it = _pools.find(PoolTemplateOf<T>::Name(templ));
        if (it == _pools.end())
            return {};
        return {it->second->ActiveCount(), it->second->InactiveCount()};
    }
    template <class T>
    engine::Observable<PoolStatus> ObserveStatus(const PoolTemplate<T>& templ) {
        auto* pool = GetPool<T>(templ, true);
        return pool ? pool->StatusStream() : engine::Observable<PoolStatus>();
    }
    template <class T>
    engine::Observable<T*> OnRent(const PoolTemplate<T>& templ) {
        auto* pool = GetPool<T>(templ, true);
        return pool ? pool->OnRent() : engine::Observable<T*>();
    }
    template <class T>
    engine::Observable<T*> OnReturn(const PoolTemplate<T>& templ) {
        auto* pool = GetPool<T>(templ, true);
        return pool ? pool->OnReturn() : engine::Observable<T*>();
    }
    // With a link object, the subscription ends when that object is destroyed.
    template <class T>
    engine::Disposable AddStatusCallback(const PoolTemplate<T>& templ,
                                         std::function<void(const PoolStatus&)> callback,
                                         const engine::Object* linkObject = nullptr);

    // Tops the pool's idle stack up to `count` instances, one new instance per frame so
    // that a big preload does not stall a frame. Creates the pool when missing.
    template <class T>
    engine::Task<void> PreloadAsync(PoolTemplate<T> templ, int count);

    // The holder node of a pool, by template name (nullptr when there is none).
    engine::GameObject* PoolParent(const std::string& templateName) const;

  private:
    // Where an instance goes back to, found once at its first rent: handing it back costs
    // one look-up, not three by name.
    struct InstanceRecord {
        const std::string* templateName = nullptr;  // a key of _pools
        IPoolStatus* pool = nullptr;
        const engine::Ref<engine::GameObject>* parent = nullptr;  // a value of _poolParents
    };

    engine::GameObject& CreatePoolParent(const std::string& templateName);
    void RecordInstance(std::int64_t instanceId, const std::string& templateName);
    const InstanceRecord* RecordOf(std::int64_t instanceId) const;

    std::map<std::string, std::unique_ptr<IPoolStatus>> _pools;
    std::map<std::string, engine::Ref<engine::GameObject>> _poolParents;
    std::unordered_map<std::int64_t, InstanceRecord, std::hash<std::int64_t>,
                       std::equal_to<std::int64_t>,
                       engine::SmallBlockAllocator<std::pair<const std::int64_t, InstanceRecord>>>
        _poolDictionary;
};

// --- templates ---

namespace detail {
inline engine::GameObject& ObjectOf(engine::GameObject& go) {
    return go;
}
inline engine::GameObject& ObjectOf(engine::Component& c) {
    return c.gameObject();
}
}  // namespace detail

template <class T>
SceneObjectPool<T>* PoolManager::GetPool(const PoolTemplate<T>& templ, bool createIfMissing) {
    const std::string& name = PoolTemplateOf<T>::Name(templ);
    if (auto it = _pools.find(name); it != _pools.end()) {
        auto* pool = dynamic_cast<SceneObjectPool<T>*>(it->second.get());
        DEEPDROP_ASSERT(pool != nullptr,
                        "PoolManager: the pool \"" + name + "\" holds another type than asked for");
        return pool;
    }
    if (!createIfMissing)
        return nullptr;
    CreatePoolParent(name);
    auto pool = std::make_unique<SceneObjectPool<T>>(templ, 0);
    SceneObjectPool<T>* raw = pool.get();
    _pools.emplace(name, std::move(pool));
    return raw;
}

template <class T>
void PoolManager::RePoolInstance(T* instance) {
    if (!instance || !instance->IsAlive())
        return;
    engine::GameObject& object = detail::ObjectOf(*instance);
    object.SetActive(false);
    const InstanceRecord* record = RecordOf(instance->InstanceId());
    if (!DEEPDROP_ASSERT(record != nullptr, "PoolManager::RePool: \"" + object.Name() +
                                                "\" was never rented from this scene's pools"))
        return;
    IPoolStatus* found = record->pool;
    auto* pool = found && typeid(*found) == typeid(SceneObjectPool<T>)
                     ? static_cast<SceneObjectPool<T>*>(found)
                     : nullptr;
    if (!DEEPDROP_ASSERT(pool != nullptr, "PoolManager::RePool: \"" + object.Name() +
                                              "\" came from the pool \"" +
                                              (record->templateName ? *record->templateName : "") +
                                              "\", which holds another type"))
        return;
    if (engine::GameObject* parent = record->parent ? record->parent->Get() : nullptr)
        object.transform().SetParent(&parent->transform());
    pool->Return(*instance);
}

template <class T>
engine::Disposable PoolManager::AddStatusCallback(const PoolTemplate<T>& templ,
                                                  std::function<void(const PoolStatus&)> callback,
                                                  const engine::Object* linkObject) {
    engine::Disposable subscription = ObserveStatus<T>(templ).Subscribe(std::move(callback));
    if (!linkObject)
        return subscription;
    // Bound to the object's lifetime; the returned handle does nothing more.
    std::move(subscription).AddTo(*linkObject);
    return {};
}

template <class T>
engine::Task<void> PoolManager::PreloadAsync(PoolTemplate<T> templ, int count) {
    SceneObjectPool<T>* pool = GetPool<T>(templ, true);
    if (!pool)
        co_return;
    engine::CancellationToken token = GetCancellationTokenOnDestroy();
    while (pool->InactiveCount() < count) {
        pool->AddIdle(1);
        if (pool->InactiveCount() < count)
            co_await engine::NextFrame(token);
    }
}

}  // namespace VelmoraKit::Common
