#pragma once
// Templates: named factories that build an object tree, the way a prefab would. An
// instance is named exactly like its template, which is what pools key on.

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"

namespace engine {

class Template {
  public:
    using Builder = std::function<void(GameObject& root)>;

    // The builder fills in a fresh root; it runs with awakening suspended, so every
    // component of the tree exists before any Awake runs.
    Template(std::string name, Builder builder, bool activeOnInstantiate = true);

    const std::string& Name() const { return name_; }
    // A new tree at the builder's pose, under parent if given.
    GameObject& Instantiate(Transform* parent = nullptr) const;

  private:
    std::string name_;
    Builder builder_;
    bool activeOnInstantiate_;
};

// A template whose instances carry a component of type T at their root; instantiating
// yields that component.
template <class T>
class ComponentTemplate {
  public:
    explicit ComponentTemplate(std::shared_ptr<const Template> base) : base_(std::move(base)) {}
    ComponentTemplate(std::string name, Template::Builder builder, bool active = true)
        : base_(std::make_shared<Template>(std::move(name), std::move(builder), active)) {}

    const std::string& Name() const { return base_->Name(); }
    const Template& Base() const { return *base_; }
    T& Instantiate(Transform* parent = nullptr) const {
        GameObject& root = base_->Instantiate(parent);
        T* component = root.GetComponent<T>();
        if (!component)
            component = &root.AddComponent<T>();
        return *component;
    }

  private:
    std::shared_ptr<const Template> base_;
};

// Templates by name, for scenes that refer to them the way a scene file would.
class TemplateRegistry {
  public:
    static void Register(std::shared_ptr<const Template> templ);
    // Throws std::out_of_range naming the template when it is unknown.
    static const Template& Get(const std::string& name);
    static bool Has(const std::string& name);
    static void Clear();
};

}  // namespace engine
