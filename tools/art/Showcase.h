#pragma once
// A scene that shows the art at work, for looking at it and for the render benchmark:
// a stretch of the field in one map's look (blocks with their links, walls, the cave,
// the ceiling), the ball, effects, world texts and a HUD of UI draw items. Builds into
// the active scene; the caller owns the engine and draws the frames.

#include <string>
#include <vector>

#include "engine/ui/UiDrawItem.h"

namespace engine {
class ParticleSystem;
}

namespace art {

struct ShowcaseCounts {
    int blocks = 0;
    int particles = 0;
    int texts = 0;
    int uiItems = 0;
};

struct ShowcaseOptions {
    std::string map = "meadow_caves";
    int columns = 7;      // the field's width
    int rows = 22;        // block rows shown
    int particles = 300;  // live particles to aim for
    int texts = 20;
};

class Showcase {
  public:
    explicit Showcase(ShowcaseOptions options = {}) : options_(std::move(options)) {}
    // Makes the objects; call once, in a running engine, after Screen has its size.
    void Build();
    // Keeps the effects going (call each frame): re-emits the particles that died.
    void Refill();
    // The HUD, 30 items, laid out for the current Screen size.
    void CollectUi(engine::UiDrawList& items) const;

    ShowcaseCounts Counts() const;

  private:
    void BuildBackdrop();
    void BuildField();
    void BuildEffects();
    void BuildTexts();

    ShowcaseOptions options_;
    std::vector<engine::ParticleSystem*> systems_;
    int blocks_ = 0;
    int texts_ = 0;
};

}  // namespace art
