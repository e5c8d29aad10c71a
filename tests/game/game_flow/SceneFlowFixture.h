#pragma once
// A headless engine with the real SceneChanger template and small named scenes that
// note each build, for the scene change and boot tests.

#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/game_flow/SceneChanger.h"
#include "game/scenes/BootScene.h"
#include "tests/support/SceneFixture.h"

namespace Main::Scripts::System::Testing {

class SceneFlowFixture : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::TemplateRegistry::Clear();
        Scenes::RegisterSceneChangerTemplate();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        engine::TemplateRegistry::Clear();
    }

    // A scene that notes "<name>@<frame>" in `builds` each time it is built.
    void AddScene(const std::string& name) {
        engine::SceneRegistry::Register(name, [this, name] {
            builds.push_back(name + "@" + std::to_string(engine::Time::FrameCount()));
        });
    }
    static float CoverAlpha(SceneChanger& changer) {
        engine::CanvasGroup* cover = changer.fadeCanvases.at(0).Get();
        return cover && cover->gameObject().ActiveSelf() ? cover->Alpha() : 0.0f;
    }
    // Steps single frames until the condition holds; returns the frames stepped, or -1.
    template <class Condition>
    int StepUntil(Condition condition, int limit = 2000) {
        for (int frames = 0; frames < limit; ++frames) {
            if (condition())
                return frames;
            Step();
        }
        return -1;
    }

    std::vector<std::string> builds;
    engine::ScopedMemoryPlayerPrefs prefs;
};

}  // namespace Main::Scripts::System::Testing
