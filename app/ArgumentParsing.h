#pragma once
// Numbers read from the command line: the whole text must be the number, or it is refused.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace app {

// A whole integer of T's range.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A finite number of minutes above zero.
inline bool ParseMinutes(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out) && out > 0;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace app
