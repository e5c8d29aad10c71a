/*
 * Turns a UI element about z, a little each frame or in whole ticks.
 */
#include "game/ui/RotateUI.h"

#include "engine/scene/GameObject.h"
#include "game/ui/Rotate.h"

namespace Scripts::UI {

void RotateUI::Start() {
    _rect = gameObject().GetComponent<engine::RectTransform>();
}

void RotateUI::Update() {
    engine::RectTransform* rect = _rect.Get();
    if (!rect)
        return;
    if (!_step) {
        RotateSelf(rect->transform(), {0, 0, _speed});
        return;
    }
    totalAngle += _speed;
    const bool due = _speed >= 0 ? totalAngle >= _angle : totalAngle <= _angle;
    if (!due)
        return;
    RotateSelf(rect->transform(), {0, 0, _cCW ? _angle : -_angle});
    // The overshoot is dropped: at speed 4 and angle 15 the tick comes at 16, on the fourth frame.
    totalAngle = 0;
}

}  // namespace Scripts::UI
