/*
 * Checks a set of small components one by one: colour shading, rotation, rolling, fitting to the
 * safe area, copying a button's state and playing particles. Each test builds its objects, steps a
 * few frames and compares the result with a value worked out by hand. Components whose fields must
 * be set before they wake are built through Make. Some tests also capture the log, to see how a
 * component with missing references reports it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMaterial.h"
#include "game/kit/SafeAreaFitter.h"
#include "game/ui/ButtonInteractableAnimatorSync.h"
#include "game/ui/DungBallRoller.h"
#include "game/ui/ParticleRotationSync.h"
#include "game/ui/ParticleTrigger.h"
#include "game/ui/Rotate.h"
#include "game/ui/RotateUI.h"
#include "game/ui/UIHSV.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::UI::testing {
namespace {

// Gives the tests Make for building with awakening held, and clears the screen settings
// afterwards.
class SmallComponentsTest : public engine::testing::SceneFixture {
  protected:
    void TearDown() override {
        SceneFixture::TearDown();
        // Size and safe area are global engine state, so a value set by one test would otherwise
        // carry over to the next.
        engine::Screen::Reset();
    }
    // Builds with awakening held, so that fields set after AddComponent are in place.
    template <class Build>
    void Make(Build build) {
        engine::World::SuspendAwakening();
        build();
        engine::World::ResumeAwakening();
    }
};

TEST_F(SmallComponentsTest, UIHSVAddsUpModuloAndShadesItsGraphicThroughAnHsvMaterial) {
    UIHSV& hsv = Place("Plain", {}).AddComponent<UIHSV>();
    hsv.ChangeHue(370);
    // The hue wraps at 360, so 0 + 370 leaves 10. Value and saturation wrap at 100 below: 0 + 150
    // leaves 50.
    EXPECT_FLOAT_EQ(hsv.hue, 10);
    hsv.value = 10;
    hsv.ChangeValue(-30);
    // 10 - 30 = -20 is within one span of 100, so it stays negative instead of wrapping to 80.
    EXPECT_FLOAT_EQ(hsv.value, -20) << "the remainder keeps the sign of the sum";
    hsv.ChangeSatulation(150);
    EXPECT_FLOAT_EQ(hsv.satulation, 50);

    engine::UiImage* image = nullptr;
    UIHSV* tint = nullptr;
    Make([&] {
        image = &engine::CreateUiElement("Image", engine::CreateCanvas("Canvas"))
                     .gameObject()
                     .AddComponent<engine::UiImage>();
        image->SetColor({1, 0, 0, 1});
        tint = &image->gameObject().AddComponent<UIHSV>();
        tint->hue = 120;
        tint->alpha = 0.5f;
    });
    Step();
    ASSERT_TRUE(image->Material());
    EXPECT_EQ(image->Material()->Shader(), engine::kHsvUiShader);
    EXPECT_FLOAT_EQ(image->Material()->GetFloat("_Hue"), 120);
    const engine::Color c = image->FinalColor(1);
    EXPECT_NEAR(c.r, 0, 1e-4f);
    EXPECT_NEAR(c.g, 1, 1e-4f) << "red turned a third of the way round is green";
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    // Written straight to the field of a live component, so it takes the next frame to reach the
    // material; full green then drops to half.
    tint->value = 0.5f;
    Step();
    EXPECT_NEAR(image->FinalColor(1).g, 0.5f, 1e-4f);
}

TEST_F(SmallComponentsTest, ASteppingRotateUITicksByItsAngleEveryFewFrames) {
    RotateUI* rotate = nullptr;
    Make([&] {
        rotate = &engine::CreateUiElement("Spinner", engine::CreateCanvas("Canvas"))
                      .gameObject()
                      .AddComponent<RotateUI>();
        rotate->_step = true;
    });
    auto angle = [&] { return rotate->transform().LocalEulerAngles().z; };
    const float start = angle();
    // The tick falls on the fifteenth frame, so after fourteen the angle must still be where it
    // began.
    Step(14);  // Start comes with the first
    EXPECT_NEAR(angle(), start, 1e-3f);
    Step();
    // A clockwise turn lowers z, and Euler angles may wrap: from 0 to 345 this gives 0 - 345 + 360
    // = 15. Adding 360 before fmod keeps the result positive.
    EXPECT_NEAR(std::fmod(start - angle() + 360, 360.0f), 15, 1e-3f) << "15 degrees clockwise";
    Step(15);
    EXPECT_NEAR(std::fmod(start - angle() + 360, 360.0f), 30, 1e-3f);
    // The total angle stays at 0 when the component steps.
    EXPECT_FLOAT_EQ(rotate->TotalAngle(), 0);
}

TEST_F(SmallComponentsTest, RotateTurnsAboutItsOwnAxisBySpeedAndSineWave) {
    Rotate* rotate = nullptr;
    Make([&] {
        rotate = &Place("Star", {}).AddComponent<Rotate>();
        rotate->axis = {0, 0, 1};
        rotate->speed = 60;
        // Without the sine wave only the steady speed is left, and half a second at 60 degrees per
        // second gives 30.
        rotate->sinWave = 0;
    });
    Step(30);  // 30 frames of 1/60 s at 60 degrees per second (Start with the first)
    EXPECT_NEAR(rotate->transform().LocalEulerAngles().z, 30, 0.05f);
}

TEST_F(SmallComponentsTest, ADungBallRollsOneTurnForItsCircumferenceAndNeedsBothParts) {
    engine::GameObject* beetle = nullptr;
    engine::GameObject* ball = nullptr;
    Make([&] {
        beetle = &Place("Beetle", {});
        ball = &Place("Ball", {0.2f, 0, 0});
        auto& roller = Place("Roller", {}).AddComponent<DungBallRoller>();
        roller.dungBeetle = beetle;
        roller.dungBall = ball;
    });
    // One frame passes with the beetle at the origin, so the later moves are measured from there.
    Step();
    const float circumference = 0.16f * std::numbers::pi_v<float>;
    // Half its circumference along x: half a turn (about the axis (0, -1, 0)).
    beetle->transform().SetPosition({circumference / 2, 0, 0});
    Step();
    // The w of a rotation is the cosine of half its angle: 0 for half a turn, and -1 or 1 for a
    // whole one. The sign depends on how the turn was built up, hence the absolute value.
    EXPECT_NEAR(std::abs(ball->transform().Rotation().w), 0, 1e-3f) << "half a turn";
    beetle->transform().SetPosition({circumference, 0, 0});
    Step();
    EXPECT_NEAR(std::abs(ball->transform().Rotation().w), 1, 1e-3f) << "a whole turn";

    engine::LogCapture capture;
    DungBallRoller* broken = nullptr;
    Make([&] { broken = &Place("Broken", {}).AddComponent<DungBallRoller>(); });
    Step();
    // With neither beetle nor ball set, the roller turns itself off and names itself in the log.
    EXPECT_FALSE(broken->Enabled());
    EXPECT_TRUE(capture.Contains("DungBallRoller"));
}

TEST_F(SmallComponentsTest, TheSafeAreaFitterCoversTheSafeAreaAndWritesOnlyOnAChange) {
    engine::Screen::SetSize(1080, 2400);
    engine::Screen::SetSafeArea({0, 100, 1080, 2200});
    VelmoraKit::Common::SafeAreaFitter* fitter = nullptr;
    engine::RectTransform* content = nullptr;
    Make([&] {
        content = &engine::CreateUiElement("SafeArea", engine::CreateCanvas("Canvas"));
        fitter = &content->gameObject().AddComponent<VelmoraKit::Common::SafeAreaFitter>();
        fitter->safeAreaContent = content;
    });
    Step();
    EXPECT_NEAR(content->AnchorMin().x, 0, 1e-4f);
    // Anchors are shares of the screen: 100 / 2400 = 0.0417 at the bottom and (100 + 2200) / 2400
    // = 0.9583 at the top.
    EXPECT_NEAR(content->AnchorMin().y, 0.0417f, 1e-4f);
    EXPECT_NEAR(content->AnchorMax().x, 1, 1e-4f);
    EXPECT_NEAR(content->AnchorMax().y, 0.9583f, 1e-4f);
    Step(5);
    EXPECT_EQ(fitter->FitCount(), 1) << "an unchanged area writes nothing more";
    engine::Screen::SetSize(2400, 1080);  // turned: the whole screen is safe again
    Step();
    // The count rises by one for the turned screen, where the earlier five quiet frames added
    // nothing.
    EXPECT_EQ(fitter->FitCount(), 2);
    EXPECT_NEAR(content->AnchorMax().y, 1, 1e-4f);
}

TEST_F(SmallComponentsTest, TheInteractableSyncCopiesTheButtonsStateToItsAnimator) {
    engine::Button* button = nullptr;
    engine::Animator* animator = nullptr;
    Make([&] {
        engine::GameObject& object =
            engine::CreateUiElement("Button", engine::CreateCanvas("Canvas")).gameObject();
        object.AddComponent<engine::UiImage>();
        button = &object.AddComponent<engine::Button>();
        animator = &object.AddComponent<engine::Animator>();
        // The smallest controller that will do: one looping state, and the Bool parameter that the
        // sync writes and the test reads back.
        engine::AnimatorController controller;
        controller.name = "Sync";
        controller.parameters = {{"IsInteractable", engine::AnimatorParameterType::Bool, 0}};
        controller.states = {{"Idle", "Idle"}};
        controller.clips = {{"Idle", 1, true, {}}};
        animator->SetController(controller);
        object.AddComponent<ButtonInteractableAnimatorSync>().animator = animator;
    });
    Step();
    // The button was never told to be interactable, so the true seen here is its starting state,
    // passed on without a change.
    EXPECT_TRUE(animator->GetBool("IsInteractable")) << "copied at creation";
    button->SetInteractable(false);
    Step();
    EXPECT_FALSE(animator->GetBool("IsInteractable"));
}

TEST_F(SmallComponentsTest, ParticlesStayUprightWhileTheirTargetSpinsAndATriggerPlaysThem) {
    engine::ParticleSystem* system = nullptr;
    engine::GameObject* spinner = nullptr;
    ParticleTrigger* trigger = nullptr;
    Make([&] {
        spinner = &Place("Spinner", {});
        // The effect is a child of the spinner, so turning the spinner turns the whole system
        // along with it.
        engine::GameObject& effect = Place("Effect", {}, &spinner->transform());
        system = &effect.AddComponent<engine::ParticleSystem>();
        // With no play on awake and no steady rate, the single burst of five can appear only after
        // the trigger has played the system.
        system->Settings().playOnAwake = false;
        system->Settings().rateOverTime = 0;
        system->Settings().bursts = {{0, 5}};
        system->Settings().looping = false;
        system->SetCapacity(16);
        effect.AddComponent<ParticleRotationSync>().target = spinner;
        trigger = &Place("Trigger", {}).AddComponent<ParticleTrigger>();
        trigger->particleSystemToPlay = system;
    });
    Step();
    EXPECT_EQ(system->Settings().simulationSpace, engine::SimulationSpace::Local);
    trigger->PlayParticle();
    spinner->transform().SetLocalEulerAngles({0, 0, 30});
    Step(3);
    std::vector<engine::Particle> live(16);
    const int count = system->GetParticles(live);
    ASSERT_GT(count, 0) << "the trigger played the system";
    // Local particles are carried round by the spinner's 30 degrees, so each needs -30 of its own
    // to look upright.
    for (int i = 0; i < count; ++i)
        EXPECT_NEAR(live[static_cast<std::size_t>(i)].rotation, -30, 1e-3f);

    engine::LogCapture capture;
    ParticleTrigger* empty = nullptr;
    Make([&] { empty = &Place("Empty", {}).AddComponent<ParticleTrigger>(); });
    // With no system assigned, PlayParticle writes a message to the log.
    empty->PlayParticle();
    EXPECT_TRUE(capture.Contains("no particle system"));
}

}  // namespace
}  // namespace Scripts::UI::testing
