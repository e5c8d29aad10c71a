#pragma once
// The base of a component that keeps a tree of its own kind mirroring the scene
// hierarchy: each one's parent is the nearest ancestor object carrying a T (or, while
// ignoreHierarchy is set, a fixed parent), and each keeps the list of those whose parent
// it is. UITransition builds on it.
//
// The parent is worked out at creation, when ignoreHierarchy changes, when RecomputeParent
// is called, and when the element's object is seen to have moved in the hierarchy (each
// frame its LateUpdate runs it compares its chain of ancestors with the last one seen; a
// moved element recomputes itself and every T below it). A T created above existing ones adopts
// those whose nearest T it is, so the order in which a scene builder adds them does not matter. On
// destruction the element leaves its parent.
//
// Main thread only. T derives from Relatable<T>.

#include <algorithm>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace Scripts::UI {

template <class T>
class Relatable : public engine::Component {
  public:
    T* parent() const { return m_RuntimeParent.Get(); }
    // Those whose parent this is; destroyed entries are dropped as they are met.
    std::vector<T*> children() const {
        std::vector<T*> out;
        for (const auto& child : m_Children)
            if (T* c = child.Get())
                out.push_back(c);
        return out;
    }
    engine::Transform& cachedTransform() const { return transform(); }

    bool ignoreHierarchy() const { return m_IgnoreHierarchy; }
    void setIgnoreHierarchy(bool ignore) {
        m_IgnoreHierarchy = ignore;
        RecomputeParent();
    }
    // The parent kept while ignoreHierarchy is set.
    void SetPermanentParent(T* permanent) {
        m_PermanentParent = permanent;
        RecomputeParent();
    }

    virtual void RecomputeParent() {
        T* next = nullptr;
        if (m_IgnoreHierarchy) {
            next = m_PermanentParent.Get();
        } else {
            m_PermanentParent = nullptr;
            next = NearestAncestor();
        }
        SetParent(next);
    }

    void SetParent(T* newParent) {
        T* current = m_RuntimeParent.Get();
        if (newParent != current && newParent != Self()) {
            if (current)
                static_cast<Relatable*>(current)->RemoveChild(*Self());
            m_RuntimeParent = newParent;
        }
        if (T* p = m_RuntimeParent.Get())
            static_cast<Relatable*>(p)->AddChild(*Self());
    }

  protected:
    // Creation: the parent, then those below that are now ours.
    void Awake() override {
        RememberAncestors();
        RecomputeParent();
        AdoptDescendants();
    }
    void OnDestroy() override { SetParent(nullptr); }
    // Call from the derived LateUpdate: notices a move in the hierarchy, of this element or
    // of any object above it (a walk up the parents, comparing pointers only).
    void FollowHierarchy() {
        if (SameAncestors())
            return;
        RememberAncestors();
        RecomputeParent();
        AdoptDescendants();
    }

  private:
    T* Self() { return static_cast<T*>(this); }
    bool SameAncestors() const {
        std::size_t i = 0;
        for (const engine::Transform* t = transform().Parent(); t; t = t->Parent(), ++i)
            if (i >= _ancestors.size() || _ancestors[i] != t)
                return false;
        return i == _ancestors.size();
    }
    void RememberAncestors() {
        _ancestors.clear();
        for (const engine::Transform* t = transform().Parent(); t; t = t->Parent())
            _ancestors.push_back(t);
    }
    T* NearestAncestor() const {
        for (engine::Transform* t = transform().Parent(); t; t = t->Parent())
            if (T* found = t->gameObject().template GetComponent<T>())
                return found;
        return nullptr;
    }
    void AdoptDescendants() {
        for (T* below : gameObject().template GetComponentsInChildren<T>(true))
            if (below != Self())
                static_cast<Relatable*>(below)->RecomputeParent();
    }
    void RemoveChild(T& child) {
        std::erase_if(m_Children,
                      [&child](const engine::Ref<T>& c) { return !c || c.Get() == &child; });
    }
    void AddChild(T& child) {
        const bool known =
            std::any_of(m_Children.begin(), m_Children.end(),
                        [&child](const engine::Ref<T>& c) { return c.Get() == &child; });
        if (!known)
            m_Children.emplace_back(&child);
    }

    engine::Ref<T> m_RuntimeParent;
    engine::Ref<T> m_PermanentParent;
    std::vector<engine::Ref<T>> m_Children;
    bool m_IgnoreHierarchy = false;
    std::vector<const engine::Transform*> _ancestors;  // as last seen, nearest first
};

}  // namespace Scripts::UI
