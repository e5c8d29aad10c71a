#pragma once
// A headless scene with an event system and helpers that build UI elements by their
// rectangle in canvas units, for the UI tests.

#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {

class UiFixture : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
    }

    // An element pinned by its centre to its parent's centre, offset by `at`.
    static RectTransform& Box(RectTransform& parent, const std::string& name, Vec2 at, Vec2 size) {
        RectTransform& rect = CreateUiElement(name, parent);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        return rect;
    }
    static UiImage& ImageBox(RectTransform& parent, const std::string& name, Vec2 at, Vec2 size) {
        return Box(parent, name, at, size).gameObject().AddComponent<UiImage>();
    }
    // A button with its image; `clicks` counts its clicks.
    Button& ButtonBox(RectTransform& parent, const std::string& name, Vec2 at, Vec2 size,
                      int& clicks) {
        UiImage& image = ImageBox(parent, name, at, size);
        Button& button = image.gameObject().AddComponent<Button>();
        subscriptions_.push_back(
            button.OnClickAsObservable().Subscribe([&clicks](const Unit&) { ++clicks; }));
        return button;
    }

    // A tap: down in one frame, up in the next.
    void Tap(Vec2 at) {
        Finger().Press(at);
        Step();
        Finger().Release();
        Step();
    }

  private:
    std::vector<Disposable> subscriptions_;
};

}  // namespace engine::testing
