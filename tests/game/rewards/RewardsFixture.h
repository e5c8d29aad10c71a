#pragma once
// A game scene for the reward tests: in-memory preferences, a main camera, a screen
// canvas with a counter pivot, floating-text templates and particle systems that
// emit only when asked.

#include <memory>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiText.h"
#include "game/audio/AudioManager.h"
#include "game/kit/PoolManager.h"
#include "game/kit/SceneDirectlyManager.h"
#include "game/rewards/ParticleUIAttractor.h"
#include "game/rewards/WorldTextManager.h"
#include "game/time/TimeScaleManager.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::Player::Testing {

class RewardsFixture : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        prefs_ = std::make_unique<engine::ScopedMemoryPlayerPrefs>();
        engine::SceneRegistry::Register("BlockScene", [] {});
        engine().Boot("BlockScene");
        using VelmoraKit::Common::AddManager;
        AddManager<VelmoraKit::Common::PoolManager>();
        AddManager<SceneDirectlyManager>();
        AddManager<TimeScaleManager>();
        AddManager<Services::AudioManager>();
        AddMainCamera({0, 0, -10});
        canvas_ = &engine::CreateCanvas("HUD");
        WorldTextManager& texts = AddManager<WorldTextManager>();
        for (const char* name : {"DefaultText", "GemText", "DamageText", "PowerUpText"})
            texts.textTemplates.emplace_back(name, [](engine::GameObject& root) {
                WorldText& text = root.AddComponent<WorldText>();
                text.message = &root.AddComponent<engine::TextRenderer>();
            });
    }
    void TearDown() override {
        SceneFixture::TearDown();
        prefs_.reset();
    }

    engine::MemoryPreferenceStore& Prefs() { return prefs_->Store(); }

    // A counter pivot at the canvas's top right, like the game's counters.
    engine::RectTransform& Pivot(const std::string& name) {
        engine::RectTransform& pivot = engine::CreateUiElement(name, *canvas_);
        pivot.SetAnchors({1, 1}, {1, 1});
        pivot.SetAnchoredPosition({-100, -100});
        pivot.SetSizeDelta({80, 80});
        return pivot;
    }
    engine::UiText& Label(const std::string& name) {
        return engine::CreateUiElement(name, *canvas_).gameObject().AddComponent<engine::UiText>();
    }
    // A particle system that does nothing until told, with an attractor on it.
    UI::ParticleUIAttractor& Attractor(const std::string& name, engine::RectTransform* target) {
        engine::GameObject& object = engine::GameObject::Create(name);
        engine::ParticleSystem& system = object.AddComponent<engine::ParticleSystem>();
        system.Settings().playOnAwake = false;
        system.Settings().rateOverTime = 0;
        system.Settings().startLifetime = 1;
        system.Settings().startSpeed = 0;
        UI::ParticleUIAttractor& attractor = object.AddComponent<UI::ParticleUIAttractor>();
        attractor.SetUITarget(target);
        return attractor;
    }
    // Every floating text out of the pool now, oldest first.
    std::vector<std::string> ShownTexts() {
        std::vector<std::string> texts;
        for (WorldText* t : engine::World::FindObjectsOfType<WorldText>(false))
            if (t->Message())
                texts.push_back(t->Message()->Text());
        return texts;
    }

    engine::RectTransform* canvas_ = nullptr;

  private:
    std::unique_ptr<engine::ScopedMemoryPlayerPrefs> prefs_;
};

}  // namespace Scripts::Player::Testing
