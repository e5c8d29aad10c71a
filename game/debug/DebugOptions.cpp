/*
 * Backs the debug panel's page with properties that, apart from the time scale, keep no copy of
 * their value: each read or write goes to the running scene's managers or to a static switch at
 * that moment. OnStartup fills the one slot that Current reads and registers the page. The page's
 * callbacks call the same setters as code does, so their checks hold for both.
 */
#include "game/debug/DebugOptions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/ball/BallManager.h"
#include "game/game_flow/SceneChanger.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/stage/BiomeUtility.h"
#include "game/time/TimeScaleManager.h"

namespace Main::Scripts::Debug {

namespace {

using ::Scripts::LevelSystem::BiomeUtility;
using ::Scripts::Player::BallManager;
using ::Scripts::Player::TimeScaleManager;
using System::SceneChanger;
using System::SceneProgressManager;

// A function-local static is built on first use, so it doesn't depend on the order in which other
// statics are initialised. The reference lets OnStartup fill the slot.
std::unique_ptr<DebugOptions>& CurrentSlot() {
    static std::unique_ptr<DebugOptions> current;
    return current;
}

}  // namespace

DebugOptions* DebugOptions::Current() {
    return CurrentSlot().get();
}

void DebugOptions::OnStartup() {
    auto& current = CurrentSlot();
    if (current)
        return;
    // The slot owns the object until the process ends and is not refilled, so the pointer captured
    // by the page's callbacks stays valid.
    current = std::make_unique<DebugOptions>();
    engine::OptionRegistry::Shared().Register(current->Page());
}

// The panel works on whatever scene is up, so it asks for managers quietly
// (IfRegistered): a scene without one is an answer, not a fault.
void DebugOptions::SetTimeScale(float value) {
    // Checked before the clamp, because std::clamp would hand a NaN straight through and turn
    // infinity into 100.
    if (!std::isfinite(value)) {
        engine::Log::Warning("DebugOptions: a time scale must be a number; it stays " +
                             std::to_string(_timeScale));
        return;
    }
    // Stored before the manager is looked up, so the panel shows the new value even in a scene
    // without one. Writing 250 stores 100.
    _timeScale = std::clamp(value, kTimeScaleMin, kTimeScaleMax);
    if (TimeScaleManager* time = TimeScaleManager::IfRegistered())
        time->SetTimeScaleRate(_timeScale);
}

int DebugOptions::StageLevel() const {
    return SceneProgressManager::IfRegistered() ? SceneProgressManager::CurrentLevel() + 1 : 0;
}

void DebugOptions::SetStageLevel(int value) {
    SceneProgressManager* flow = SceneProgressManager::IfRegistered();
    if (!flow) {
        engine::Log::Warning("DebugOptions: no level is running to change");
        return;
    }
    if (value < 1) {
        engine::Log::Warning("DebugOptions: levels count from 1; " + std::to_string(value) +
                             " is not one");
        return;
    }
    // Panel level 5 is stored level 4. The check above keeps the result at 0 or more.
    flow->SetLevel(value - 1);
}

int DebugOptions::BallRank() const {
    const BallManager* balls = BallManager::IfRegistered();
    return balls ? balls->CurrentRank() : 0;
}

void DebugOptions::SetBallRank(int value) {
    if (BallManager* balls = BallManager::IfRegistered())
        balls->SetRank(value);
}

bool DebugOptions::IsAtlasDebugMode() const {
    return BiomeUtility::IsAtlasDebug;
}

void DebugOptions::SetAtlasDebugMode(bool value) {
    // Set before the reload starts, so the scene that comes up sees the new value. Without a scene
    // changer the switch still changes, but nothing reloads.
    BiomeUtility::IsAtlasDebug = value;
    if (SceneChanger* changer = SceneChanger::Instance())
        changer->SceneChangeAsync(changer->CurrentSceneName(), 0, kAtlasReloadFadeInDelay).Forget();
}

void DebugOptions::OnPropertyChanged(const std::string& propertyName) {
    const PropertyChange change{this, propertyName};
    _propertyChanged.OnNext(change);
    _interfacePropertyChanged.OnNext(change);
}

// The callbacks capture this object rather than values, so each read gives the current state,
// whoever changed it last.
engine::OptionPage DebugOptions::Page() {
    engine::OptionPage page;
    page.title = kPageTitle;
    page.properties.push_back(
        {"TimeScale", "",
         engine::FloatOption{kTimeScaleMin, kTimeScaleMax, [this] { return TimeScale(); },
                             [this](float v) { SetTimeScale(v); }}});
    page.properties.push_back({"StageLevel", kLevelCategory,
                               engine::IntOption{1, [this] { return StageLevel(); },
                                                 [this](int v) { SetStageLevel(v); }}});
    page.properties.push_back(
        {"BallRank", kLevelCategory,
         engine::IntOption{1, [this] { return BallRank(); }, [this](int v) { SetBallRank(v); }}});
    page.properties.push_back({"IsAtlasDebugMode", kBlockCategory,
                               engine::BoolOption{[this] { return IsAtlasDebugMode(); },
                                                  [this](bool v) { SetAtlasDebugMode(v); }}});
    return page;
}

}  // namespace Main::Scripts::Debug
