#include "game/game_flow/Startup.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Coroutines.h"
#include "engine/time/Time.h"
#include "game/game_flow/SceneChanger.h"

namespace Main::Scripts::System {

namespace {

void Show(const engine::Ref<engine::UiText>& label, const char* text) {
    if (engine::UiText* shown = label.Get())
        shown->SetText(text);
}

}  // namespace

void Startup::Start() {
    engine::GameObject& tokenObject = engine::GameObject::Create("initTokenObject");
    tokenObject.SurviveSceneLoad();
    BootAsync(initMessage, tokenObject.GetCancellationTokenOnDestroy()).Forget();
}

engine::Task<> Startup::BootAsync(engine::Ref<engine::UiText> initMessage,
                                  engine::CancellationToken token) {
    // Consent: the consent flow (which also starts the ad mediation SDK) is awaited here.
    // It arrives with the ads and consent code; until then there is no consent to ask
    // for, and the boot goes straight on.

    while (!engine::Device::ActivityExists())
        co_await engine::Delay(kActivityPollSeconds, token);

    // A store that cannot take the marker (a read-only or full disk) must not stop the
    // boot: the game plays on with progress in memory and the save notice tells why.
    if (!engine::PlayerPrefs::HasKey(kFirstFlagKey)) {
        try {
            engine::PlayerPrefs::SetInt(kFirstFlagKey, 1);
        } catch (const engine::PreferenceStoreException& e) {
            engine::Log::Warning(std::string("The first-launch marker was refused: ") + e.Detail());
        }
        engine::PlayerPrefs::TrySave();
    }

    const double splashStart = engine::Time::TimeSinceStart();
    Show(initMessage, kAttributionLabel);
    // Attribution: the analytics SDK's start-up is awaited here. It arrives with the ads
    // and consent code; until then nothing is started, and the splash minimum below
    // still holds.

    Show(initMessage, kSceneLabel);
    co_await engine::WaitUntil(
        [splashStart] { return engine::Time::TimeSinceStart() - splashStart > kSplashSeconds; },
        token);

    if (SceneChanger* changer = SceneChanger::Instance())
        changer->SceneChangeAsync(kBlockSceneName, 0, 0.5f).Forget();
}

}  // namespace Main::Scripts::System
