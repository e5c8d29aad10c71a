#pragma once
// The monkey: presses, drags, releases, taps and button presses at random moments and
// random places, scene changes and hit stops included. Seeded, so a run repeats. It does
// not try to win; it tries to break the game.

#include <random>

#include "app/PlayPlayer.h"

namespace app {

class PlayMonkey final : public PlayPlayer {
  public:
    explicit PlayMonkey(unsigned seed) : random_(seed) {}
    void Act(const PlayView& view, engine::ScriptedPointer& finger) override;

  private:
    engine::Vec2 AnyPoint();
    engine::Vec2 Near(engine::Vec2 point, float reach);
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
    void StartSomething(engine::ScriptedPointer& finger);

    std::mt19937 random_;
    bool pressed_ = false;
    bool moved_ = false;
    engine::Vec2 at_{};
};

}  // namespace app
