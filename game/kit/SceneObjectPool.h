#pragma once
// A pool of clones of one template. Renting pops the most recently returned instance
// (or clones a new one); returning pushes it back. Instances are never destroyed here:
// idle ones stay in the scene, deactivated, until their renter places them again.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/rx/Subject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/kit/IPoolStatus.h"

namespace VelmoraKit::Common {

// What a pool of T clones: a plain template for scene objects, a component template
// for components (cloning a component clones its whole object).
template <class T>
struct PoolTemplateOf {
    using Type = engine::ComponentTemplate<T>;
    static const std::string& Name(const Type& t) { return t.Name(); }
    static T& Clone(const Type& t) { return t.Instantiate(); }
};
template <>
struct PoolTemplateOf<engine::GameObject> {
    using Type = engine::Template;
    static const std::string& Name(const Type& t) { return t.Name(); }
    static engine::GameObject& Clone(const Type& t) { return t.Instantiate(); }
};
template <class T>
using PoolTemplate = typename PoolTemplateOf<T>::Type;

template <class T>
class SceneObjectPool final : public IPoolStatus {
  public:
    SceneObjectPool(PoolTemplate<T> templ, int preload) : _template(std::move(templ)) {
        for (int i = 0; i < preload; ++i)
            _inactiveStack.emplace_back(&CreateInstance());
        PublishStatus();
    }
    ~SceneObjectPool() override { Clear(); }

    const std::string& TemplateName() const { return PoolTemplateOf<T>::Name(_template); }

    T& Rent() {
        T* instance = PopIdle();
        if (!instance) {
            instance = &CreateInstance();
            // Every instance comes back: room for it in the idle stack now, while the
            // pool grows anyway, rather than at its return in the middle of play.
            const std::size_t total = _activeList.size() + _inactiveStack.size() + 1;
            if (_inactiveStack.capacity() < total)
                _inactiveStack.reserve(std::max(total, 2 * _inactiveStack.capacity()));
        }
        _activeList.emplace_back(instance);
        _rentStream.OnNext(instance);
        PublishStatus();
        return *instance;
    }

    // Only an instance rented from this pool and not yet returned goes back.
    void Return(T& instance) {
        // By instance id: a live instance is found without asking every handle whether
        // its object still lives.
        const std::int64_t id = instance.InstanceId();
        auto it = std::find_if(_activeList.begin(), _activeList.end(),
                               [id](const engine::Ref<T>& r) { return r.InstanceId() == id; });
        if (it == _activeList.end())
            return;
        _activeList.erase(it);
        _inactiveStack.emplace_back(&instance);
        _returnStream.OnNext(&instance);
        PublishStatus();
    }

    // Adds idle instances (for preloading).
    void AddIdle(int count) {
        for (int i = 0; i < count; ++i)
            _inactiveStack.emplace_back(&CreateInstance());
        PublishStatus();
    }

    void Clear() {
        _activeList.clear();
        _inactiveStack.clear();
        _rentStream.OnCompleted();
        _returnStream.OnCompleted();
        _current->closed = true;
        _status.OnCompleted();
    }

    engine::Observable<T*> OnRent() const { return _rentStream.AsObservable(); }
    engine::Observable<T*> OnReturn() const { return _returnStream.AsObservable(); }
    engine::Observable<PoolStatus> StatusStream() const override {
        // Holds the counts by shared state, not by `this`, so that a stream kept past
        // the pool's end is still safe to subscribe to.
        return engine::Observable<PoolStatus>([current = _current, stream = _status.AsObservable()](
                                                  engine::Observer<PoolStatus> observer) {
            if (!current->closed && observer.onNext)
                observer.onNext(current->value);
            return stream.Subscribe(std::move(observer));
        });
    }
    int ActiveCount() const override { return static_cast<int>(_activeList.size()); }
    int InactiveCount() const override { return static_cast<int>(_inactiveStack.size()); }
    PoolStatus Status() const { return {ActiveCount(), InactiveCount()}; }

  private:
    T& CreateInstance() { return PoolTemplateOf<T>::Clone(_template); }

    // Skips idle instances that something else destroyed behind the pool's back.
    T* PopIdle() {
        while (!_inactiveStack.empty()) {
            T* candidate = _inactiveStack.back().Get();
            _inactiveStack.pop_back();
            if (candidate)
                return candidate;
        }
        return nullptr;
    }

    void PublishStatus() {
        _current->value = Status();
        _status.OnNext(_current->value);
    }

    struct StatusState {
        PoolStatus value;
        bool closed = false;
    };

    PoolTemplate<T> _template;
    std::vector<engine::Ref<T>> _activeList;
    std::vector<engine::Ref<T>> _inactiveStack;
    engine::Subject<T*> _rentStream;
    engine::Subject<T*> _returnStream;
    engine::Subject<PoolStatus> _status;
    std::shared_ptr<StatusState> _current = std::make_shared<StatusState>();
};

}  // namespace VelmoraKit::Common
