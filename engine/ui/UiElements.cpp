/*
 * Builds UI objects in code; CreateCanvas starts from CreateUiElement, so the root already has its
 * RectTransform when Canvas and CanvasScaler are added.
 */
#include "engine/ui/UiElements.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

RectTransform& CreateUiElement(std::string name, Transform* parent) {
    return GameObject::Create(std::move(name), parent).AddComponent<RectTransform>();
}

RectTransform& CreateCanvas(std::string name) {
    RectTransform& root = CreateUiElement(std::move(name));
    root.gameObject().AddComponent<Canvas>();
    root.gameObject().AddComponent<CanvasScaler>();
    return root;
}

}  // namespace engine
