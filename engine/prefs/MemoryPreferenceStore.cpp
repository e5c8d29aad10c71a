/*
 * Puts switchable failures in front of the buffered store. A refused write throws before the base
 * class is reached, so the buffered values stay as they were.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

void MemoryPreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    if (refuseWrites_)
        throw PreferenceStoreException("memory store refuses writes");
    BufferedPreferenceStore::SetInt(key, value);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (refuseWrites_)
        throw PreferenceStoreException("memory store refuses writes");
    BufferedPreferenceStore::SetString(key, value);
}

// Changes neither map: it only counts the call or throws.
void MemoryPreferenceStore::Flush(const PreferenceMap& /*pending*/, PreferenceMap& /*saved*/) {
    if (refuseSaves_) {
        ++failedFlushes_;
        throw PreferenceStoreException("memory store refuses saves");
    }
    ++flushes_;
}

}  // namespace engine
