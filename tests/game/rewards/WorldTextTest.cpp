/*
 * Tests the floating texts and the particle bursts that the gem, coin and ball effects managers
 * play. A text is taken from a pool by template index, flies and fades, then returns, and the
 * tests follow it through the pool's active count and the manager's shown count. The burst tests
 * hand a silent particle system to a manager and read back what one call emitted. Both fixtures
 * create their managers inside the scene's builder, so templates and systems can be assigned only
 * after Boot.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/ball/BallEffectsManager.h"
#include "game/block_field/InputManager.h"
#include "game/kit/PoolManager.h"
#include "game/rewards/CoinManager.h"
#include "game/rewards/GemManager.h"
#include "game/rewards/WorldTextManager.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::Player {
namespace {

using engine::GameObject;
using engine::Vec3;

// Without a message the text has nothing to fade, which is the case the real-time test needs. The
// body ignores gravity, so only the velocity passed to ShowMessage moves it.
WorldTextManager::TextTemplate TextTemplate(const char* name, bool withMessage) {
    return WorldTextManager::TextTemplate(name, [withMessage](GameObject& root) {
        WorldText& text = root.AddComponent<WorldText>();
        if (withMessage)
            text.message = &root.AddComponent<engine::TextRenderer>();
        engine::Rigidbody& rb = root.AddComponent<engine::Rigidbody>();
        rb.SetUseGravity(false);
        text.rb = &rb;
    });
}

class WorldTextTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::SceneRegistry::Register("BlockScene", [] {
            using VelmoraKit::Common::AddManager;
            AddManager<VelmoraKit::Common::PoolManager>();
            AddManager<Services::AudioManager>();
            AddManager<InputManager>();  // the coin manager collects while the finger is down
            AddManager<WorldTextManager>();
            AddManager<GemManager>();
            AddManager<CoinManager>();
            AddManager<BallEffectsManager>();
        });
        engine().Boot("BlockScene");
        // The position in this list is the index that ShowMessage and Active take: 0 plain, 1
        // bare, 2 damage.
        templates_ = {TextTemplate("PlainText", true), TextTemplate("BareText", false),
                      TextTemplate("DamageText", true)};
        // The manager receives copies while Active asks the pool with the fixture's own, so a
        // copied template must still lead to the same pool.
        WorldTextManager::Instance()->textTemplates = templates_;
    }
    WorldTextManager& Manager() { return *WorldTextManager::Instance(); }
    int Active(int index) {
        return VelmoraKit::Common::PoolManager::Instance()
            ->GetStatus<WorldText>(templates_[static_cast<std::size_t>(index)])
            .active;
    }
    std::vector<WorldTextManager::TextTemplate> templates_;
    // Looks only at active objects and keeps the last match; the result is null when no text of
    // that name is showing.
    WorldText* LastShown(const std::string& name) {
        WorldText* found = nullptr;
        for (WorldText* t : engine::World::FindObjectsOfType<WorldText>(false))
            if (t->Name() == name)
                found = t;
        return found;
    }
};

TEST_F(WorldTextTest, ATextFliesFadesAndGoesBackToThePool) {
    // The first pair is velocity and drag, the second group delay, fade duration and easing. The
    // text ends at 0.2 + 0.25 = 0.45 s, or frame 27, so frame 18 falls within the fade and frame
    // 30 after it.
    Manager().ShowMessage(WorldTextType::Damage, "12", 3, {1, 2, -1}, {{0, 4, 0}, 0.5f},
                          {0.2f, 0.25f, engine::Ease::Linear});
    WorldText* text = LastShown("DamageText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Message()->Text(), "12");
    EXPECT_EQ(text->transform().LocalScale(), Vec3(3, 3, 3));
    EXPECT_EQ(text->transform().Parent(), &Manager().transform())
        << "without a parent the text belongs to the manager, not the camera";
    EXPECT_FLOAT_EQ(text->Message()->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(text->Rb()->Drag(), 0.5f);

    Step(18);  // 0.3 s: past the delay, inside the fade
    EXPECT_LT(text->Message()->GetColor().a, 1.0f);
    EXPECT_GT(text->transform().Position().y, 2.0f) << "the body carries it upward";
    EXPECT_EQ(Active(2), 1);
    Step(12);  // 0.5 s in all
    EXPECT_EQ(Active(2), 0);
    EXPECT_FALSE(text->gameObject().ActiveSelf());
    // The manager must drop its own record too, not just hand the text back to the pool.
    EXPECT_EQ(Manager().ShownCount(), 0);
}

TEST_F(WorldTextTest, ATextWithoutMessageOrSpriteStaysForDelayPlusDurationOfRealTime) {
    Manager().ShowMessage(1, "+3", 2, {}, {}, 0, 0.2f, 0.1f, engine::Ease::InExpo);
    // With the game clock stopped, a wait on scaled time would never finish. The text lasts 0.2 +
    // 0.1 = 0.3 s, or 18 frames, so it is still out after 17 and back after 19.
    engine::Time::SetTimeScale(0);  // real time, whatever the game's clock does
    Step(17);                       // 0.283 s
    EXPECT_EQ(Active(1), 1);
    Step(2);
    EXPECT_EQ(Active(1), 0);
    // The time scale is global state, so it is restored before the test ends.
    engine::Time::SetTimeScale(1);
}

TEST_F(WorldTextTest, TextsGoBackToThePoolAtOnceWhenTheManagerIsDestroyed) {
    engine::GameObject& camera = engine::GameObject::Create("Camera");
    // Under the camera the text is no child of the manager, so destroying the manager does not
    // take it along and it has to be returned explicitly. Its two seconds are far from over, so
    // the return cannot come from a normal finish.
    Manager().ShowMessage(0, "+1", 2, {}, {}, 0, 1, 1, engine::Ease::Linear, &camera.transform());
    WorldText* text = LastShown("PlainText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->transform().Parent(), &camera.transform());
    engine::World::Destroy(&Manager().gameObject());
    // The step gives the destruction a frame to take effect before the pool is read.
    Step();
    EXPECT_EQ(Active(0), 0);
    EXPECT_FALSE(text->gameObject().ActiveSelf());
}

TEST_F(WorldTextTest, AnUnknownTemplateIsLoggedAndShowsNothing) {
    engine::LogCapture log;
    // Only indexes 0 to 2 exist. An index beyond them is logged as an error and leaves no text
    // counted as shown.
    Manager().ShowMessage(7, "x", 1, {}, {}, 0, 0, 0, engine::Ease::Linear);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no text template 7"));
    EXPECT_EQ(Manager().ShownCount(), 0);
}

// Has no text manager, since the bursts are checked through their particle systems alone.
class EffectsTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::SceneRegistry::Register("BlockScene", [] {
            using VelmoraKit::Common::AddManager;
            AddManager<VelmoraKit::Common::PoolManager>();
            AddManager<Services::AudioManager>();
            AddManager<InputManager>();
            AddManager<GemManager>();
            AddManager<CoinManager>();
            AddManager<BallEffectsManager>();
        });
        engine().Boot("BlockScene");
    }
    engine::ParticleSystem& System(const char* name) {
        engine::ParticleSystem& system =
            GameObject::Create(name).AddComponent<engine::ParticleSystem>();
        // With automatic play and the steady rate both off, the particle count equals what the
        // manager's calls emitted.
        system.Settings().playOnAwake = false;
        system.Settings().rateOverTime = 0;
        return system;
    }
};

TEST_F(EffectsTest, ItemEffectsEmitTheirCountWhereAsked) {
    engine::ParticleSystem& gems = System("Gems");
    engine::ParticleSystem& coins = System("Coins");
    GemManager::Instance()->gemEffects = &gems;
    CoinManager::Instance()->coinEffect = &coins;

    GemManager::Instance()->PlayEffect({2, -5, 0}, 7);
    CoinManager::Instance()->PlayCoinEffect({-1, -3, 0}, 10);
    // A count of 0 emits nothing and does not move the system either: the position below is still
    // that of the burst of 7.
    GemManager::Instance()->PlayEffect({0, 0, 0}, 0);
    EXPECT_EQ(gems.ParticleCount(), 7);
    EXPECT_EQ(gems.transform().Position(), Vec3(2, -5, 0));
    EXPECT_EQ(coins.ParticleCount(), 10);
    EXPECT_EQ(coins.transform().Position(), Vec3(-1, -3, 0));
}

TEST_F(EffectsTest, SmallBreakBurstsUseTheSmallStartSize) {
    engine::ParticleSystem& burst = System("Break");
    burst.Settings().startSize = 2;
    BallEffectsManager::Instance()->breakEffect = &burst;
    BallEffectsManager::Instance()->PlayBreakEffect({0, 1, 0}, 10, true);
    ASSERT_EQ(burst.ParticleCount(), 10);
    // The small flag overrides the system's start size of 2 with 0.75 for that burst.
    EXPECT_FLOAT_EQ(burst.LiveParticles()[0].startSize, 0.75f);
    BallEffectsManager::Instance()->PlayBreakEffect({0, 1, 0}, 2, false);
    // The second burst adds particles 10 and 11 after the first ten. Their size of 2 shows that
    // the small size did not stay behind in the settings.
    EXPECT_FLOAT_EQ(burst.LiveParticles()[11].startSize, 2.0f);
}

TEST_F(EffectsTest, AttackSparksPointAlongTheContactNormal) {
    engine::ParticleSystem& sparks = System("Sparks");
    BallEffectsManager::Instance()->attackEffect = &sparks;
    // The first argument is the normal. The system is turned so its forward axis matches it, here
    // straight up.
    BallEffectsManager::Instance()->PlayAttackEffect({0, 1, 0}, {3, 3, 0});
    EXPECT_EQ(sparks.ParticleCount(), 4);
    Vec3 forward = sparks.transform().TransformDirection({0, 0, 1});
    EXPECT_NEAR(forward.x, 0, 1e-5);
    EXPECT_NEAR(forward.y, 1, 1e-5);
    EXPECT_NEAR(forward.z, 0, 1e-5);
}

}  // namespace
}  // namespace Scripts::Player
