#include "game/ui/ResultScreen.h"

#include <cmath>
#include <cstdio>

#include "engine/time/Time.h"
#include "engine/tween/TweenFactory.h"
#include "game/audio/AudioManager.h"
#include "game/rewards/GemSweeper.h"
#include "game/rewards/ItemSweeper.h"

namespace Scripts::UI {

namespace {

constexpr float kJingleLimit = 0.5f;

void Write(const engine::Ref<engine::UiText>& label, const std::string& text) {
    if (engine::UiText* t = label.Get())
        t->SetText(text);
}

std::string Plus(std::int64_t amount) {
    return "+" + std::to_string(amount);
}

}  // namespace

double LevelTally::Seconds(double now) const {
    if (startedAt < 0)
        return 0;
    const double end = endedAt >= 0 ? endedAt : now;
    return std::max(0.0, end - startedAt);
}

std::string FormatDuration(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    const auto whole = static_cast<long long>(seconds);
    const long long h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
    char text[48];
    if (h > 0)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, s);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", m, s);
    return text;
}

std::string LossReasonText(LossReason reason) {
    switch (reason) {
        case LossReason::Ceiling:
            return "The ceiling caught you";
        case LossReason::Hearts:
            return "The spikes took your last heart";
        case LossReason::Unknown:
            break;
    }
    return "The level is lost";
}

void ResultScreen::LevelStarted() {
    if (_tally.startedAt < 0)
        _tally.startedAt = engine::Time::TimeSinceStart();
}

void ResultScreen::BodyBroken(int gems, int coins) {
    _tally.gems += std::max(gems, 0);
    _tally.coins += std::max(coins, 0);
}

void ResultScreen::GoalReached(int coins) {
    _tally.coins += std::max(coins, 0);
    if (_tally.endedAt < 0)
        _tally.endedAt = engine::Time::TimeSinceStart();
}

void ResultScreen::StarWon() {
    _tally.stars = 1;
}

void ResultScreen::Lost(LossReason reason) {
    if (_tally.reason == LossReason::Unknown)
        _tally.reason = reason;
}

void ResultScreen::Fill() {
    const long long shown = static_cast<long long>(level) + 1;
    if (outcome == LevelOutcomeKind::Complete) {
        Write(starText, Plus(_tally.stars));
        Write(coinText, Plus(_tally.coins));
        Write(gemText, Plus(_tally.gems));
        Write(timeText, "Time " + FormatDuration(_tally.Seconds(engine::Time::TimeSinceStart())));
        return;
    }
    Write(reasonText, LossReasonText(_tally.reason));
    std::string kept = "You keep";
    const Player::ItemSweeper* coins = coinCounter.Get();
    const Player::GemSweeper* gems = gemCounter.Get();
    if (coins)
        kept += " your " + std::to_string(coins->BeginValue()) + " coins";
    if (coins && gems)
        kept += " and";
    if (gems)
        kept += " Power " + std::to_string(gems->CurrentPower());
    Write(keptText,
          coins || gems ? kept : std::string("Try level ") + std::to_string(shown) + " again");
}

void ResultScreen::OnEnable() {
    Fill();
    if (engine::Button* b = button.Get()) {
        b->SetInteractable(false);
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
