#pragma once
// The kit's levelled log over engine::Log. A message prints when the current level is
// at least the message's level; nothing is added to its text. The level starts as Debug
// in every run.
//
// Not to be confused with the game's one-call ::Log (GameLog.h); code that uses both
// names this one VelmoraKit::Common::Log.

#include <atomic>
#include <concepts>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

namespace VelmoraKit::Common {

enum class LogLevel : std::uint8_t {
    Suppress = 0,
    Error = 1,
    Warn = 2,
    Info = 3,
    Debug = 4,
    Verbose = 5,
};

namespace detail {
template <class T>
concept LogText = std::convertible_to<const T&, std::string_view>;
template <class T>
concept LogPrintable = !LogText<T> && requires(std::ostream & out, const T& value) {
    out << value;
};

template <LogPrintable T>
std::string ToLogText(const T& value) {
    std::ostringstream out;
    out << value;
    return std::move(out).str();
}
}  // namespace detail

class Log {
  public:
    static Common::LogLevel LogLevel() { return level_.load(std::memory_order_relaxed); }
    static void SetLogLevel(Common::LogLevel level) {
        level_.store(level, std::memory_order_relaxed);
    }

    // Printed at level Verbose (5) and above, as a plain message.
    static void Verbose(std::string_view message);
    // Printed at level Debug (4) and above, as a plain message.
    static void Debug(std::string_view message);
    // Printed at level Info (3) and above, as a plain message.
    static void Info(std::string_view message);
    // Printed at level Warn (2) and above, as a warning.
    static void Warn(std::string_view message);
    // Printed at level Error (1) and above, as an error.
    static void Error(std::string_view message);

    // Any other message prints as its text through operator<<, formatted only when it
    // prints.
    template <detail::LogPrintable T>
    static void Verbose(const T& message) {
        if (Allows(Common::LogLevel::Verbose))
            Verbose(std::string_view(detail::ToLogText(message)));
    }
    template <detail::LogPrintable T>
    static void Debug(const T& message) {
        if (Allows(Common::LogLevel::Debug))
            Debug(std::string_view(detail::ToLogText(message)));
    }
    template <detail::LogPrintable T>
    static void Info(const T& message) {
        if (Allows(Common::LogLevel::Info))
            Info(std::string_view(detail::ToLogText(message)));
    }
    template <detail::LogPrintable T>
    static void Warn(const T& message) {
        if (Allows(Common::LogLevel::Warn))
            Warn(std::string_view(detail::ToLogText(message)));
    }
    template <detail::LogPrintable T>
    static void Error(const T& message) {
        if (Allows(Common::LogLevel::Error))
            Error(std::string_view(detail::ToLogText(message)));
    }

  private:
    static bool Allows(Common::LogLevel messageLevel) {
        return static_cast<std::uint8_t>(LogLevel()) >= static_cast<std::uint8_t>(messageLevel);
    }

    static inline std::atomic<Common::LogLevel> level_{Common::LogLevel::Debug};
};

}  // namespace VelmoraKit::Common
