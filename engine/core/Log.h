#pragma once
// The engine log: plain messages, warnings and errors, printed exactly as given (no
// prefix, no level tag). Tests swap the sink to read what was written.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Message, Warning, Error };

struct LogEntry {
    LogType type;
    std::string text;
};

class Log {
  public:
    using Sink = std::function<void(LogType, std::string_view)>;

    static void Message(std::string_view text) { Write(LogType::Message, text); }
    static void Warning(std::string_view text) { Write(LogType::Warning, text); }
    static void Error(std::string_view text) { Write(LogType::Error, text); }
    static void Write(LogType type, std::string_view text);

    // Replaces the sink; returns the previous one. The default sink prints messages to
    // stdout and warnings and errors to stderr.
    static Sink SetSink(Sink sink);
    static void DefaultSink(LogType type, std::string_view text);
};

// Captures every log line while alive and restores the previous sink afterwards.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogType type, std::string_view fragment) const;
    std::size_t Count(LogType type) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    Log::Sink previous_;
};

}  // namespace engine
