/*
 * Gates text messages by the current level before they reach engine::Log; the header's templates
 * format other types and then end here too.
 */
#include "game/kit/Log.h"

#include "engine/core/Log.h"

namespace VelmoraKit::Common {

void Log::Verbose(std::string_view message) {
    // At the starting level this prints nothing: Debug (4) >= Verbose (5) is false.
    if (Allows(Common::LogLevel::Verbose))
        engine::Log::Message(message);
}

void Log::Debug(std::string_view message) {
    if (Allows(Common::LogLevel::Debug))
        engine::Log::Message(message);
}

void Log::Info(std::string_view message) {
    if (Allows(Common::LogLevel::Info))
        engine::Log::Message(message);
}

void Log::Warn(std::string_view message) {
    if (Allows(Common::LogLevel::Warn))
        engine::Log::Warning(message);
}

void Log::Error(std::string_view message) {
    // Suppress alone silences errors: 0 >= 1 is false.
    if (Allows(Common::LogLevel::Error))
        engine::Log::Error(message);
}

}  // namespace VelmoraKit::Common
