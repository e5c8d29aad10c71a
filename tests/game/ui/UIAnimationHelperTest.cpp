/*
 * Plays a UIAnimationHelper by hand on one UI element and checks the pose it reaches, the progress
 * it keeps for each kind of property and how often it reports the end. Run steps the scene and
 * then calls Update itself, so the element follows its tweens only while a test calls one of
 * these. Expected values are worked out from the pose the fixture sets, x 10 and y 20, plus the
 * movement. Tests with several cases call Stop between them, so that each case starts from that
 * pose again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiElements.h"
#include "game/ui/UIAnimationHelper.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::UI::testing {
namespace {

using engine::Vec3;

// A relative movement is added to the backed-up value: {30, 0, 0} takes x from 10 to 40. With
// relative false the movement is itself the target.
UITweenData Tween(PropertyType type, Vec3 movement, float duration, LoopMode loop = LoopMode::Once,
                  float delay = 0, bool relative = true) {
    UITweenData t;
    t.propertyType = type;
    t.movement = movement;
    t.duration = duration;
    t.loop = loop;
    t.delay = delay;
    t.relative = relative;
    return t;
}

// One UI element with a canvas group, played by hand one 1/60 s frame at a time.
class UIAnimationHelperTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Position and size are deliberately not zero, so a property put back to its backup can be
        // told from one merely cleared.
        rect = &engine::CreateUiElement("Element", engine::CreateCanvas("Canvas"));
        rect->SetAnchoredPosition({10, 20});
        rect->SetSizeDelta({100, 50});
        group = &rect->gameObject().AddComponent<engine::CanvasGroup>();
        Step();
    }
    // Plays `tweens` for `frames` frames; returns how many times the callback ran.
    int Run(const std::vector<UITweenData>& tweens, int frames, bool onceOnly = false,
            bool reverseCurve = false) {
        for (int i = 0; i < frames; ++i) {
            // The step comes first, so that each Update sees a new frame's time.
            Step();
            helper.Update(rect->gameObject(), tweens, false, reverseCurve, onceOnly);
        }
        // This is the running total, not the count for this call; a test that wants a fresh count
        // sets finished to 0 itself.
        return finished;
    }
    void PlayForward(PlayMode mode = PlayMode::Replay, float delay = 0) {
        helper.Play(
            PlayDirection::Forward, mode, [this] { ++finished; }, delay);
    }
    engine::Vec2 Position() const { return rect->AnchoredPosition(); }

    engine::RectTransform* rect = nullptr;
    engine::CanvasGroup* group = nullptr;
    UIAnimationHelper helper;
    int finished = 0;
};

TEST_F(UIAnimationHelperTest, AOnceTweenEndsOnTheFrameItWouldPassItsEndAndSitsOnTheTarget) {
    const std::vector tweens{Tween(PropertyType::Position, {30, 0, 0}, 0.2f)};
    PlayForward();
    // 0.2 s is 12 frames of 1/60 s: progress reaches 1 on the twelfth, ends on the 13th.
    EXPECT_EQ(Run(tweens, 12), 0);
    EXPECT_TRUE(helper.isPlaying);
    EXPECT_EQ(Run(tweens, 1), 1);
    EXPECT_FALSE(helper.isPlaying);
    EXPECT_FLOAT_EQ(Position().x, 40);
    EXPECT_EQ(Run(tweens, 3), 1) << "the callback ran once";
}

TEST_F(UIAnimationHelperTest, DurationsBelowAHundredthOfASecondCountAsOne) {
    for (float duration : {0.0f, -1.0f, 0.005f}) {
        SCOPED_TRACE(duration);
        finished = 0;
        // Stop returns the scale to 1, so every duration is measured from the same start and ends
        // on 1 + 1 = 2. On the first pass it runs before any Play, with nothing to put back.
        helper.Stop(false);
        PlayForward();
        // One frame of 1/60 s is more than 0.01 s: over at once.
        EXPECT_EQ(Run({Tween(PropertyType::Scale, {1, 1, 0}, duration)}, 1), 1);
        EXPECT_FLOAT_EQ(rect->transform().LocalScale().x, 2);
    }
}

TEST_F(UIAnimationHelperTest, ALoopNeverFinishesUnlessPlayedOnceOnly) {
    const std::vector tweens{Tween(PropertyType::Rotation, {0, 0, 90}, 0.1f, LoopMode::Loop)};
    PlayForward();
    EXPECT_EQ(Run(tweens, 120), 0);
    EXPECT_TRUE(helper.isPlaying);
    // onceOnly belongs to Update, so the loop already running can be ended by it. Ten frames are
    // 0.167 s, longer than one 0.1 s pass, so an end is reached wherever the loop stood.
    EXPECT_EQ(Run(tweens, 10, /*onceOnly=*/true), 1);
}

TEST_F(UIAnimationHelperTest, ADelayedTweenLeavesItsPropertyAtTheBackupUntilTheDelayEnds) {
    const std::vector tweens{Tween(PropertyType::Position, {0, 60, 0}, 0.2f, LoopMode::Once, 0.5f)};
    PlayForward();
    Run(tweens, 29);  // 0.483 s
    EXPECT_FLOAT_EQ(Position().y, 20);
    // 32 frames in all are 0.533 s, just past the 0.5 s delay.
    Run(tweens, 3);
    EXPECT_GT(Position().y, 20);
}

