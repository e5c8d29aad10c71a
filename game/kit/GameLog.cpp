/*
 * Routes a message to one of three engine::Log severities, behind a per-call switch.
 */
#include "game/kit/GameLog.h"

#include "engine/core/Log.h"

void Log::Debug(std::string_view message, LogType type, bool writeFlag) {
    // The caller has already built the text by now, even when muted.
    if (!writeFlag)
        return;
    switch (type) {
        case LogType::Error:
            engine::Log::Error(message);
            break;
        case LogType::Warning:
            engine::Log::Warning(message);
            break;
        default:
            engine::Log::Message(message);
            break;
    }
}
