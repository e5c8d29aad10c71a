#pragma once
// Decides when a move hint is shown, and shows it with the swipe overlay (SwipeTutorial):
// a drag from the block to move to the block whose place it takes. It listens to the
// block field and asks itself after every link update (GetHintAsync). While inactive
// (every level but the early ones) each request ends at once and no hint is ever shown.
//
// Init activates it over the field's live map: from then on a request made while the
// player has not touched the field for `interval` seconds asks the link suggestion
// search for up to three moves and shows the last of them (the third best), or hides the
// overlay when there is none; a request made sooner only hides the overlay. A field at
// rest makes no requests, so the quiet time running out after a touch makes one too. A newer
// request cancels the one still running, and destruction cancels it too. The player's
// touches reach OnPlayerTouch (wired by the scene), which restarts the quiet time and
// hides the overlay.
//
// A per-scene manager. Times are real (unscaled) seconds.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "game/block_field/FieldEvents.h"
#include "game/hints/IMoveSuggestionService.h"
#include "game/hints/SwipeTutorial.h"
#include "game/kit/MonoSingleton.h"

class HintCoordinator : public VelmoraKit::Common::MonoSingleton<HintCoordinator> {
  public:
    static constexpr int kSuggestions = 3;

    // --- scene settings ---
    float interval = 0.6f;  // quiet seconds after the last timer reset before a hint
    engine::Ref<Scripts::Tutorial::SwipeTutorial> swipeTutorial;  // the overlay, optional

    // Called by the tutorial at the start of levels 1 to 10: a link suggestion search over
    // the field's map, and the quiet time starting now. Without a field it stays inactive.
    void Init();
    // The same with another search (tests).
    void Init(std::unique_ptr<Scripts::Puzzle::Analysis::IMoveSuggestionService> service);
    // Hears every link update of the field while this coordinator lives.
    void ListenTo(const Scripts::BlockSystem::FieldEvents& field);
    // The player acted: restart the quiet time and hide the overlay.
    void UpdateTimer();
    // A touch of the touch surface: the timer restarts while the coordinator is active
    // (an inactive one leaves the overlay to the tutorial).
    void OnPlayerTouch() {
        if (_isInitialized)
            UpdateTimer();
    }
    // Inactive: does nothing (and allocates nothing), so the field may call it each pass.
    // Active: starts a hint request without awaiting it.
    void GetHintAsync() {
        if (!_isInitialized)
            return;
        HintRequestAsync().Forget();
    }

    bool IsInitialized() const { return _isInitialized; }
    float LastTime() const { return _lastTime; }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Task<> HintRequestAsync();
    void HideOverlay();

    bool _isInitialized = false;
    float _lastTime = 0;
    bool _touched = false;     // the player touched the field since Init
    bool _quietAsked = false;  // the request at the end of this quiet time was made
    std::unique_ptr<Scripts::Puzzle::Analysis::IMoveSuggestionService> _service;
    std::optional<engine::CancellationTokenSource> _hintCts;
    // The answers of the latest search, kept from request to request.
    std::vector<Scripts::Puzzle::Analysis::MoveSuggestion> _suggestions;
};
