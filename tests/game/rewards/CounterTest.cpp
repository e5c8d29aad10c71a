/*
 * Checks a counter that turns particle arrivals into a saved number. Particles emitted by Fly end
 * their flight at the attractor, which passes each frame's deaths to the counter; it then updates
 * the label, shows a "+n" text, shakes the pivot and flashes. Count() is what the player owns and
 * BeginValue() what is shown so far, so the two differ while earned coins fly. SaveInitAndLoad
 * picks the key under which the count is stored.
 */
#include <gmock/gmock.h>

#include <climits>

#include "engine/core/Log.h"
#include "game/kit/IntPrefService.h"
#include "game/rewards/ItemSweeper.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace Scripts::Player::Testing {
namespace {

using Scripts::Services::IntPrefService;
using ::testing::ElementsAre;

class CounterTest : public RewardsFixture {
  protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        pivot_ = &Pivot("CoinPivot");
        attractor_ = &Attractor("CoinEffect", pivot_);
        engine::GameObject& object = engine::GameObject::Create("CoinCounter");
        counter_ = &object.AddComponent<ItemSweeper>();
        counter_->particleUIAttractor = attractor_;
        counter_->pivotObject = pivot_;
        counter_->tmpBeginValue = &Label("CoinCount");
        flash_ = &engine::GameObject::Create("Flash");
        counter_->imgFlash = flash_;
        // Init comes last, when the attractor, pivot, label and flash are in place.
        counter_->Init();
    }
    engine::ParticleSystem& Particles() { return *attractor_->_ps.Get(); }
    // Emits n coin particles that all end their flight together, one second later.
    void Fly(int n) { Particles().Emit(n); }
    // The 0.5 rounds to the nearest frame, so 1.05 s is 63 frames even if the product falls just
    // below 63. That is slightly more than the one-second flight.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    // Steps until the counter adds something (at most 3 s); the frame of the addition.
    void StepUntilAdded(double frameSeconds = kFrame) {
        const int before = counter_->BeginValue();
        // The limit is in steps, so the longest wait depends on the frame: 3 s at 0.005 s. Running
        // out is not a failure here; the caller's next check reports it.
        for (int i = 0; i < 600 && counter_->BeginValue() == before; ++i)
            Step(1, frameSeconds);
    }
    std::string CountLabel() { return counter_->tmpBeginValue->Text(); }

    engine::RectTransform* pivot_ = nullptr;
    UI::ParticleUIAttractor* attractor_ = nullptr;
    ItemSweeper* counter_ = nullptr;
    engine::GameObject* flash_ = nullptr;
};

TEST_F(CounterTest, ArrivalsOfOneFrameAddOnceWithOneTextAndOneShake) {
    Fly(3);
    Step(2);
    EXPECT_TRUE(counter_->IsShow()) << "shown while its particles fly";
    StepUntilAdded();
    ASSERT_EQ(counter_->BeginValue(), 3);
    EXPECT_EQ(CountLabel(), "3");
    EXPECT_THAT(ShownTexts(), ElementsAre("+3"));
    EXPECT_FLOAT_EQ(counter_->ShakeStrength(), 1.9f) << "3 x 0.3 + 1";
    EXPECT_TRUE(flash_->ActiveSelf());
    Step(2);
    EXPECT_FALSE(flash_->ActiveSelf()) << "the flash lasts 0.025 s";
}

TEST_F(CounterTest, ASmallerAdditionDuringAStrongerShakeStartsNoNewShake) {
    Fly(5);
    StepUntilAdded();
    ASSERT_FLOAT_EQ(counter_->ShakeStrength(), 2.5f);
    // One more arrives while the 0.05 s shake still runs (short frames to fit it in).
    Particles().Settings().startLifetime = 0.012f;
    // One arrival is worth 1 x 0.3 + 1 = 1.3, below the 2.5 still running, so the stronger shake
    // goes on. The flight of 0.012 s takes three short frames, well inside the shake's 0.05 s.
    Fly(1);
    StepUntilAdded(0.005);
    EXPECT_EQ(counter_->BeginValue(), 6);
    EXPECT_FLOAT_EQ(counter_->ShakeStrength(), 2.5f);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(counter_->ShakeStrength(), 0.0f);
    EXPECT_EQ(pivot_->transform().LocalPosition(), engine::Vec3::Zero())
        << "the finished shake puts the pivot back";
}

