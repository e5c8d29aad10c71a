/*
 * Plays one whole session on the real boot scene and a small game scene built here, driving it
 * with the scripted finger and stepping frames until a condition holds. The test taps through the
 * ready screen and the result panels, while the goal's break, the star and the game over are
 * called straight on the flow object. Level progress passes between scenes and launches through an
 * in-memory preference store, which is copied out and handed to a second launch. Each launch must
 * install its store and register its scenes before booting.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/PlayPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiText.h"
#include "game/block_field/BlockManager.h"
#include "game/game_flow/SceneChanger.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/game_flow/Startup.h"
#include "game/scenes/BlockTemplate.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/FlowPanels.h"
#include "game/scenes/TouchSurface.h"
#include "tests/support/BareLevelManagers.h"
#include "tests/support/SceneFixture.h"

namespace Main::Scripts::System::Testing {
namespace {

using ::Scripts::BlockSystem::BlockManager;

// Boot, the ready screen, play, completion, the next level, a game over, retry, and a
// restart of the game with what it saved: all through the scripted finger on the real
// boot scene, the real changer and the real flow over a real field. The goal's break and
// the life points' game over are called as their owners will call them.
void BuildCycleScene() {
    // The camera comes first because the field below takes its address as the centre object.
    engine::GameObject& camera = engine::GameObject::Create("Main Camera");
    camera.transform().SetPosition({0, -4, -10});
    camera.AddComponent<engine::Camera>().SetOrthographicSize(8);
    using VelmoraKit::Common::AddManager;
    Scenes::testing::AddBareLevelManagers();
    Scenes::BuildTouchSurface();
    auto& field = AddManager<BlockManager>();
    field.blockTemplate = Scenes::MakeBlockTemplate("block_atlas");
    field.centerObject = &camera;

    auto& flow = AddManager<SceneProgressManager>();
    Scenes::BuildFlowPanels(flow);
}

class GameCycleTest : public engine::testing::SceneFixture {
  protected:
    // Starts the game afresh with `saved` as its stored preferences, so an empty map is a first
    // start. The registry is cleared before the changer's template is registered, so a second
    // launch in the same test does not meet the first one's entries. A failed wait returns from
    // this method only, not from the test that called it.
    void Launch(engine::PreferenceMap saved) {
        Restart();
        engine::PlayerPrefs::SetStore(std::make_unique<engine::MemoryPreferenceStore>(saved));
        engine::Screen::SetSize(720, 1280);
        engine::Device::SetActivityExists(true);
        engine::TemplateRegistry::Clear();
        Scenes::RegisterSceneChangerTemplate();
        engine::SceneRegistry::Register("Boot", Scenes::BuildBootScene);
        engine::SceneRegistry::Register(kBlockSceneName, BuildCycleScene);
        engine().Boot("Boot");
        Finger();
        ASSERT_TRUE(WaitFor([] { return OnReadyScreen(); }, 400)) << "boot reaches the game";
    }
    void TearDown() override {
        engine::Device::SetActivityExists(false);
        SceneFixture::TearDown();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::TemplateRegistry::Clear();
    }
    // Flushes first, so that values set but not yet saved are in the copy. The cast throws if the
    // store is not the in-memory one Launch installs.
    engine::PreferenceMap Saved() {
        engine::PlayerPrefs::Save();
        auto& store = dynamic_cast<engine::MemoryPreferenceStore&>(engine::PlayerPrefs::Store());
        return store.SavedValues();
    }
    // Checks before each step, so a condition that already holds costs no frame, and once more
    // after the last: 60 frames allow 61 checks.
    template <class Condition>
    bool WaitFor(Condition condition, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (condition())
                return true;
            Step();
        }
        return condition();
    }
    // Looked up on every call, so no pointer is kept across a scene change.
    static SceneProgressManager* Flow() {
        return engine::World::FindObjectOfType<SceneProgressManager>(true);
    }
    static bool Shown(const char* name) {
        engine::GameObject* object = engine::World::Find(name);
        return object && object->ActiveInHierarchy();
    }
    static bool OnReadyScreen() {
        SceneChanger* changer = SceneChanger::Instance();
        return Flow() && Shown("GameStartPanel") && changer && !changer->IsChanging();
    }
    // Holds the finger down for two frames and steps two more after the release, so a tap takes
    // four frames.
    void Tap(engine::Vec2 at) {
        Finger().Press(at);
        Step(2);
        Finger().Release();
        Step(2);
    }
    // The result screens' buttons can be pressed a moment after the panel shows.
    void TapButton() {
        ASSERT_TRUE(WaitFor([] { return !app::VisibleButtonCentres().empty(); }, 60));
        auto buttons = app::VisibleButtonCentres();
        ASSERT_EQ(buttons.size(), 1u);
        Tap(buttons[0]);
    }
    void StartPlaying() {
        // The middle of the 720 by 1280 screen.
        Tap({360, 640});
        ASSERT_TRUE(WaitFor([] { return !Shown("GameStartPanel"); }, 60)) << "the first touch";
    }
};

TEST_F(GameCycleTest, BootPlayCompleteNextGameOverRetryAndRestart) {
    Launch({});
    EXPECT_EQ(Flow()->PlayedLevel(), 0);
    EXPECT_EQ(engine::World::Find("LevelText")->GetComponent<engine::UiText>()->Text(), "Level 1");
    EXPECT_TRUE(app::VisibleButtonCentres().empty()) << "no button on the ready screen";

    StartPlaying();
    Flow()->GoalBreak();
    Flow()->GetStar();
    ASSERT_TRUE(WaitFor([] { return Shown("GameCompletePanel"); }, 60));
    EXPECT_EQ(SceneProgressManager::CurrentLevel(), 0);
    TapButton();
    EXPECT_EQ(SceneProgressManager::CurrentLevel(), 1) << "stored when next is pressed";
    // OnReadyScreen comes first in the condition because it also checks that a flow exists before
    // PlayedLevel is read from it.
    ASSERT_TRUE(WaitFor([] { return OnReadyScreen() && Flow()->PlayedLevel() == 1; }, 400));

    StartPlaying();
    Flow()->GameOver();
    ASSERT_TRUE(WaitFor([] { return Shown("GameOverPanel"); }, 10));
    TapButton();
    // StartPlaying has already waited for the start panel to go, so this waits for it to show
    // again.
    ASSERT_TRUE(WaitFor([] { return OnReadyScreen(); }, 400));
    EXPECT_EQ(Flow()->PlayedLevel(), 1) << "a retry plays the same level";
    EXPECT_EQ(SceneProgressManager::CurrentLevel(), 1);

    // Copied before the relaunch, which replaces the store.
    engine::PreferenceMap saved = Saved();
    Launch(saved);
    EXPECT_EQ(Flow()->PlayedLevel(), 1) << "the next launch goes on where the last left";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Startup::kFirstFlagKey), 1);
}

}  // namespace
}  // namespace Main::Scripts::System::Testing
