/*
 * Tests how collected gems become experience and power, first as plain arithmetic and then in a
 * running scene. The arithmetic tests pass experience, power and a rule straight to the functions.
 * The scene tests put any saved integers in place, let SaveInitAndLoad read them, then send
 * particles to the sweeper and read back the gauge, label, floating texts and ball rank. Saves
 * must come before the load, because the sweeper takes its starting values there.
 */
#include <gmock/gmock.h>

#include <climits>

#include "engine/core/Log.h"
#include "game/ball/BallManager.h"
#include "game/camera/CameraManager.h"
#include "game/kit/IntPrefService.h"
#include "game/rewards/GaugeFill.h"
#include "game/rewards/GemExperience.h"
#include "game/rewards/GemSweeper.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace Scripts::Player::Testing {
namespace {

using Scripts::Services::IntPrefService;
using ::testing::ElementsAre;

TEST(GemExperienceTest, AnAdditionRaisesThePowerAtMostOnceAndOnlyPastTheNeed) {
    // The need is the first number plus the second times the power: 110 at power 1, 170 at power
    // 2. Power rises only when experience exceeds the need, and the need is then subtracted, so
    // 250 at power 1 leaves 140 at power 2.
    const ExperienceRule rule{50, 60};
    struct Case {
        int experience, power;
        LevelCheck expected;
    };
    const Case cases[] = {
        {110, 1, {110, 1, false}},  // exactly the need: full gauge, no power-up
        {111, 1, {1, 2, true}},
        {250, 1, {140, 2, true}},  // one step; the rest waits for the next addition
        {140, 2, {140, 2, false}},
        {171, 2, {1, 3, true}},
        {INT_MAX, kMaxPower, {INT_MAX, kMaxPower, false}},  // the top stays the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.experience) + " at power " + std::to_string(c.power));
        const LevelCheck got = CheckLevel(c.experience, c.power, rule);
        EXPECT_EQ(got.experience, c.expected.experience);
        EXPECT_EQ(got.power, c.expected.power);
        EXPECT_EQ(got.poweredUp, c.expected.poweredUp);
    }
    // The gauge shows experience divided by need and stops at 1, so 500 of 110 still reads as
    // full.
    EXPECT_FLOAT_EQ(ExpGaugeFill(110, 110), 1.0f);
    EXPECT_FLOAT_EQ(ExpGaugeFill(55, 110), 0.5f);
    EXPECT_FLOAT_EQ(ExpGaugeFill(500, 110), 1.0f);
}

TEST(GemExperienceTest, TheNeedNeverWrapsHoweverHighThePower) {
    // The sum saturates at INT_MAX instead of overflowing, and a negative result is raised to 0:
    // -500 + 60 x 1 = -440 gives 0.
    EXPECT_EQ((ExperienceRule{50, 60}.NeedExp(kMaxPower)), 50 + 60 * kMaxPower);
    EXPECT_EQ((ExperienceRule{50, INT_MAX}.NeedExp(kMaxPower)), INT_MAX);
    EXPECT_EQ((ExperienceRule{-500, 60}.NeedExp(1)), 0) << "a broken table needs nothing";
    // With a need of 0 every addition that leaves experience is one power-up.
    const ExperienceRule free{0, 0};
    // A need of 0 would be a division by zero in the gauge, so the fill is defined as 0 there. The
    // strict comparison still holds: 5 > 0 powers up, 0 > 0 does not.
    EXPECT_FLOAT_EQ(ExpGaugeFill(5, free.NeedExp(1)), 0.0f);
    EXPECT_EQ(CheckLevel(5, 1, free).power, 2);
    EXPECT_EQ(CheckLevel(0, 1, free).power, 1);
}

TEST(GemExperienceTest, ADamagedSaveIsClampedIntoRange) {
    const ExperienceRule rule{50, 60};
    struct Case {
        int experience, power;
        int expectedExperience, expectedPower;
    };
    // The cap on stored experience is measured in needs at the stored power, so at power 1 it is
    // 110 times kMaxStoredSteps.
    const Case cases[] = {
        {30, 4, 30, 4},   // sound
        {-5, 2, 0, 2},    // negative experience
        {30, 0, 30, 1},   // power below 1
        {30, -8, 30, 1},  //
        {30, INT_MAX, 30, kMaxPower},
        {INT_MAX, 1, 110 * kMaxStoredSteps, 1},  // more power-ups' worth than play gives
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.experience) + " at power " + std::to_string(c.power));
        const StoredProgress got = ClampStoredProgress(c.experience, c.power, rule);
        EXPECT_EQ(got.experience, c.expectedExperience);
        EXPECT_EQ(got.power, c.expectedPower);
        // Each flag must be set exactly when its own value was altered, so a sound save reports no
        // change.
        EXPECT_EQ(got.experienceChanged, c.experience != c.expectedExperience);
        EXPECT_EQ(got.powerChanged, c.power != c.expectedPower);
    }
}

