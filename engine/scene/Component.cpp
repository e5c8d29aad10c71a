/*
 * Takes component memory from the pool and answers for transform, name and activity through
 * owner_. That pointer is null until GameObject::Attach sets it, so a component's constructor
 * can't use them.
 */
#include "engine/scene/Component.h"

#include "engine/scene/ComponentPool.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Component::Component() = default;

void* Component::operator new(std::size_t size) {
    return detail::AllocateComponent(size);
}

void Component::operator delete(void* block, std::size_t size) noexcept {
    detail::FreeComponent(block, size);
}

Transform& Component::transform() const {
    return owner_->transform();
}

const std::string& Component::Name() const {
    return owner_->Name();
}

void Component::SetName(std::string name) {
    owner_->SetName(std::move(name));
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Stored before the World is told, so its handler sees the new state.
    enabled_ = enabled;
    World::OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_->ActiveInHierarchy();
}

}  // namespace engine
