#pragma once
// The game's scenes registered on a 720x1280 screen, with progress kept in memory for the
// test alone.

#include <memory>

#include "engine/camera/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/SceneFixture.h"

namespace Scenes::testing {

class GameSceneFixture : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        prefs_ = std::make_unique<engine::ScopedMemoryPlayerPrefs>();
        engine::Screen::SetSize(720, 1280);
        RegisterGameScenes();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        prefs_.reset();
        engine::Screen::Reset();
    }

  private:
    std::unique_ptr<engine::ScopedMemoryPlayerPrefs> prefs_;
};

}  // namespace Scenes::testing
