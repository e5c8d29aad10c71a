#pragma once
// A frame-rate readout on a UI text: every `span` seconds of real time from its start
// (the first one `span` after it), it writes "fps:" and the rate of the last frame, 1 over
// that frame's real duration, with two decimals in the device's number format
// ("fps:59.94" in English, "fps:59,94" in German). A span of 0 or less writes every
// frame; a frame of no duration leaves the text as it was. The scenes put one in the
// corner when the game runs with --debug.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiText.h"

namespace Main::Scripts::Debug {

class DisplayFPS final : public engine::Component {
  public:
    static constexpr const char* kPrefix = "fps:";

    engine::Ref<engine::UiText> text;
    float span = 0.5f;

    // "fps:" and the rate with two decimals and that separator.
    static std::string Format(double framesPerSecond, char decimalSeparator);

  protected:
    void Start() override { _elapsed = 0; }
    void Update() override;

  private:
    double _elapsed = 0;
};

}  // namespace Main::Scripts::Debug
