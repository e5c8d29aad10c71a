/*
 * Builds the splash screen's objects and the component that runs the boot. The camera and event
 * system come first, then the canvas with its background and two labels, and last the Startup
 * object, which gets the step label to write its progress into and the consent component that sits
 * beside it.
 */
#include "game/scenes/BootScene.h"

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ads/GDPR.h"
#include "game/game_flow/Startup.h"
#include "game/scenes/AdsUi.h"

namespace Scenes {

namespace {

// The anchors span the parent's width at half its height, so a width delta of 0 means full width
// and `y` counts from the middle. The box is twice the font size high: 192 for the title's 96.
engine::UiText& AddLabel(engine::RectTransform& parent, const char* name, float y, float size) {
    engine::RectTransform& rect = engine::CreateUiElement(name, parent);
    rect.SetAnchors({0, 0.5f}, {1, 0.5f});
    rect.SetSizeDelta({0, size * 2});
    rect.SetAnchoredPosition({0, y});
    engine::UiText& text = rect.gameObject().AddComponent<engine::UiText>();
    engine::TextStyle style;
    style.size = size;
    text.SetStyle(style);
    return text;
}

}  // namespace

void BuildBootScene() {
    engine::GameObject& camera = engine::GameObject::Create("Main Camera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>();
    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();

    engine::RectTransform& canvas = engine::CreateCanvas("SplashCanvas");
    engine::RectTransform& back = engine::CreateUiElement("Background", canvas);
    // Anchors on opposite corners with no size delta make the background follow the canvas at any
    // screen size.
    back.SetAnchors({0, 0}, {1, 1});
    back.SetSizeDelta({0, 0});
    back.gameObject().AddComponent<engine::UiImage>().SetColor({0.08f, 0.09f, 0.14f, 1});
    AddLabel(canvas, "Title", 120, 96).SetText("DEEPDROP");
    engine::UiText& step = AddLabel(canvas, "InitMessage", -200, 32);

    engine::GameObject& boot = engine::GameObject::Create("Startup");
    auto& startup = boot.AddComponent<Main::Scripts::System::Startup>();
    startup.initMessage = &step;
    startup.gdpr = &boot.AddComponent<Ads::GDPR>();
    // Made once, here: it stays for the whole run.
    BuildInterstitialTimer();
}

}  // namespace Scenes
