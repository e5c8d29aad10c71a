/*
 * Carries the launch from the boot scene to the game scene as one long coroutine. Start passes the
 * scene references by value into static tasks, so they use no member of a component that may be
 * unloaded meanwhile. BootAsync runs ConsentAsync beside itself and watches it with a time limit,
 * then awaits the remaining steps one after another. One token, owned by an object that outlives
 * scene loads, is shared by all the waits.
 */
#include "game/game_flow/Startup.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Coroutines.h"
#include "engine/time/Time.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AttributionSDKProvider.h"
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
    BootAsync(initMessage, gdpr, tokenObject.GetCancellationTokenOnDestroy()).Forget();
}

engine::Task<> Startup::ConsentAsync(engine::Ref<Ads::GDPR> gdpr, engine::CancellationToken token) {
    // An empty reference skips only the consent step and the ads are still loaded; an exception
    // from InitAsync leaves before LoadAds.
    if (Ads::GDPR* step = gdpr.Get())
        co_await step->InitAsync(token);
    // Ready when wanted: the interstitials, the rewarded ads and the banner.
    Ads::AdsManager::Instance().LoadAds();
}

engine::Task<> Startup::BootAsync(engine::Ref<engine::UiText> initMessage,
                                  engine::Ref<Ads::GDPR> gdpr, engine::CancellationToken token) {
    if (gdpr) {
        Show(initMessage, kConsentLabel);
        engine::Task<> consent = ConsentAsync(gdpr, token);
        // Grows only in frames without the form. With 3 s of silence, 30 s of form and 2.1 s more
        // silence it reaches 5.1, and the wait ends. The lambda may hold it by reference because
        // both locals live in this coroutine's frame.
        double silent = 0;
        co_await engine::WaitUntil(
            [&consent, &silent] {
                if (consent.IsCompleted())
                    return true;
                if (!Ads::GDPR::IsConsentFormShowing())
                    silent += engine::Time::UnscaledDeltaTime();
                return silent > kSilentSdkSeconds;
            },
            token);
        if (!consent.IsCompleted()) {
            engine::Log::Warning("the ad SDK has not started; the game goes on without it");
            consent.Forget();
        } else if (consent.Status() == engine::TaskStatus::Faulted) {
            try {
                // Asked only for its exception: Result() rethrows what the step failed with, so
                // that the message can be logged.
                consent.Result();
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("the consent step failed: ") + e.what());
            }
        }
    }

    while (!engine::Device::ActivityExists())
        co_await engine::Delay(kActivityPollSeconds, token);

    if (!engine::PlayerPrefs::HasKey(kFirstFlagKey)) {
        engine::PlayerPrefs::SetInt(kFirstFlagKey, 1);
        engine::PlayerPrefs::Save();
    }

    // Taken before the attribution start, whose time therefore counts towards the splash: 0.4 s
    // spent there leaves about 0.6 s to wait, 3 s leaves none.
    const double splashStart = engine::Time::TimeSinceStart();
    Show(initMessage, kAttributionLabel);
    try {
        co_await Ads::AttributionSDKProvider::Init(token);
    } catch (const engine::OperationCanceledException&) {
        // Cancellation must pass through; caught by the handler below it would be logged as a
        // failure and the boot would carry on.
        throw;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("the attribution start failed: ") + e.what());
    }

    Show(initMessage, kSceneLabel);
    co_await engine::WaitUntil(
        [splashStart] { return engine::Time::TimeSinceStart() - splashStart > kSplashSeconds; },
        token);

    if (SceneChanger* changer = SceneChanger::Instance())
        changer->SceneChangeAsync(kBlockSceneName, 0, 0.5f).Forget();
}

}  // namespace Main::Scripts::System
