/*
 * Builds a small scene for trying out StockTest and registers it by name with the scene registry.
 * The basics, camera and event system come first, then the canvas with its title and frame-rate
 * text. The stepper is created before the slots because the animator controller takes its trigger
 * names from it, and each slot's animator is then added to the stepper's list. A press of the
 * button calls AnimatorTrigger on the stepper, which acts on the slots through those animators.
 */
#include "game/scenes/StockTestScene.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/debug/DisplayFPS.h"
#include "game/debug/StockTest.h"
#include "game/scenes/SceneBasics.h"

namespace Scenes {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::CurveInterpolation;
using Main::Scripts::Debug::StockTest;

constexpr float kSlotSize = 140;
constexpr float kSlotGap = 40;
constexpr float kDimAlpha = 0.25f;

// Dim until "Get", then pops in and stays lit until "Reset".
engine::AnimatorController SlotController(const StockTest& stepper) {
    // The scale is keyed here as well as the alpha, so a reset that interrupts the pop brings the
    // slot back to scale 1 instead of leaving it enlarged.
    AnimationClip empty{"StockEmpty",
                        0.2f,
                        false,
                        {{"",
                          AnimatedProperty::Alpha,
                          CurveInterpolation::Linear,
                          {{0, kDimAlpha}, {0.2f, kDimAlpha}}},
                         {"", AnimatedProperty::ScaleX, CurveInterpolation::Linear, {{0, 1}}},
                         {"", AnimatedProperty::ScaleY, CurveInterpolation::Linear, {{0, 1}}}}};
    // The slot is fully lit at 0.1 s, swells to 1.25 at 0.12 s and is back to its normal size at
    // 0.25 s.
    AnimationClip stocked{"StockGet",
                          0.25f,
                          false,
                          {{"",
                            AnimatedProperty::Alpha,
                            CurveInterpolation::Linear,
                            {{0, kDimAlpha}, {0.1f, 1}, {0.25f, 1}}},
                           {"",
                            AnimatedProperty::ScaleX,
                            CurveInterpolation::Smooth,
                            {{0, 1}, {0.12f, 1.25f}, {0.25f, 1}}},
                           {"",
                            AnimatedProperty::ScaleY,
                            CurveInterpolation::Smooth,
                            {{0, 1}, {0.12f, 1.25f}, {0.25f, 1}}}}};
    engine::AnimatorController controller;
    controller.name = "StockSlot";
    // Parameters and transition conditions both read the stepper's fields, so a changed trigger
    // name there carries through to the controller.
    controller.parameters = {{stepper.getTrigger, engine::AnimatorParameterType::Trigger},
                             {stepper.releaseTrigger, engine::AnimatorParameterType::Trigger}};
    controller.states = {{"Empty", "StockEmpty"}, {"Stocked", "StockGet"}};
    engine::AnimatorTransition get;
    // Only the Empty state reacts to this trigger, so a slot that is already lit does not replay
    // its pop.
    get.from = "Empty";
    get.to = "Stocked";
    get.conditions = {{stepper.getTrigger}};
    engine::AnimatorTransition reset;
    reset.from = engine::kAnyState;
    reset.to = "Empty";
    reset.conditions = {{stepper.releaseTrigger}};
    controller.transitions = {get, reset};
    controller.clips = {empty, stocked};
    return controller;
}

engine::UiText& AddText(engine::RectTransform& parent, const char* name, engine::Vec2 at,
                        float size) {
    engine::RectTransform& rect = engine::CreateUiElement(name, parent);
    rect.SetSizeDelta({600, size * 1.6f});
    rect.SetAnchoredPosition(at);
    auto& text = rect.gameObject().AddComponent<engine::UiText>();
    engine::TextStyle style;
    style.size = size;
    text.SetStyle(style);
    // The button's label is made here too; with its raycast off, a press on the word reaches the
    // button's image underneath.
    text.SetRaycastTarget(false);
    return text;
}

void BuildStockTestScene() {
    AddSceneBasics();
    engine::GameObject& camera = engine::GameObject::Create("Main Camera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().SetBackgroundColor({0.08f, 0.09f, 0.14f, 1});
    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();

    engine::RectTransform& canvas = engine::CreateCanvas("StockCanvas");
    AddText(canvas, "Title", {0, 360}, 48).SetText("StockTest");
    auto& fps = engine::CreateUiElement("FrameRate", canvas).gameObject();
    auto& fpsText = AddText(canvas, "FrameRateText", {0, 560}, 28);
    auto& readout = fps.AddComponent<Main::Scripts::Debug::DisplayFPS>();
    readout.text = &fpsText;

    auto& stepper = engine::GameObject::Create("StockTest").AddComponent<StockTest>();
    const engine::AnimatorController controller = SlotController(stepper);
    for (int i = 0; i < kStockSlots; ++i) {
        engine::RectTransform& slot =
            engine::CreateUiElement("Stock" + std::to_string(i + 1), canvas);
        slot.SetSizeDelta({kSlotSize, kSlotSize});
        // Subtracting 1 centres a row of exactly three: with a step of 140 + 40 the slots stand at
        // x = -180, 0 and 180. Another slot count needs another middle index.
        slot.SetAnchoredPosition({(static_cast<float>(i) - 1) * (kSlotSize + kSlotGap), 120});
        auto& image = slot.gameObject().AddComponent<engine::UiImage>();
        // Same alpha as the empty clip, so the slot has its dim look from the start.
        image.SetColor({1.0f, 0.78f, 0.2f, kDimAlpha});
        image.SetRaycastTarget(false);
        auto& animator = slot.gameObject().AddComponent<engine::Animator>();
        animator.SetController(controller);
        // Filled from left to right, so the first element is the leftmost slot, "Stock1".
        stepper.Elements.push_back(&animator);
    }

    engine::RectTransform& button = engine::CreateUiElement("StockButton", canvas);
    button.SetSizeDelta({320, 110});
    button.SetAnchoredPosition({0, -160});
    button.gameObject().AddComponent<engine::UiImage>().SetColor({0.2f, 0.55f, 0.95f, 1});
    auto& click = button.gameObject().AddComponent<engine::Button>();
    AddText(button, "Label", {0, 0}, 40).SetText("Stock");
    // The callback holds a Ref and tests it on each click instead of keeping a bare pointer, and
    // AddTo ties the subscription to the stepper.
    engine::Ref<StockTest> target = &stepper;
    click.OnClickAsObservable()
        .Subscribe([target](const engine::Unit&) {
            if (StockTest* s = target.Get())
                s->AnimatorTrigger();
        })
        .AddTo(stepper);
}

}  // namespace

void RegisterStockTestScene() {
    engine::SceneRegistry::Register(kStockTestScene, BuildStockTestScene);
}

}  // namespace Scenes
