/*
 * Adds up real frame time and, when a span has filled, writes the latest frame's rate.
 */
#include "game/debug/DisplayFPS.h"

#include <cmath>

#include "engine/device/Device.h"
#include "engine/device/NumberFormat.h"
#include "engine/time/Time.h"

namespace Main::Scripts::Debug {

std::string DisplayFPS::Format(double framesPerSecond, char decimalSeparator) {
    return kPrefix + engine::FormatDecimal(framesPerSecond, 2, decimalSeparator);
}

void DisplayFPS::Update() {
    const double frame = engine::Time::UnscaledDeltaTime();
    _elapsed += frame;
    if (span > 0 && _elapsed < span)
        return;
    // Keeps the remainder so that writes don't drift: 0.52 at span 0.5 leaves 0.02. A long frame
    // spanning several periods gives one write.
    _elapsed = span > 0 ? std::fmod(_elapsed, static_cast<double>(span)) : 0;
    engine::UiText* label = text.Get();
    if (!label || !(frame > 0))
        return;
    label->SetText(Format(1.0 / frame, engine::Device::DecimalSeparator()));
}

}  // namespace Main::Scripts::Debug
