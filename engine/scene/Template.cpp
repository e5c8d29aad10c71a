/*
 * Builds object trees from named builders and keeps shared templates in a process-wide map.
 * Instantiate creates the root, lets the builder fill it in while awakening is suspended, and on
 * an exception destroys the root before passing the exception on.
 */
#include "engine/scene/Template.h"

#include <map>
#include <stdexcept>

#include "engine/scene/World.h"

namespace engine {

Template::Template(std::string name, Builder builder, bool activeOnInstantiate)
    : name_(std::move(name)),
      builder_(std::move(builder)),
      activeOnInstantiate_(activeOnInstantiate) {}

GameObject& Template::Instantiate(Transform* parent) const {
    World::SuspendAwakening();
    GameObject* root = nullptr;
    try {
        root = &GameObject::Create(name_, parent);
        root->SetActive(activeOnInstantiate_);
        if (builder_)
            builder_(*root);
        // Set again because the builder may have renamed the root.
        root->SetName(name_);
    } catch (...) {
        // Still null when Create itself threw. Otherwise the half-built tree is destroyed before
        // awakening resumes.
        if (root)
            World::DestroyImmediate(root);
        World::ResumeAwakening();
        throw;
    }
    World::ResumeAwakening();
    return *root;
}

namespace {
std::map<std::string, std::shared_ptr<const Template>>& Registry() {
    static std::map<std::string, std::shared_ptr<const Template>> registry;
    return registry;
}
}  // namespace

void TemplateRegistry::Register(std::shared_ptr<const Template> templ) {
    // The key is read before the assignment empties templ; a name already present gets the new
    // template.
    Registry()[templ->Name()] = std::move(templ);
}

const Template& TemplateRegistry::Get(const std::string& name) {
    auto it = Registry().find(name);
    if (it == Registry().end())
        throw std::out_of_range("Unknown template \"" + name + "\"");
    return *it->second;
}

bool TemplateRegistry::Has(const std::string& name) {
    return Registry().count(name) > 0;
}

void TemplateRegistry::Clear() {
    Registry().clear();
}

}  // namespace engine
