#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "engine/animation/AlphaTarget.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

// Something with an opacity, as a canvas group or a sprite would offer.
struct Fade : Component, AlphaTarget {
    float alpha = 1;
    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

AnimationCurve Curve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys) {
    return {std::move(path), property, CurveInterpolation::Linear, std::move(keys)};
}

AnimatorCondition If(std::string parameter) {
    return {std::move(parameter), AnimatorConditionMode::If, 0};
}
AnimatorCondition IfNot(std::string parameter) {
    return {std::move(parameter), AnimatorConditionMode::IfNot, 0};
}

// A panel that waits, then shrinks its icon away when "StartTrigger" fires; a bool
// "IsActive" fades it in and out over 0.2 s.
AnimatorController PanelController() {
    AnimatorController c;
    c.name = "Panel";
    c.parameters = {{"StartTrigger", AnimatorParameterType::Trigger, 0},
                    {"IsActive", AnimatorParameterType::Bool, 0},
                    {"Speed", AnimatorParameterType::Float, 0}};
    c.states = {{"Wait", "Wait", 1}, {"Start", "Start", 1}, {"Shown", "Shown", 1}, {"Gone", "", 1}};
    c.transitions = {
        {"Wait", "Start", {If("StartTrigger")}, false, 1, 0, false},
        {"Start", "Gone", {}, true, 1, 0, false},
        {"Wait", "Shown", {If("IsActive")}, false, 1, 0.2f, false},
        {"Shown", "Wait", {IfNot("IsActive")}, false, 1, 0.2f, false},
    };
    AnimationClip wait{"Wait", 1, true, {}};
    wait.curves.push_back(Curve("Icon", AnimatedProperty::PositionY, {{0, 0}, {0.5f, 10}, {1, 0}}));
    AnimationClip start{"Start", 0.5f, false, {}};
    start.curves.push_back(Curve("Icon", AnimatedProperty::ScaleX, {{0, 1}, {0.5f, 0}}));
    start.curves.push_back(Curve("Icon", AnimatedProperty::Active, {{0, 1}, {0.4f, 0}}));
    AnimationClip shown{"Shown", 1, false, {}};
    shown.curves.push_back(Curve("", AnimatedProperty::Alpha, {{0, 1}}));
    shown.curves.push_back(Curve("", AnimatedProperty::RotationZ, {{0, 90}}));
    c.clips = {wait, start, shown};
    return c;
}

// Pins a read past a curve's last key: a NaN time fell through every comparison of the
// key search. A NaN time now reads as the start, whatever the interpolation.
TEST(AnimationCurveTest, ANonFiniteTimeReadsAnEdgeAndNeverPastTheKeys) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (CurveInterpolation interpolation :
         {CurveInterpolation::Linear, CurveInterpolation::Step, CurveInterpolation::Smooth}) {
        SCOPED_TRACE(static_cast<int>(interpolation));
        const AnimationCurve curve{
            "", AnimatedProperty::PositionX, interpolation, {{0, 1}, {0.5f, 2}, {1, 3}}};
        EXPECT_EQ(curve.Evaluate(kNaN), 1);
        EXPECT_EQ(curve.Evaluate(-kInf), 1);
        EXPECT_EQ(curve.Evaluate(kInf), 3);
    }
    EXPECT_EQ(AnimationCurve{}.Evaluate(kNaN), 0);
}

class AnimatorTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        panel = &GameObject::Create("Panel");
        fade = &panel->AddComponent<Fade>();
        fade->alpha = 0;
        icon = &GameObject::Create("Icon", &panel->transform());
        animator = &panel->AddComponent<Animator>();
        animator->SetController(PanelController());
    }
    // Advances the engine by `seconds`, in frames of at most 0.3 s (the engine caps a
    // frame's time at 1/3 s).
    void Wait(float seconds) {
        for (; seconds > 0.3001f; seconds -= 0.3f)
            Step(1, 0.3);
        Step(1, seconds);
    }
    float IconScale() const { return icon->transform().LocalScale().x; }

    GameObject* panel = nullptr;
    GameObject* icon = nullptr;
    Fade* fade = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ATriggerTakesItsTransitionOnceAndIsUsedUp) {
    Wait(0.25f);
    EXPECT_TRUE(animator->IsInState("Wait"));
    EXPECT_NEAR(icon->transform().LocalPosition().y, 5, 1e-4f);

    animator->SetTrigger("StartTrigger");
    Wait(0.1f);
    EXPECT_TRUE(animator->IsInState("Start"));
    Wait(0.25f);
    EXPECT_NEAR(IconScale(), 0.5f, 1e-4f);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-4f);
    // The state that does not move the icon's y puts it back where it rested.
    EXPECT_EQ(icon->transform().LocalPosition().y, 0);

    Wait(0.3f);  // past the end: the exit time takes it on
    EXPECT_TRUE(animator->IsInState("Gone"));
    EXPECT_EQ(IconScale(), 1) << "a state that does not animate the scale writes its default";
    EXPECT_TRUE(icon->ActiveSelf());

    animator->Play("Wait");
    Wait(0.1f);
    EXPECT_TRUE(animator->IsInState("Wait")) << "the trigger was used up by its transition";
}

