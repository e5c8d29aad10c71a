/*
 * Flushes the store under LockObject, clearing the flag only once the flush returns.
 */
#include "game/kit/PrefsSerializer.h"

namespace VelmoraKit::Common {

void PrefsSerializer::Save() {
    std::lock_guard lock(LockObject);
    if (_hasChange) {
        engine::PlayerPrefs::Save();
        _hasChange = false;
    }
}

}  // namespace VelmoraKit::Common
