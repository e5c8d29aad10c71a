#include "game/scenes/BootScene.h"

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ads/GDPR.h"
#include "game/game_flow/Startup.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/localisation/LocalizationKeys.h"
#include "game/scenes/AdsUi.h"
#include "game/scenes/SaveNoticeUi.h"
#include "game/ui/DungBallRoller.h"
#include "game/ui/RotateUI.h"
#include "game/ui/UiKit.h"

namespace Scenes {

namespace {

namespace UI = Scripts::UI;

constexpr float kBallSize = 44;
constexpr float kRollWidth = 260;
constexpr float kRollSeconds = 2.4f;

// A small beetle rolling a ball to and fro along the bottom of the splash; the ball turns
// as it rolls (DungBallRoller).
void BuildRoller(engine::RectTransform& canvas) {
    engine::RectTransform& track =
        UI::CreateBox(canvas, "Roller", {0, 140}, {kRollWidth, 90}, {0.5f, 0});
    engine::RectTransform& beetle =
        UI::CreateBox(track, "Beetle", {-kRollWidth / 2, 0}, {96, 72}, {0.5f, 0});
    auto& beetleImage = beetle.gameObject().AddComponent<engine::UiImage>();
    beetleImage.SetSprite("beetle");
    beetleImage.SetRaycastTarget(false);
    engine::RectTransform& ball = UI::CreateBox(beetle, "DungBall", {64, kBallSize / 2 - 2},
                                                {kBallSize, kBallSize}, {0.5f, 0});
    ball.SetPivot({0.5f, 0.5f});
    auto& ballImage = ball.gameObject().AddComponent<engine::UiImage>();
    ballImage.SetSprite("ball");
    ballImage.SetColor({0.72f, 0.55f, 0.36f, 1});
    ballImage.SetRaycastTarget(false);
    auto& roller = track.gameObject().AddComponent<UI::DungBallRoller>();
    roller.dungBeetle = &beetle.gameObject();
    roller.dungBall = &ball.gameObject();
    roller.ballDiameter = kBallSize;
    const engine::Vec3 from = beetle.transform().LocalPosition();
    engine::DoLocalMove(beetle.transform(), {kRollWidth / 2 - 50, from.y, from.z}, kRollSeconds)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace

void BuildBootScene() {
    engine::GameObject& camera = engine::GameObject::Create("Main Camera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>();
    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();

    engine::RectTransform& canvas = UI::CreateScreenCanvas("SplashCanvas", 0);
    engine::RectTransform& back = UI::CreateFill(canvas, "Background");
    back.gameObject().AddComponent<engine::UiImage>().SetColor({0.08f, 0.09f, 0.14f, 1});
    UI::CreateLabel(canvas, "Title", "DEEPDROP", {0, 120}, {680, 190}, 96);
    // What a player reads while the game gets ready, beside a ticking spinner.
    Scripts::Localization::SetLanguageText(
        Scripts::Localization::Keys::kLoading,
        UI::CreateLabel(canvas, "Loading", "", {76, -200}, {300, 64}, 38, UI::Palette::kSoftText,
                        engine::TextAlignment::Left));
    engine::RectTransform& spinner = UI::CreateBox(canvas, "Spinner", {-104, -200}, {52, 52});
    auto& spinnerImage = spinner.gameObject().AddComponent<engine::UiImage>();
    spinnerImage.SetSprite("spinner");
    spinnerImage.SetColor(UI::Palette::kSoftText);
    auto& tick = spinner.gameObject().AddComponent<UI::RotateUI>();
    tick._step = true;
    tick._speed = 5;
    tick._angle = 45;
    BuildRoller(canvas);

    // The boot step, for whoever debugs the boot; a player is not shown it.
    engine::RectTransform& step = UI::CreateBox(canvas, "InitMessage", {0, -280}, {600, 40});
    engine::UiText& stepText = UI::AddText(step, "", 24, engine::Color::Clear());

    engine::GameObject& boot = engine::GameObject::Create("Startup");
    auto& startup = boot.AddComponent<Main::Scripts::System::Startup>();
    startup.initMessage = &stepText;
    startup.gdpr = &boot.AddComponent<Ads::GDPR>();
    // Made once, here: it stays for the whole run.
    BuildInterstitialTimer();
    BuildSaveNotice();
}

}  // namespace Scenes
