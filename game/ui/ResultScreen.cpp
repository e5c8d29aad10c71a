/*
 * Gathers what a level earns into one tally and turns it into localised texts when the panel is
 * enabled. The event methods change only _tally, so news that comes after Fill shows only if Fill
 * runs again. The outcome setting chooses which group of texts is written. A negative start or end
 * time means "not yet", which is how the first touch and the first goal are kept against later
 * ones.
 */
#include "game/ui/ResultScreen.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "engine/time/Time.h"
#include "engine/tween/TweenFactory.h"
#include "game/audio/AudioManager.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/localisation/LocalizationKeys.h"
#include "game/rewards/GemSweeper.h"
#include "game/rewards/ItemSweeper.h"

namespace Scripts::UI {

namespace {

namespace Keys = Scripts::Localization::Keys;

constexpr float kJingleLimit = 0.5f;

void Write(const engine::Ref<engine::UiText>& label, const std::string& text) {
    if (engine::UiText* t = label.Get())
        t->SetText(text);
}

// A text of the table, in the player's language and its font.
void Write(const engine::Ref<engine::UiText>& label, std::string_view key,
           std::initializer_list<std::string_view> values = {}) {
    if (engine::UiText* t = label.Get())
        Scripts::Localization::SetLanguageText(key, *t, values);
}

std::string Plus(std::int64_t amount) {
    return "+" + std::to_string(amount);
}

}  // namespace

// Once the goal time is set, now no longer matters: a start at 10 and an end at 75 give 65
// whenever it is asked. Without a start the result is 0 even if an end was recorded.
double LevelTally::Seconds(double now) const {
    if (startedAt < 0)
        return 0;
    const double end = endedAt >= 0 ? endedAt : now;
    return std::max(0.0, end - startedAt);
}

std::string FormatDuration(double seconds) {
    // Converting NaN or infinity to an integer is undefined, so both count as 0 here, as do
    // negative times.
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // Fractions are cut, not rounded: 59.9 shows as 0:59. For 3723 seconds h is 1, m is 62 % 60 =
    // 2 and s is 3, giving 1:02:03.
    const auto whole = static_cast<long long>(seconds);
    const long long h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
    char text[48];
    if (h > 0)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, s);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", m, s);
    return text;
}

std::string_view LossReasonKey(LossReason reason) {
    switch (reason) {
        case LossReason::Ceiling:
            return Keys::kCeilingCaughtYou;
        case LossReason::Hearts:
            return Keys::kLastHeartLost;
        case LossReason::Unknown:
            break;
    }
    return Keys::kLevelLost;
}

void ResultScreen::LevelStarted() {
    if (_tally.startedAt < 0)
        _tally.startedAt = engine::Time::TimeSinceStart();
}

void ResultScreen::BodyBroken(int gems, int coins) {
    // Negative amounts count as 0, so the totals cannot fall.
    _tally.gems += std::max(gems, 0);
    _tally.coins += std::max(coins, 0);
}

void ResultScreen::GoalReached(int coins) {
    _tally.coins += std::max(coins, 0);
    // Coins add up on every call, but only the first goal stops the clock.
    if (_tally.endedAt < 0)
        _tally.endedAt = engine::Time::TimeSinceStart();
}

void ResultScreen::StarWon() {
    // Set rather than added, so a repeated call still leaves one star.
    _tally.stars = 1;
}

void ResultScreen::Lost(LossReason reason) {
    // The first known cause stays; passing Unknown leaves the place open for a later one.
    if (_tally.reason == LossReason::Unknown)
        _tally.reason = reason;
}

void ResultScreen::Fill() {
    // Widened before the addition, so even the largest int level cannot overflow.
    const std::string shown = std::to_string(static_cast<long long>(level) + 1);
    if (outcome == LevelOutcomeKind::Complete) {
        Write(title, Keys::kLevelNumberComplete, {shown});
        Write(starText, Plus(_tally.stars));
        Write(coinText, Plus(_tally.coins));
        Write(gemText, Plus(_tally.gems));
        Write(timeText, Keys::kTime,
              {FormatDuration(_tally.Seconds(engine::Time::TimeSinceStart()))});
        return;
    }
    Write(title, Keys::kGameOver);
    Write(reasonText, LossReasonKey(_tally.reason));
    const Player::ItemSweeper* coins = coinCounter.Get();
    const Player::GemSweeper* gems = gemCounter.Get();
    // These strings need names of their own because the lists given to Write hold only views of
    // them.
    const std::string coinCount = coins ? std::to_string(coins->BeginValue()) : std::string();
    const std::string power = gems ? std::to_string(gems->CurrentPower()) : std::string();
    // The choice depends on which counters exist, not on their values: a counter standing at 0 is
    // still mentioned.
    if (coins && gems)
        Write(keptText, Keys::kYouKeepCoinsAndPower, {coinCount, power});
    else if (coins)
        Write(keptText, Keys::kYouKeepCoins, {coinCount});
    else if (gems)
        Write(keptText, Keys::kYouKeepPower, {power});
    else
        Write(keptText, Keys::kTryLevelAgain, {shown});
}

void ResultScreen::OnEnable() {
    Fill();
    if (engine::Button* b = button.Get()) {
        b->SetInteractable(false);
        // The delayed call holds a handle and looks the button up again, as it may be gone by
        // then. SetUpdate(true) runs the wait on real time, so it also ends over a paused game.
        engine::Ref<engine::Button> handle = b;
        engine::DelayedCall(*this, buttonDelay, [handle] {
            if (engine::Button* ready = handle.Get())
                ready->SetInteractable(true);
        }).SetUpdate(true);
    }
    if (auto* audio = Services::AudioManager::Instance())
        audio->Play(jingle, kJingleLimit, jingleVolume, 1,
                    outcome == LevelOutcomeKind::Complete ? Services::HapticType::Success
                                                          : Services::HapticType::Failure);
}

}  // namespace Scripts::UI
