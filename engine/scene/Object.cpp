#include "engine/scene/Object.h"

namespace engine {

namespace {
std::int64_t g_nextInstanceId = 1;
}

Object::Object(std::string name)
    : name_(std::move(name)),
      instanceId_(g_nextInstanceId++),
      life_(std::make_shared<detail::LifeFlag>()) {}

Object::~Object() {
    MarkDestroyed();
}

void Object::MarkDestroyed() {
    if (!life_->alive)
        return;
    destroySource_.Cancel();
    life_->alive = false;
}

}  // namespace engine
