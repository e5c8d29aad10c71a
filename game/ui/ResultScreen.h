#pragma once
// What a result screen says. The level-complete screen: the level, what it earned (the
// star, the coins, the gems) and the time it took; the game-over screen: why the level
// was lost and what the player keeps (the coins found, the ball's power). Each screen
// (one component on each panel) fills its texts and plays its outcome's jingle when its
// panel is shown, and lets its button be pressed a moment later; the game flow shows the
// panels.
//
// The tally comes from the level's events, which the scene builder hands on: the first
// touch (the clock starts), each broken body's gems and coins, the goal (the clock
// stops), the star, and the cause of a loss.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"

namespace Scripts::Player {
class ItemSweeper;
class GemSweeper;
}  // namespace Scripts::Player

namespace Scripts::UI {

enum class LevelOutcomeKind { Complete, GameOver };
enum class LossReason { Unknown, Ceiling, Hearts };

// What a level has earned so far.
struct LevelTally {
    std::int64_t coins = 0;
    std::int64_t gems = 0;
    int stars = 0;
    double startedAt = -1;  // game time of the first touch; -1 before it
    double endedAt = -1;    // game time the goal broke; -1 before it
    LossReason reason = LossReason::Unknown;

    // Seconds from the first touch to the goal (or to now while playing); 0 before play.
    double Seconds(double now) const;
};

// "1:05", "12:00"; hours for very long levels ("1:02:03").
std::string FormatDuration(double seconds);
// The key of what the game-over screen gives as the cause (LocalizationKeys.h).
std::string_view LossReasonKey(LossReason reason);

class ResultScreen : public engine::Component {
  public:
    // --- scene settings ---
    LevelOutcomeKind outcome = LevelOutcomeKind::Complete;
    engine::Ref<engine::UiText> title;       // set once by the builder, in the player's language
    engine::Ref<engine::UiText> starText;    // complete
    engine::Ref<engine::UiText> coinText;    // complete
    engine::Ref<engine::UiText> gemText;     // complete
    engine::Ref<engine::UiText> timeText;    // complete
    engine::Ref<engine::UiText> reasonText;  // game over
    engine::Ref<engine::UiText> keptText;    // game over
    engine::Ref<Player::ItemSweeper> coinCounter;
    engine::Ref<Player::GemSweeper> gemCounter;
    engine::AudioClipPtr jingle;
    float jingleVolume = 0.9f;
    // The screen's button, usable once the panel has popped in (a tap meant for the field
    // as the level ends does not skip the screen).
    engine::Ref<engine::Button> button;
    float buttonDelay = 0.5f;
    int level = 0;  // 0-based, shown plus 1

    // --- the level's news ---
    void LevelStarted();
    void BodyBroken(int gems, int coins);
    void GoalReached(int coins);
    void StarWon();
    void Lost(LossReason reason);

    const LevelTally& Tally() const { return _tally; }
    // Writes the texts now (done when the panel shows).
    void Fill();

  protected:
    void OnEnable() override;

  private:
    LevelTally _tally;
};

}  // namespace Scripts::UI
