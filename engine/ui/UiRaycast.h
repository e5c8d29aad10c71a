#pragma once
// Which UI element the pointer would hit at a screen point: the topmost graphic that is
// a raycast target, is not under a canvas group that lets touches through, is not cut
// away by a mask, and contains the point. Canvases are tried from the top sorting order
// down; inside a canvas, what is drawn last is on top.

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Graphic;

struct UiHit {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
    explicit operator bool() const { return object != nullptr; }
};

UiHit RaycastUi(Vec2 screenPoint);

}  // namespace engine
