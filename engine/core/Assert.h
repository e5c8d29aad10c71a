#pragma once
// Contracts between pieces of our own code. A broken one is a programmer's error, not a
// data or player fault: bad assets, damaged saves and odd input keep their clear errors
// and safe recovery, and never come through here.
//
//   DEEPDROP_ASSERT(pool != nullptr, "RePool: the object came from a pool of another type");
//
// In debug and sanitizer builds (NDEBUG not defined) a broken contract prints the place,
// the condition and the reason to stderr and aborts at the spot, so a debugger or a death
// test sees the caller's frame. In release builds it writes the same text once per call
// site to engine::Log as an error and goes on; the macro's value is false, so the caller
// can step aside:
//
//   if (!DEEPDROP_ASSERT(cell != nullptr, "GetBlock: the cell is not spawned"))
//       return;
//
// The reason is anything a std::string_view can be made from; it is only built when the
// contract is broken.

#include <atomic>
#include <string_view>

namespace engine::detail {

// Reports the broken contract; aborts unless NDEBUG. `reported` keeps release builds to
// one report per call site.
bool ContractBroken(const char* condition, std::string_view why, const char* file, int line,
                    std::atomic<bool>& reported);

}  // namespace engine::detail

#define DEEPDROP_ASSERT(condition, why)                                                \
    (static_cast<bool>(condition) || [&]() -> bool {                                   \
        static std::atomic<bool> deepdropAssertReported{false};                        \
        return ::engine::detail::ContractBroken(#condition, (why), __FILE__, __LINE__, \
                                                deepdropAssertReported);               \
    }())
