#include "game/stage/Ceiling.h"

#include "game/stage/LevelDesigner.h"

namespace Scripts::LevelSystem {

namespace {
int IsActiveParameter() {
    static const int id = engine::AnimatorHash("IsActive");
    return id;
}
}  // namespace

void Ceiling::SetIsActive(bool active) {
    _isActive = active;
    if (engine::Animator* a = animator.Get())
        a->SetBool(IsActiveParameter(), active);
}

void Ceiling::SetSpeedFromLayer(int layer) {
    _fallSpeedRate = LevelDesigner::Instance().CeilingAccelRate() * static_cast<float>(layer) + 1;
}

}  // namespace Scripts::LevelSystem
