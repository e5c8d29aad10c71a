#pragma once
// Building UI trees in code, the way the scenes do:
//
//   RectTransform& root = CreateCanvas("HUD");              // overlay, scaled from 720 x 1280
//   RectTransform& bar = CreateUiElement("TopBar", root);
//   bar.SetAnchors({0, 1}, {1, 1});
//   bar.SetPivot({0.5f, 1});
//   bar.SetSizeDelta({0, 120});                              // full width, 120 units high
//   bar.gameObject().AddComponent<UiImage>().SetColor({0, 0, 0, 0.5f});

#include <string>

#include "engine/ui/RectTransform.h"

namespace engine {

class Transform;

// A new active object with a RectTransform, under parent's object (none: the scene root).
RectTransform& CreateUiElement(std::string name, Transform* parent = nullptr);
inline RectTransform& CreateUiElement(std::string name, RectTransform& parent) {
    return CreateUiElement(std::move(name), &parent.transform());
}

// A new root overlay canvas with a CanvasScaler fitting the 720 x 1280 portrait layout to
// the screen's width.
RectTransform& CreateCanvas(std::string name);

}  // namespace engine
