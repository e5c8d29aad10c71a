/*
 * Supplies the ball's life display: a template that turns an empty object into an animated heart,
 * and a world-space canvas carrying the HpManager that uses it. A heart rests in Idle until the
 * manager's break trigger sends it to Broken, where it bursts and fades. BuildHeartsDisplay only
 * fills in the manager's fields; calling its Init is left to the caller.
 */
#include "game/scenes/HeartsDisplay.h"

#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"

namespace Scenes {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using Scripts::Player::HpManager;

constexpr float kHeartSize = 28;  // canvas units; shown at heartScale

engine::AnimatorController HeartController() {
    // Has no curves: it gives Idle a clip to loop without driving any property.
    AnimationClip idle{"HeartIdle", 1, true, {}};
    // Swells, turns and fades out.
    AnimationClip broken{"HeartBreak",
                         0.4f,
                         false,
                         {
                             {"",
                              AnimatedProperty::ScaleX,
                              engine::CurveInterpolation::Linear,
                              {{0, 2}, {0.15f, 2.8f}, {0.4f, 1.2f}}},
                             {"",
                              AnimatedProperty::ScaleY,
                              engine::CurveInterpolation::Linear,
                              {{0, 2}, {0.15f, 2.8f}, {0.4f, 1.2f}}},
                             {"",
                              AnimatedProperty::RotationZ,
                              engine::CurveInterpolation::Linear,
                              {{0, 0}, {0.4f, -35}}},
                             {"",
                              AnimatedProperty::Alpha,
                              engine::CurveInterpolation::Linear,
                              {{0, 1}, {0.1f, 1}, {0.4f, 0}}},
                         }};
    engine::AnimatorController controller;
    controller.name = "Heart";
    // The name comes from HpManager's own constant, so the side that fires the trigger and the
    // controller can't drift apart.
    controller.parameters = {{HpManager::kBreakTrigger, engine::AnimatorParameterType::Trigger}};
    controller.states = {{"Idle", "HeartIdle"}, {"Broken", "HeartBreak"}};
    engine::AnimatorTransition toBroken;
    toBroken.from = "Idle";
    toBroken.to = "Broken";
    toBroken.conditions = {{HpManager::kBreakTrigger}};
    // A heart back from the pool starts whole again.
    engine::AnimatorTransition backToIdle;
    backToIdle.from = "Broken";
    backToIdle.to = "Idle";
    // Needs no trigger, only time. An exit time of 10 lies far beyond the 0.4 s break, so the
    // heart has long faded out before it returns to Idle.
    backToIdle.hasExitTime = true;
    backToIdle.exitTime = 10;
    controller.transitions = {toBroken, backToIdle};
    controller.clips = {idle, broken};
    return controller;
}

}  // namespace

HpManager::HeartTemplate MakeHeartTemplate() {
    return HpManager::HeartTemplate(kHeartTemplateName, [](engine::GameObject& root) {
        // Added first, because the size is set on it and the image is laid out by it.
        auto& rect = root.AddComponent<engine::RectTransform>();
        rect.SetSizeDelta({kHeartSize, kHeartSize});
        root.AddComponent<engine::UiImage>().SetSprite("heart");
        auto& animator = root.AddComponent<engine::Animator>();
        animator.SetController(HeartController());
        // The break plays during the hit stop that the loss of a heart starts.
        animator.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    });
}

HpManager& BuildHeartsDisplay() {
    engine::RectTransform& display = engine::CreateUiElement("HpDisplay");
    display.gameObject().AddComponent<engine::Canvas>().SetRenderMode(
        engine::CanvasRenderMode::WorldSpace);
    display.SetSizeDelta({200, 60});
    // Shrinks the canvas's 200 x 60 layout units to world size, equally on each axis so that the
    // hearts keep their shape.
    display.transform().SetLocalScale(
        {HpManager::kDisplayScale, HpManager::kDisplayScale, HpManager::kDisplayScale});
    engine::RectTransform& hearts = engine::CreateUiElement("Hearts", display);
    // The manager sits on the display's own object, so the two are destroyed together.
    auto& hp = VelmoraKit::Common::AddManager<HpManager>(display.gameObject());
    hp.hpsParent = &hearts.gameObject();
    hp.heartTemplate = MakeHeartTemplate();
    hp.uiOffsetPosition = {0, 0.8f, -0.5f};
    return hp;
}

}  // namespace Scenes
