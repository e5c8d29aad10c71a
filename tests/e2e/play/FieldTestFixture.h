#pragma once
// The game's "FieldTest" scene (a real generated field with the real touch surface and
// swiper) on a portrait screen, with the scripted finger installed.

#include "engine/camera/Screen.h"
#include "game/scenes/FieldTestScene.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/SceneFixture.h"

namespace app::testing {

class FieldTestFixture : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Screen::SetSize(720, 1280);
        Scenes::RegisterGameScenes();
        engine().Boot(Scenes::kFieldTestScene);
        Finger();
    }
};

}  // namespace app::testing
