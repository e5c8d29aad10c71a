/*
 * Spins an object by adding small turns to its local rotation, after an optional random start.
 */
#include "game/ui/Rotate.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace Scripts::UI {

void RotateSelf(engine::Transform& t, engine::Vec3 degrees) {
    // Multiplied on the right, the turn is about the object's own axes; on the left it would
    // follow the parent's.
    t.SetLocalRotation(t.LocalRotation() * engine::Quaternion::Euler(degrees));
}

void Rotate::Start() {
    if (!initialRandom)
        return;
    initial = static_cast<float>(engine::Random::Range(0, 360));
    RotateSelf(transform(), {0, initial, 0});
}

void Rotate::LateUpdate() {
    const float rate =
        speed +
        sinWave * static_cast<float>(std::sin(engine::Time::TimeSinceStart() + initialSinWave));
    RotateSelf(transform(), axis * (engine::Time::DeltaTime() * rate));
}

}  // namespace Scripts::UI