class GemSweeperTest : public RewardsFixture {
  protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        VelmoraKit::Common::AddManager<CameraSystems::CameraManager>();  // the ball's framing
        VelmoraKit::Common::AddManager<BallManager>();
        pivot_ = &Pivot("GemPivot");
        attractor_ = &Attractor("GemEffect", pivot_);
        gems_ = &engine::GameObject::Create("GemCounter").AddComponent<GemSweeper>();
        gems_->textType = WorldTextType::Gem;
        gems_->particleUIAttractor = attractor_;
        gems_->pivotObject = pivot_;
        gems_->tmpPower = &Label("Power");
        gems_->imgExpGauge =
            &AddGaugeImage(engine::CreateUiElement("Gauge", *canvas_).gameObject());
        // The rule is in place before Init and before any load, since clamping stored experience
        // depends on the need.
        gems_->expRule = ExperienceRule{50, 60};
        gems_->Init();
    }
    // Emits n particles and steps until the sweeper's state changes, for at most 180 frames. It
    // returns at the first change, so callers rely on the whole batch, which shares one lifetime,
    // arriving together.
    void Arrive(int n) {
        attractor_->_ps->Emit(n);
        // Power is weighted by 1000 so that a power-up registers as a change even though
        // experience falls: 110 at power 1 is 1110, and 1 at power 2 is 2001.
        const int before = gems_->BeginValue() + 1000 * gems_->CurrentPower();
        for (int i = 0; i < 180 && gems_->BeginValue() + 1000 * gems_->CurrentPower() == before;
             ++i)
            Step();
    }
    float Fill() const { return GaugeFillOf(gems_->imgExpGauge.Get()); }
    std::string PowerLabel() const { return gems_->tmpPower->Text(); }

    engine::RectTransform* pivot_ = nullptr;
    UI::ParticleUIAttractor* attractor_ = nullptr;
    GemSweeper* gems_ = nullptr;
};

TEST_F(GemSweeperTest, GemsFillTheGaugeAndThePowerRisesWithAShow) {
    IntPrefService::Save("General_GemCount", 100);
    gems_->SaveInitAndLoad("General_GemCount");
    // This links the ball to the sweeper; the rank check below depends on it, as the rank follows
    // the gem power.
    BallManager::Instance()->Init(gems_, 0);
    EXPECT_EQ(PowerLabel(), "Power.1");
    EXPECT_NEAR(Fill(), 100.0f / 110.0f, 1e-6);

    Arrive(10);
    EXPECT_EQ(gems_->CurrentPower(), 1) << "110 of 110 fills the gauge, no more";
    EXPECT_FLOAT_EQ(Fill(), 1.0f);

    Arrive(1);
    EXPECT_EQ(gems_->CurrentPower(), 2);
    EXPECT_EQ(BallManager::Instance()->CurrentRank(), 2) << "the ball strikes harder at once";
    EXPECT_EQ(gems_->BeginValue(), 1);
    EXPECT_THAT(ShownTexts(), ElementsAre("+1", "POWER UP!"));
    EXPECT_EQ(PowerLabel(), "Power.1") << "the label changes after 0.8 s";
    // 50 frames are about 0.83 s, just past the label's delay.
    Step(50);
    EXPECT_EQ(PowerLabel(), "Power.2");

    gems_->SaveBeginValue();
    EXPECT_EQ(IntPrefService::Load("General_GemCount", 0), 1);
    EXPECT_EQ(IntPrefService::Load("General_GemCount_Power", 0), 2);
}

TEST_F(GemSweeperTest, AStoredPowerIsShownWithoutAShow) {
    IntPrefService::Save("General_GemCount_Power", 4);
    gems_->SaveInitAndLoad("General_GemCount");
    EXPECT_EQ(gems_->CurrentPower(), 4);
    EXPECT_EQ(PowerLabel(), "Power.4");
    // 50 + 60 x 4 = 290.
    EXPECT_EQ(gems_->NeedExp(), 290);
    // A full second is longer than the power-up label's delay, so a show started by the load would
    // have appeared by now.
    Step(60);
    EXPECT_THAT(ShownTexts(), ElementsAre());
}

TEST_F(GemSweeperTest, ADamagedSaveLoadsInRangeWithWarningsAndPlaysOn) {
    IntPrefService::Save("General_GemCount", -40);
    IntPrefService::Save("General_GemCount_Power", -3);
    // The capture has to exist before the load, because the two warnings, one for each clamped
    // value, are logged during it.
    engine::LogCapture log;
    gems_->SaveInitAndLoad("General_GemCount");
    EXPECT_EQ(gems_->CurrentPower(), 1);
    EXPECT_EQ(gems_->BeginValue(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2u);
    EXPECT_TRUE(log.Contains("General_GemCount_Power"));
    Arrive(3);
    EXPECT_EQ(gems_->BeginValue(), 3);
    EXPECT_EQ(gems_->CurrentPower(), 1);
}

TEST_F(GemSweeperTest, AHugeStoredExperienceGivesOnePowerUpPerAdditionNotALoop) {
    IntPrefService::Save("General_GemCount", INT_MAX);
    gems_->SaveInitAndLoad("General_GemCount");
    // The load has already cut INT_MAX to the storage cap. Each arrival then takes off a single
    // need, 110 and then 170, however much experience remains.
    Arrive(1);
    EXPECT_EQ(gems_->CurrentPower(), 2);
    Arrive(1);
    EXPECT_EQ(gems_->CurrentPower(), 3);
}

TEST_F(GemSweeperTest, ResetAndTheDebugPowerBothSave) {
    gems_->SaveInitAndLoad("General_GemCount");
    BallManager::Instance()->Init(gems_, 0);
    // Setting the ball's rank writes through to the sweeper's power and plays the same show as an
    // earned power-up.
    BallManager::Instance()->SetRank(7);
    EXPECT_EQ(gems_->CurrentPower(), 7);
    EXPECT_THAT(ShownTexts(), ElementsAre("POWER UP!"));
    BallManager::Instance()->SetRank(0);
    EXPECT_EQ(gems_->CurrentPower(), 1) << "a power below 1 is not a power";
    Arrive(5);
    gems_->ResetSave();
    EXPECT_EQ(gems_->BeginValue(), 0);
    EXPECT_EQ(gems_->CurrentPower(), 1);
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(IntPrefService::Load("General_GemCount", -1), 0);
    EXPECT_EQ(IntPrefService::Load("General_GemCount_Power", -1), 1);
}

}  // namespace
}  // namespace Scripts::Player::Testing