TEST_F(CounterTest, HidesOneSecondAfterTheLastArrival) {
    Fly(1);
    StepUntilAdded();
    ASSERT_EQ(counter_->BeginValue(), 1);
    EXPECT_TRUE(counter_->IsShow());
    // The two steps, to 0.9 s and then 1.1 s, enclose the one-second delay without depending on
    // the exact frame.
    StepSeconds(0.9);
    EXPECT_TRUE(counter_->IsShow());
    StepSeconds(0.2);
    EXPECT_FALSE(counter_->IsShow());
}

TEST_F(CounterTest, ForcedShowingCountsEachKeyOnce) {
    counter_->StartForceActive("WaitingStart");
    counter_->StartForceActive("WaitingStart");
    counter_->EndForceActive("Option");  // not listed: nothing changes
    EXPECT_TRUE(counter_->IsShow());
    EXPECT_TRUE(counter_->IsForceActive());
    counter_->EndForceActive("WaitingStart");
    EXPECT_FALSE(counter_->IsShow()) << "the key was listed once";
    EXPECT_FALSE(counter_->IsForceActive());

    // This flag works without any key, and three seconds is well past the usual hiding time.
    counter_->isForceShow = true;
    StepSeconds(3);
    EXPECT_TRUE(counter_->IsShow()) << "an always-shown counter never hides";
}

TEST_F(CounterTest, CountsAreSavedUnderTheirKeyAndALoadSavesTheOldKeyFirst) {
    IntPrefService::Save("Ball_CoinCount", 40);
    counter_->SaveInitAndLoad("Ball_CoinCount");
    EXPECT_EQ(counter_->BeginValue(), 40);
    EXPECT_EQ(CountLabel(), "40");
    Fly(2);
    StepSeconds(1.05);
    ASSERT_EQ(counter_->BeginValue(), 42);
    // The counter writes 42 under the old key before it switches. The new key has nothing stored,
    // so it starts at 0.
    counter_->SaveInitAndLoad("Hero_CoinCount");
    EXPECT_EQ(IntPrefService::Load("Ball_CoinCount", 0), 42) << "the old key keeps its count";
    EXPECT_EQ(counter_->BeginValue(), 0);

    counter_->SaveInitAndLoad("Ball_CoinCount");
    counter_->ResetSave();
    // The default of -1 tells a stored 0 from a key that is absent.
    EXPECT_EQ(IntPrefService::Load("Ball_CoinCount", -1), 0);
}

TEST_F(CounterTest, SavesOnPauseAndOnDestructionButNotOnResume) {
    counter_->SaveInitAndLoad("General_StarCount");
    Fly(1);
    StepSeconds(1.05);
    // Taken after the coin has landed, so the comparisons below see only what resuming and pausing
    // do.
    const std::size_t flushes = Prefs().FlushCount();
    engine().SetApplicationPaused(false);
    EXPECT_EQ(Prefs().FlushCount(), flushes);
    engine().SetApplicationPaused(true);
    EXPECT_EQ(IntPrefService::Load("General_StarCount", 0), 1);
    EXPECT_GT(Prefs().FlushCount(), flushes);

    Fly(1);
    StepSeconds(1.05);
    // The second coin landed after the pause had saved 1, so a stored 2 can only come from the
    // destruction. The step after it lets the destruction take place.
    engine::World::Destroy(&counter_->gameObject());
    Step();
    EXPECT_EQ(IntPrefService::Load("General_StarCount", 0), 2);
}