TEST_F(UIAnimationHelperTest, StopPutsEveryPropertyBackAsTheBackupHeldIt) {
    const std::vector tweens{Tween(PropertyType::Position, {5, 5, 0}, 0.5f),
                             Tween(PropertyType::Rotation, {0, 0, 45}, 0.5f),
                             Tween(PropertyType::Scale, {1, 1, 0}, 0.5f),
                             Tween(PropertyType::Size, {40, 40, 0}, 0.5f),
                             Tween(PropertyType::Alpha, {-1, 0, 0}, 0.5f),
                             Tween(PropertyType::Custom, {9, 9, 9}, 0.5f)};
    PlayForward();
    Run(tweens, 10);
    // Without proof that the tweens moved something, the checks after Stop would also pass for a
    // helper that did nothing. Ten frames are a third of 0.5 s, so x is on its way from 10 to 15.
    ASSERT_NE(Position().x, 10);
    ASSERT_LT(group->Alpha(), 1);
    helper.Stop(false);
    EXPECT_FLOAT_EQ(Position().x, 10);
    EXPECT_FLOAT_EQ(Position().y, 20);
    EXPECT_NEAR(rect->transform().LocalEulerAngles().z, 0, 1e-3f);
    EXPECT_FLOAT_EQ(rect->transform().LocalScale().x, 1);
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, 100);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_FALSE(helper.HasBackup());
    EXPECT_FLOAT_EQ(helper.Rate(PropertyType::Position), 0);
}

TEST_F(UIAnimationHelperTest, TweensOfOneKindShareAProgressSlotAndTheLaterOneWins) {
    const std::vector tweens{Tween(PropertyType::Position, {100, 0, 0}, 1.0f),
                             Tween(PropertyType::Position, {0, 0, 0}, 0.1f, LoopMode::Once, 0,
                                   /*relative=*/false)};
    PlayForward();
    // Per frame the slot gains 1/60 from the first tween and 1/6 from the second: 0.55 after three
    // frames, where the second alone would give 0.5. The second heads for x = 0, the first for
    // 110, so x below 10 shows which one wrote last.
    Run(tweens, 3);
    // Both advance the one slot (the second by ten times as much); the second writes last.
    EXPECT_GT(helper.Rate(PropertyType::Position), 3 / 60.0f / 0.1f);
    EXPECT_LT(Position().x, 10);
}

TEST_F(UIAnimationHelperTest, PingPongGoesOutAndBackAndADelayedLoopWaitsBetweenPasses) {
    struct Case {
        const char* name;
        LoopMode loop;
        float delay;
        int frames;
        float expectedX;  // backup 10, movement +30
    };
    // At 0.2 s a pass is 12 frames: 6 frames give 10 + 15 = 25, and 24 go out and back. The
    // delayed loop waits 0.2 s, moves for 0.2 s, then waits again, so 27 frames (0.45 s) fall in
    // the second wait. One frame moves x by 2.5, so the tolerance of 0.6 catches a pass that is
    // one frame off.
    const Case cases[] = {
        {"ping-pong, half way out", LoopMode::PingPong, 0, 6, 25},
        {"ping-pong, back home", LoopMode::PingPong, 0, 24, 10},
        {"delayed loop, at the end of its pass, waiting", LoopMode::DelayedLoop, 0.2f, 27, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        helper.Stop(false);
        PlayForward();
        Run({Tween(PropertyType::Position, {30, 0, 0}, 0.2f, c.loop, c.delay)}, c.frames);
        EXPECT_NEAR(Position().x, c.expectedX, 0.6f);
    }
}

TEST_F(UIAnimationHelperTest, SkipReplayAndPlaySetTheProgressTheirOwnWay) {
    const std::vector tweens{Tween(PropertyType::Position, {60, 0, 0}, 1.0f)};
    PlayForward();
    Run(tweens, 30);  // half way
    const float half = helper.Rate(PropertyType::Position);
    // The checks from here on read the helper with no Update in between, so they see what Play
    // itself sets. A reverse pass runs from 1 down to 0, and a delay still to wait is held as a
    // negative number.
    helper.Play(PlayDirection::Reverse, PlayMode::Play, {}, 0);
    EXPECT_FLOAT_EQ(helper.Rate(PropertyType::Position), half) << "Play keeps the progress";
    helper.Play(PlayDirection::Reverse, PlayMode::Skip, {}, 0.5f);
    EXPECT_FLOAT_EQ(helper.Rate(PropertyType::Position), 0) << "Skip: the end of a reverse pass";
    EXPECT_FLOAT_EQ(helper.Delay(PropertyType::Position), 0) << "with no delay";
    helper.Play(PlayDirection::Reverse, PlayMode::Replay, {}, 0.5f);
    EXPECT_FLOAT_EQ(helper.Rate(PropertyType::Position), 1) << "Replay: its start";
    EXPECT_FLOAT_EQ(helper.Delay(PropertyType::Position), -0.5f);
}

TEST_F(UIAnimationHelperTest, AnEmptyListFinishesAtOnceAndAReversedCurveIsMirrored) {
    PlayForward();
    EXPECT_EQ(Run({}, 1), 1);

    UITweenData eased = Tween(PropertyType::Position, {100, 0, 0}, 1.0f);
    eased.curve.ease = engine::Ease::InQuad;
    helper.Stop(false);
    helper.ResetTime(PlayDirection::Forward, 0.25f, 0);
    helper.Update(rect->gameObject(), std::vector{eased}, false, false, true);
    const float plain = Position().x - 10;
    // Update has moved the progress on by a frame, so it is set back to 0.25 for both curves to be
    // read at the same point.
    helper.ResetTime(PlayDirection::Forward, 0.25f, 0);
    helper.Update(rect->gameObject(), std::vector{eased}, false, true, true);
    const float mirrored = Position().x - 10;
    // InQuad at ~0.27 is ~7; mirrored, 1 - (1 - 0.27)^2 is ~47.
    EXPECT_LT(plain, 10);
    EXPECT_GT(mirrored, 40);
}

}  // namespace
}  // namespace Scripts::UI::testing
