#pragma once
// The game's page of the debug options panel (engine/debugpanel): the game's speed, a
// jump to a level, the ball's power and the block atlas's test pattern. Each property
// works on whatever scene is up; the panel shows it under its own name:
//
//   TimeScale, 0 to 100     reads the value last written (1 at first); writing stores it
//                           and, when the scene has a time-scale manager, makes it that
//                           manager's rate. A scene loaded later starts at its own rate.
//   StageLevel  ("Level")   the stored level + 1 while a level scene runs, else 0;
//                           writing N stores level N - 1 and reloads the scene
//                           (SceneProgressManager::SetLevel: cover 0, 1.5 s before the
//                           cover lifts). Outside a level scene, and below 1, nothing.
//   BallRank    ("Level")   the ball's power; 1 while the ball has no gem gauge, 0 in a
//                           scene without a ball manager; writing sets the gauge's power,
//                           with its power-up show.
//   IsAtlasDebugMode ("Block")  the cell generator's atlas test switch; writing sets it and
//                           reloads the current scene (cover 0, 0.1 s), so the pattern
//                           shows at once.
//
// OnStartup runs once per process right after the first scene has loaded (the scenes'
// registration arranges it): it makes Current and registers its page with the panel's
// shared register. The setters never call OnPropertyChanged; whoever changes the values
// behind the panel's back may, to tell the observers.
//
// A DebugOptions is a plain value: tests make their own. Main thread only.

#include <memory>
#include <string>

#include "engine/debugpanel/OptionRegistry.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

namespace Main::Scripts::Debug {

class DebugOptions;

struct PropertyChange {
    DebugOptions* sender = nullptr;
    std::string propertyName;
};

class DebugOptions {
  public:
    static constexpr const char* kPageTitle = "DebugOptions";
    static constexpr const char* kLevelCategory = "Level";
    static constexpr const char* kBlockCategory = "Block";
    static constexpr float kTimeScaleMin = 0;
    static constexpr float kTimeScaleMax = 100;
    static constexpr float kAtlasReloadFadeInDelay = 0.1f;

    // The single options object; nullptr until OnStartup.
    static DebugOptions* Current();
    // Once per process; later calls do nothing.
    static void OnStartup();

    float TimeScale() const { return _timeScale; }
    // Non-finite values are refused with a warning; others are kept within 0 to 100.
    void SetTimeScale(float value);
    int StageLevel() const;
    void SetStageLevel(int value);
    int BallRank() const;
    void SetBallRank(int value);
    bool IsAtlasDebugMode() const;
    void SetAtlasDebugMode(bool value);

    // Calls PropertyChanged with (this, name), then the standard notification.
    void OnPropertyChanged(const std::string& propertyName);
    engine::Observable<PropertyChange> PropertyChanged() const {
        return _propertyChanged.AsObservable();
    }
    engine::Observable<PropertyChange> InterfacePropertyChangedEventHandler() const {
        return _interfacePropertyChanged.AsObservable();
    }

    // The page the panel lists, bound to this object (which must outlive its registration).
    engine::OptionPage Page();

  private:
    float _timeScale = 1;
    engine::Subject<PropertyChange> _propertyChanged;
    engine::Subject<PropertyChange> _interfacePropertyChanged;
};

}  // namespace Main::Scripts::Debug