TEST_F(CounterTest, ADamagedOrFullSaveNeitherWrapsNorCrashes) {
    struct Case {
        int stored;
        int loaded;
        int afterOneMore;
        bool warns;
    };
    // A negative count loads as 0 with a warning. INT_MAX is a valid count and adding to it stays
    // there, while INT_MAX - 1 plus one reaches it exactly.
    const Case cases[] = {
        {-7, 0, 1, true},
        {INT_MAX, INT_MAX, INT_MAX, false},
        {INT_MAX - 1, INT_MAX - 1, INT_MAX, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case needs its own key: loading first saves the current count under the old key,
        // which could overwrite the value just stored if the key were the same.
        const std::string key = "Hero" + std::to_string(index++) + "_CoinCount";
        engine::LogCapture log;
        IntPrefService::Save(key, c.stored);
        counter_->SaveInitAndLoad(key);
        EXPECT_EQ(counter_->BeginValue(), c.loaded);
        EXPECT_EQ(log.Count(engine::LogType::Warning), c.warns ? 1u : 0u);
        Fly(1);
        StepSeconds(1.05);
        EXPECT_EQ(counter_->BeginValue(), c.afterOneMore);
    }
}

TEST_F(CounterTest, ARefusedSaveIsLoggedAndTheCountIsKept) {
    counter_->SaveInitAndLoad("Ball_CoinCount");
    Fly(1);
    StepSeconds(1.05);
    Prefs().SetRefuseWrites(true);
    engine::LogCapture log;
    counter_->SaveBeginValue();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Ball_CoinCount"));
    EXPECT_EQ(counter_->BeginValue(), 1);
    // Writes are allowed again before the test ends, as the counter saves once more when it is
    // destroyed.
    Prefs().SetRefuseWrites(false);
}

// Coins counted only when their particles landed were lost to a kill or a quit before
// that; what is earned now counts at once, and the flight only shows it.
TEST_F(CounterTest, WhatIsEarnedCountsAtOnceAndItsParticlesOnlyShowItArriving) {
    counter_->SaveInitAndLoad("Ball_CoinCount");
    // Earn raises Count() at once and leaves the shown value alone. The three arrivals then use up
    // the earned amount, so Count() stays at 3; a fourth particle has nothing earned behind it and
    // adds one.
    counter_->Earn(3);
    Fly(3);
    EXPECT_EQ(counter_->Count(), 3);
    EXPECT_EQ(counter_->BeginValue(), 0) << "shown when they arrive";
    counter_->StoreCount();
    EXPECT_EQ(IntPrefService::Load("Ball_CoinCount", -1), 3);
    StepUntilAdded();
    EXPECT_EQ(counter_->BeginValue(), 3);
    EXPECT_EQ(counter_->Count(), 3) << "not counted twice";
    EXPECT_THAT(ShownTexts(), ElementsAre("+3"));
    // A particle nobody earned (as gems arrive) counts when it lands.
    Fly(1);
    StepUntilAdded();
    EXPECT_EQ(counter_->Count(), 4);
}

TEST_F(CounterTest, AClosedCountOnlyShowsWhatWasEarnedAndEarnedParticlesThatNeverComeStillShow) {
    counter_->SaveInitAndLoad("General_StarCount");
    counter_->Earn(1);
    counter_->Close();
    // Two arrive but one was earned: the first is shown, the second is dropped because the count
    // is closed.
    Fly(2);
    StepSeconds(1.05);
    EXPECT_EQ(counter_->Count(), 1) << "the earned one shows, the stray one does not count";
    EXPECT_EQ(counter_->BeginValue(), 1);
    counter_->Earn(5);
    EXPECT_EQ(counter_->Count(), 1) << "nothing is earned once closed";

    // Earned with no particle to fly it (a full system): shown once nothing flies.
    ItemSweeper& other = engine::GameObject::Create("Other").AddComponent<ItemSweeper>();
    // This counter has no attractor, so no arrival can ever show the 4; waiting out kSettleSeconds
    // does.
    other.Init();
    other.Earn(4);
    EXPECT_EQ(other.BeginValue(), 0);
    StepSeconds(ItemSweeper::kSettleSeconds + 0.1);
    EXPECT_EQ(other.BeginValue(), 4);
    EXPECT_EQ(other.Count(), 4);
}

// An ad's reward on the result screen went the way of arrivals: a closed count dropped it,
// and coins still on their way swallowed it.
TEST_F(CounterTest, ARewardGivenOutsidePlayCountsOnAClosedCountAndBesideCoinsStillFlying) {
    counter_->SaveInitAndLoad("Ball_CoinCount");
    counter_->Earn(5);
    Fly(5);
    counter_->Close();
    // Unlike Earn, this still adds after Close: 5 earned and 50 given make 55. The 50 gets its own
    // text immediately, and the five coins later bring the shown value up to 55.
    counter_->AddAndSave(50);
    EXPECT_EQ(counter_->Count(), 55);
    EXPECT_EQ(IntPrefService::Load("Ball_CoinCount", -1), 55) << "saved at once";
    EXPECT_THAT(ShownTexts(), ElementsAre("+50"));
    StepUntilAdded();
    EXPECT_EQ(counter_->Count(), 55) << "the flying coins only show what was earned";
    EXPECT_EQ(counter_->BeginValue(), 55);
}

}  // namespace
}  // namespace Scripts::Player::Testing
