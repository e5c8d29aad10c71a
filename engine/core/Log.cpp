/*
 * Each log line goes to one process-wide sink, which a mutex guards while it is read or replaced.
 * LogCapture puts its own sink in that place, collects lines under a second mutex of its own, and
 * hands the earlier sink back at the end.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
// A static inside a function is built on first use, so code that logs during static initialization
// finds the mutex and the sink ready.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink = &Log::DefaultSink;
    return sink;
}
}  // namespace

void Log::DefaultSink(LogType type, std::string_view text) {
    std::FILE* out = type == LogType::Message ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

void Log::Write(LogType type, std::string_view text) {
    // The sink is copied under the lock but called after it is released, so a sink may log or call
    // SetSink itself without deadlocking. An empty sink drops the line.
    Sink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = CurrentSink();
    }
    if (sink)
        sink(type, text);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](LogType type, std::string_view text) {
        std::lock_guard lock(mutex_);
        entries_.push_back({type, std::string(text)});
    });
}

// Nested captures must end in reverse order of creation, or this puts back the sink of a capture
// that is already gone.
LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (e.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

bool LogCapture::Contains(LogType type, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (e.type == type && e.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

std::size_t LogCapture::Count(LogType type) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& e : entries_)
        n += e.type == type;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
