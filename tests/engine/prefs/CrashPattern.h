#pragma once
// What the crash-loop helper writes: every Save stores, for each of kCrashKeys keys, the
// sequence number as an integer and a string that spells it out, followed by filler
// whose length and content vary with it, so a value from any other moment (or torn
// bytes) shows.

#include <cstdint>
#include <string>

namespace prefs_test {

inline constexpr int kCrashKeys = 5;
inline constexpr std::size_t kCrashMaxFiller = 40000;  // up to ten pages per value

inline std::string CrashIntKey(int key) {
    return "crash.n" + std::to_string(key);
}
inline std::string CrashStringKey(int key) {
    return "crash.s" + std::to_string(key);
}

inline std::string CrashValue(std::int32_t sequence, int key) {
    // Filler is cut from one fixed text (cheap, so the child spends its time saving).
    static const std::string kText = [] {
        std::string text;
        std::uint32_t state = 12345;
        for (std::size_t i = 0; i < 2 * kCrashMaxFiller; ++i) {
            state = state * 1103515245u + 12345u;
            text.push_back(static_cast<char>('a' + (state >> 16) % 26));
        }
        return text;
    }();
    auto s = static_cast<std::uint32_t>(sequence);
    auto k = static_cast<std::uint32_t>(key);
    std::size_t length = (s * 7919u + k * 104729u) % kCrashMaxFiller;
    std::size_t offset = (s * 131u + k * 977u) % kCrashMaxFiller;
    return "seq=" + std::to_string(sequence) + ";key=" + std::to_string(key) + ";" +
           kText.substr(offset, length);
}

}  // namespace prefs_test
