/*
 * Joins place, reason and condition into one message, then aborts or logs it depending on NDEBUG.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

bool ContractBroken(const char* condition, std::string_view why, const char* file, int line,
                    std::atomic<bool>& reported) {
    std::string text = std::string(file) + ":" + std::to_string(line) + ": " + std::string(why) +
                       " (broken: " + condition + ")";
#ifndef NDEBUG
    (void)reported;
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
#else
    // The exchange sets the flag and reads its old value in one step, so of several threads
    // failing here together one logs.
    if (!reported.exchange(true))
        Log::Error(text);
    return false;
#endif
}

}  // namespace engine::detail