TEST_F(AnimatorTest, ABoolCrossFadesThereAndBack) {
    Wait(0.1f);
    animator->SetBool("IsActive", true);
    Wait(0.1f);  // the transition begins
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Wait"));
    EXPECT_TRUE(animator->GetNextStateInfo().IsName("Shown"));
    Wait(0.1f);  // half way
    EXPECT_NEAR(fade->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(panel->transform().LocalEulerAngles().z, 45, 1e-2f);
    Wait(0.1f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_TRUE(animator->IsInState("Shown"));
    Wait(0.1f);
    EXPECT_NEAR(fade->alpha, 1, 1e-6f);

    animator->SetBool("IsActive", false);
    Wait(0.1f);  // begins
    Wait(0.3f);  // ends
    EXPECT_TRUE(animator->IsInState("Wait"));
    EXPECT_NEAR(fade->alpha, 0, 1e-6f) << "back to the opacity it had when bound";
}

TEST_F(AnimatorTest, ExitTimesWaitForTheirPointOfTheClip) {
    AnimatorController c;
    c.name = "Loops";
    c.parameters = {{"Go", AnimatorParameterType::Bool, 0},
                    {"Depth", AnimatorParameterType::Float, 0}};
    c.states = {{"Spin", "Spin", 1}, {"Half", "", 1}, {"Deep", "", 1}};
    c.transitions = {
        {"Spin", "Half", {If("Go")}, true, 0.5f, 0, false},
        {"*", "Deep", {{"Depth", AnimatorConditionMode::Greater, 3}}, false, 1, 0, false}};
    c.clips = {{"Spin", 1, true, {}}};
    animator->SetController(c);

    Wait(0.6f);  // past the half of the first loop, without the bool
    animator->SetBool("Go", true);
    Wait(0.3f);  // 0.9: not at a half yet
    EXPECT_TRUE(animator->IsInState("Spin"));
    Wait(0.7f);  // 1.6: the half of the second loop went by
    EXPECT_TRUE(animator->IsInState("Half"));

    animator->SetFloat("Depth", 3);
    Wait(0.1f);
    EXPECT_TRUE(animator->IsInState("Half")) << "greater means greater";
    animator->SetFloat("Depth", 3.5f);
    Wait(0.1f);
    EXPECT_TRUE(animator->IsInState("Deep"));
    Wait(0.1f);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.1f, 1e-4f)
        << "an any-state transition does not restart the state it leads to";
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileTheGameIsPaused) {
    Time::SetTimeScale(0);
    Wait(0.25f);
    EXPECT_EQ(icon->transform().LocalPosition().y, 0);
    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Wait(0.25f);
    EXPECT_NEAR(icon->transform().LocalPosition().y, 5, 1e-4f);
    animator->SetSpeed(2);
    Wait(0.125f);
    EXPECT_NEAR(icon->transform().LocalPosition().y, 10, 1e-4f);
}

// A pooled object comes back in its resting state, whatever it played before.
TEST_F(AnimatorTest, DisablingReturnsToTheDefaultStateUnlessAskedToKeepIt) {
    animator->SetTrigger("StartTrigger");
    animator->SetBool("IsActive", true);
    Wait(0.1f);  // into Start, the first transition in the list
    Wait(0.6f);
    ASSERT_TRUE(animator->IsInState("Gone"));
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Wait"));
    EXPECT_FALSE(animator->GetBool("IsActive"));

    animator->SetKeepStateOnDisable(true);
    animator->Play("Shown");
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Shown"));
}

TEST_F(AnimatorTest, AClipMaySwitchObjectsOff) {
    animator->SetTrigger("StartTrigger");
    Wait(0.1f);
    Wait(0.35f);  // the active curve holds its first key until the next one
    EXPECT_TRUE(icon->ActiveSelf());
    Wait(0.1f);
    EXPECT_FALSE(icon->ActiveSelf());
}

TEST_F(AnimatorTest, MistakesInUseAreWarnedOnceAndIgnored) {
    LogCapture log;
    animator->SetTrigger("StartTriger");
    animator->SetTrigger("StartTriger");
    animator->SetBool("StartTrigger", true);  // a trigger, not a bool
    animator->SetBool(AnimatorHash("IsActive"), true);
    animator->Play("Nowhere");
    Wait(0.1f);
    EXPECT_EQ(log.Count(LogType::Warning), 3u);
    EXPECT_TRUE(log.Contains("'StartTriger'"));
    EXPECT_TRUE(log.Contains("is a trigger, not a bool"));
    EXPECT_TRUE(log.Contains("'Nowhere'"));
    EXPECT_TRUE(animator->GetBool("IsActive")) << "ids work as names do";
    EXPECT_TRUE(animator->IsInState("Shown") || animator->IsInTransition());
}

TEST_F(AnimatorTest, MissingClipsAndTargetsAreWarnedAndSkipped) {
    LogCapture log;
    AnimatorController c = PanelController();
    c.states[0].clip = "Wiat";
    c.clips[1].curves.push_back(Curve("Icon/Glow", AnimatedProperty::ScaleY, {{0, 2}}));
    c.clips[1].curves.push_back(Curve("Icon", AnimatedProperty::Alpha, {{0, 0}}));
    animator->SetController(c);
    animator->SetTrigger("StartTrigger");
    Wait(0.1f);
    Wait(0.1f);
    EXPECT_EQ(log.Count(LogType::Warning), 3u);
    EXPECT_TRUE(log.Contains("'Wiat'"));
    EXPECT_TRUE(log.Contains("'Icon/Glow'"));
    EXPECT_TRUE(log.Contains("nothing with an opacity"));
    EXPECT_TRUE(animator->IsInState("Start")) << "the rest of the controller still plays";
    EXPECT_NEAR(IconScale(), 0.8f, 1e-4f);

    // A controller that breaks its own rules is refused with an error, not a crash.
    c.transitions.push_back({"Start", "Nowhere", {}, true, 1, 0, false});
    animator->SetController(c);
    EXPECT_TRUE(log.Contains(LogType::Error, "'Start' -> 'Nowhere'"));
    EXPECT_EQ(animator->Controller(), nullptr);
    Wait(0.1f);
    animator->SetTrigger("StartTrigger");
    EXPECT_TRUE(log.Contains("has no controller"));
}

// A non-finite state time (an infinite speed, a NaN start, a speed of 3e38 running into
// infinity) read past the end of a clip's keys.
TEST_F(AnimatorTest, NonFiniteSpeedsAndTimesKeepEveryClockFiniteAndCurvesWithinTheirKeys) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    LogCapture log;
    animator->SetSpeed(kInf);
    animator->SetSpeed(kNaN);
    EXPECT_EQ(animator->Speed(), 1) << "refused";
    animator->Play("Wait", kNaN);
    EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0);
    animator->Play("Wait", -kInf);
    EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0);
    EXPECT_TRUE(log.Contains("is refused"));

    // A speed that overflows the clock within a few frames, on a looping and a final state.
    AnimatorController fast = PanelController();
    fast.states[0].speed = 3e38f;
    fast.states[1].speed = 3e38f;
    animator->SetController(fast);
    animator->SetSpeed(3e38f);
    for (int frame = 0; frame < 20; ++frame) {
        Wait(0.1f);
        const Vec3 p = icon->transform().LocalPosition();
        ASSERT_TRUE(std::isfinite(p.y)) << "frame " << frame;
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 10);
        EXPECT_TRUE(std::isfinite(animator->GetCurrentStateInfo().normalizedTime));
    }
    animator->SetTrigger("StartTrigger");
    Wait(0.1f);
    Wait(0.1f);
    EXPECT_TRUE(std::isfinite(IconScale()));
    EXPECT_GE(IconScale(), 0);
    EXPECT_LE(IconScale(), 1);
}

// Switches the animator to another controller when the clip switches its object off.
struct ControllerSwitcher : Component {
    Animator* animator = nullptr;
    AnimatorController next;
    int switched = 0;
    void OnDisable() override {
        if (animator && switched++ == 0)
            animator->SetController(next);
    }
};

// SetController from a hook that an "active" curve runs replaced the bindings while they
// were being walked (a use after free).
TEST_F(AnimatorTest, AControllerSetFromAHookOfThePoseTakesEffectOnceThePoseIsWritten) {
    auto& switcher = icon->AddComponent<ControllerSwitcher>();
    switcher.animator = animator;
    switcher.next = PanelController();
    switcher.next.name = "Other";
    animator->SetTrigger("StartTrigger");
    Wait(0.1f);
    Wait(0.35f);
    Wait(0.1f);  // the active curve switches the icon off: the hook asks for "Other"
    EXPECT_EQ(switcher.switched, 1);
    ASSERT_NE(animator->Controller(), nullptr);
    EXPECT_EQ(animator->Controller()->Name(), "Other");
    EXPECT_TRUE(animator->IsInState("Wait")) << "the new controller starts at its default";
    Wait(0.1f);
}

}  // namespace
}  // namespace engine::testing
