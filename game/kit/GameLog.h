#pragma once
// The game's own one-call log (global namespace, beside engine::Log and the kit's
// VelmoraKit::Common::Log).

#include <string_view>

class Log {
  public:
    enum class LogType { Message = 0, Warning = 1, Error = 2 };

    // Does nothing when writeFlag is false; otherwise prints the message unchanged, as
    // an error for Error, a warning for Warning and a plain message for any other value.
    static void Debug(std::string_view message, LogType type, bool writeFlag);
};
