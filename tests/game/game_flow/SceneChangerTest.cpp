/*
 * Checks how SceneChanger swaps scenes behind its cover: one request at a time, the current and
 * previous names kept, the UI switched off meanwhile. Each test starts on the booted scene
 * "First", fires SceneChangeAsync without awaiting it and drives it by stepping frames. What was
 * loaded is read from `builds`, where each scene registered by AddScene notes its own build. The
 * template must be registered before the first call of Instance(), which makes the changer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/game_flow/SceneFlowFixture.h"

namespace Main::Scripts::System::Testing {
namespace {

using ::testing::ElementsAre;

class SceneChangerTest : public SceneFlowFixture {
  protected:
    void SetUp() override {
        SceneFlowFixture::SetUp();
        AddScene("First");
        AddScene("Second");
        engine().Boot("First");
        // Booting builds "First" and so notes it; cleared here, `builds` holds just the loads a
        // test asks for.
        builds.clear();
    }
};

TEST_F(SceneChangerTest, IsMadeOnceFromItsTemplateAndSurvivesLoads) {
    SceneChanger* changer = SceneChanger::Instance();
    ASSERT_NE(changer, nullptr);
    EXPECT_EQ(SceneChanger::Instance(), changer);
    EXPECT_TRUE(changer->gameObject().SurvivesSceneLoad());
    EXPECT_EQ(changer->CurrentSceneName(), "First");
    EXPECT_EQ(changer->PrevSceneName(), "First");
    EXPECT_EQ(CoverAlpha(*changer), 0.0f) << "covers start hidden";
}

TEST_F(SceneChangerTest, ASecondRequestWhileChangingIsDroppedAndTheFirstCompletes) {
    SceneChanger& changer = *SceneChanger::Instance();
    changer.SceneChangeAsync("Second", 0, 0.5f).Forget();
    changer.SceneChangeAsync("First", 0, 0.5f).Forget();
    // True before a frame is stepped: the first request takes the changer within its own call,
    // which is what lets the second be dropped.
    EXPECT_TRUE(changer.IsChanging());
    Step(300);
    EXPECT_FALSE(changer.IsChanging());
    ASSERT_EQ(builds.size(), 1u);
    // Each note ends in a frame number, so just the seven characters up to the @ are compared.
    EXPECT_EQ(builds[0].substr(0, 7), "Second@");
    EXPECT_EQ(changer.CurrentSceneName(), "Second");
    EXPECT_EQ(changer.PrevSceneName(), "First");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Second");
    // Idle again: the next request is served.
    changer.SceneChangeAsync("First", 0, 0.1f).Forget();
    Step(300);
    EXPECT_EQ(builds.size(), 2u);
    EXPECT_EQ(changer.PrevSceneName(), "Second");
}

TEST_F(SceneChangerTest, AReloadKeepsBothNames) {
    SceneChanger& changer = *SceneChanger::Instance();
    changer.SceneChangeAsync("Second", 0, 0.5f).Forget();
    Step(300);
    changer.SceneChangeAsync("Second", 0, 0.5f).Forget();
    Step(300);
    EXPECT_EQ(builds.size(), 2u);
    EXPECT_EQ(changer.CurrentSceneName(), "Second");
    EXPECT_EQ(changer.PrevSceneName(), "First");
}

// Frames of 0.01 s: the cover fades in for 0.5 s, the scene is swapped under the full
// cover, then the delay and a fade out of 0.5 s follow, whatever the delay.
TEST_F(SceneChangerTest, FadesInAndOutForHalfASecondEachAroundTheDelay) {
    for (float delay : {0.1f, 1.5f}) {
        SCOPED_TRACE(delay);
        SceneChanger& changer = *SceneChanger::Instance();
        const double start = engine::Time::TimeSinceStart();
        changer.SceneChangeAsync("Second", 0, delay).Forget();
        // -1 marks a moment not seen yet; if one does not come, it stays -1 and the checks below
        // fail.
        double full = -1, built = -1, clear = -1;
        for (int frame = 0; frame < 400 && changer.IsChanging(); ++frame) {
            const std::size_t before = builds.size();
            Step(1, 0.01);
            const double now = engine::Time::TimeSinceStart() - start;
            if (full < 0 && CoverAlpha(changer) == 1.0f)
                full = now;
            if (built < 0 && builds.size() > before)
                built = now;
        }
        clear = engine::Time::TimeSinceStart() - start;
        EXPECT_NEAR(full, 0.5, 0.021);
        EXPECT_GE(built, full);
        EXPECT_NEAR(clear, 0.5 + delay + 0.5, 0.06);
        EXPECT_EQ(CoverAlpha(changer), 0.0f);
        // CoverAlpha gives 0 for an inactive cover as well as for a transparent one, so that the
        // object is off needs its own check.
        EXPECT_FALSE(changer.fadeCanvases[0]->gameObject().ActiveSelf());
        builds.clear();
    }
}

TEST_F(SceneChangerTest, SwitchesTheUiOffDuringTheChangeAndBackOnAfter) {
    auto& events = engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    // The component is read again after the swap; without this the load would take its object away
    // and leave `events` dangling.
    events.gameObject().SurviveSceneLoad();
    SceneChanger& changer = *SceneChanger::Instance();
    changer.SceneChangeAsync("Second", 0, 0.5f).Forget();
    EXPECT_FALSE(events.Enabled());
    Step(300);
    EXPECT_TRUE(events.Enabled());
}

TEST_F(SceneChangerTest, AnUnknownSceneIsRefusedAndLeavesTheChangerIdle) {
    engine::LogCapture log;
    SceneChanger& changer = *SceneChanger::Instance();
    changer.SceneChangeAsync("Nowhere", 0, 0.5f).Forget();
    EXPECT_FALSE(changer.IsChanging());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Nowhere"));
    EXPECT_EQ(changer.CurrentSceneName(), "First");
}

TEST_F(SceneChangerTest, WithoutItsTemplateThereIsNoChangerAndAnError) {
    // This has to come before the first Instance() of the test, as a changer already made would
    // not need the template.
    engine::TemplateRegistry::Clear();
    engine::LogCapture log;
    EXPECT_EQ(SceneChanger::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "SceneChanger template is missing from the resources"));
}

}  // namespace
}  // namespace Main::Scripts::System::Testing
