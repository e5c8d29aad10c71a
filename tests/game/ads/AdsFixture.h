#pragma once
// A headless scene on the manual clock with the game's audio (AudioFixture), a fresh ad
// manager on a fault-injecting network (two interstitials, one rewarded unit, a banner,
// interval 15 s) and a recording attribution SDK. The network answers loads on the next
// frame unless a test holds them.

#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AttributionSDKProvider.h"
#include "game/ads/FaultInjectingAdNetwork.h"
#include "game/ads/TokenObject.h"
#include "tests/game/audio/AudioFixture.h"

namespace Ads::testing {

inline AdsManagerSettings TestUnits() {
    AdsManagerSettings s;
    s.interstitialAdUnitIDs = {"i1", "i2"};
    s.rewardedAdUnitIDs = {"r1"};
    s.bannerAdUnitID = "b1";
    s.interval = 15;
    return s;
}

class AdsFixture : public Scripts::Services::testing::AudioFixture {
  protected:
    void SetUp() override {
        AudioFixture::SetUp();
        Install(TestUnits(), {});
    }
    void TearDown() override {
        // The next test (or the process) starts on a quiet manager of its own.
        AdsManager::Install(TestUnits(), nullptr);
        AttributionSDKProvider::Install(nullptr);
        AudioFixture::TearDown();
    }

    void Install(AdsManagerSettings settings, FaultInjectingAdNetwork::Faults faults) {
        auto network = std::make_unique<FaultInjectingAdNetwork>(faults);
        sdk = network.get();
        ads = &AdsManager::Install(std::move(settings), std::move(network));
        auto recorder = std::make_unique<RecordingAttribution>();
        attribution = recorder.get();
        AttributionSDKProvider::Install(std::move(recorder));
    }

    // Starts the manager and steps until it is up (or `frames` have run).
    void Init(int frames = 2) {
        ads->InitAdsAsync({}).Forget();
        Step(frames);
    }

    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    // A button with its holder, as a reward button gives them to the manager.
    struct RewardUi {
        engine::Button* button;
        engine::GameObject* loading;
        TokenObject* holder;
    };
    RewardUi MakeRewardUi() {
        engine::RectTransform& rect = engine::CreateUiElement("Reward");
        rect.gameObject().AddComponent<engine::UiImage>();
        auto& button = rect.gameObject().AddComponent<engine::Button>();
        engine::GameObject& loading = engine::GameObject::Create("Loading", &rect.transform());
        loading.SetActive(false);
        return {&button, &loading, &rect.gameObject().AddComponent<TokenObject>()};
    }

    // Asks for rewarded unit 0 with hooks that write to `journal`.
    void AskReward(const RewardUi& ui) {
        ads->ShowRewardedAd(
            0, [this] { journal.push_back("start"); }, [this] { journal.push_back("end"); },
            [this] { journal.push_back("reward"); }, [this] { journal.push_back("failed"); },
            ui.button, ui.loading, ui.holder, "place");
    }

    FaultInjectingAdNetwork* sdk = nullptr;
    AdsManager* ads = nullptr;
    RecordingAttribution* attribution = nullptr;
    std::vector<std::string> journal;
};

}  // namespace Ads::testing
