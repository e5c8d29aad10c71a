#pragma once
// Decides when a move hint would be shown. It listens to the block field and asks itself
// after every link update (GetHintAsync). It stays inactive: Init deliberately activates nothing,
// so every request ends at once and no hint is ever shown; the timer and the overlay hook are kept
// for when a level wants hints.
//
// A per-scene manager.

#include "engine/scene/GameObject.h"
#include "game/block_field/FieldEvents.h"
#include "game/kit/MonoSingleton.h"

class HintCoordinator : public VelmoraKit::Common::MonoSingleton<HintCoordinator> {
  public:
    // --- scene settings ---
    float interval = 0.6f;  // quiet seconds after the last timer reset before a hint
    engine::Ref<engine::GameObject> swipeTutorialObject;  // the swipe overlay, optional

    // Called by the tutorial at the start of levels 1 to 10; activates nothing.
    void Init() {}
    // Hears every link update of the field while this coordinator lives.
    void ListenTo(const Scripts::BlockSystem::FieldEvents& field);
    // The player acted: restart the quiet time and hide the overlay.
    void UpdateTimer();
    // Inactive: does nothing (and allocates nothing), so the field may call it each pass.
    void GetHintAsync() const {
        if (!_isInitialized)
            return;
    }

    bool IsInitialized() const { return _isInitialized; }
    float LastTime() const { return _lastTime; }

  private:
    bool _isInitialized = false;
    float _lastTime = 0;
};
