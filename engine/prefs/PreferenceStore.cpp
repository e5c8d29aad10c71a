/*
 * Reads and writes go through two maps behind one mutex: pending writes laid over the values the
 * medium is believed to hold. Setters check their limits first, then change only the pending map,
 * while getters search pending before saved. Save hands both maps to the back end's Flush and
 * merges pending into saved once that returns.
 */
#include "engine/prefs/PreferenceStore.h"

namespace engine {

void BufferedPreferenceStore::CheckWrite(std::string_view key, std::string_view stringValue) {
    if (key.empty())
        throw PreferenceStoreException("empty key");
    if (key.size() > kMaxPreferenceKeyBytes)
        throw PreferenceStoreException("key longer than " + std::to_string(kMaxPreferenceKeyBytes) +
                                       " bytes");
    if (stringValue.size() > kMaxPreferenceValueBytes)
        throw PreferenceStoreException("value longer than " +
                                       std::to_string(kMaxPreferenceValueBytes) + " bytes");
}

// Takes no lock itself: the caller must hold mutex_ and finish with the returned pointer before
// releasing it, since it points into one of the maps.
const PreferenceValue* BufferedPreferenceStore::Find(std::string_view key) const {
    if (auto it = pending_.find(key); it != pending_.end())
        return &it->second;
    if (auto it = saved_.find(key); it != saved_.end())
        return &it->second;
    return nullptr;
}

void BufferedPreferenceStore::Put(std::string_view key, PreferenceValue value) {
    std::lock_guard lock(mutex_);
    if (auto it = pending_.find(key); it != pending_.end())
        it->second = std::move(value);
    else
        pending_.emplace(std::string(key), std::move(value));
}

std::int32_t BufferedPreferenceStore::GetInt(std::string_view key,
                                             std::int32_t defaultValue) const {
    std::lock_guard lock(mutex_);
    const PreferenceValue* value = Find(key);
    // A value of the other type gives null here, so GetInt on a key holding "7" returns the
    // default, though HasKey is true.
    const auto* number = value ? std::get_if<std::int32_t>(value) : nullptr;
    return number ? *number : defaultValue;
}

std::string BufferedPreferenceStore::GetString(std::string_view key,
                                               std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    const PreferenceValue* value = Find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

bool BufferedPreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return Find(key) != nullptr;
}

void BufferedPreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    CheckWrite(key);
    Put(key, value);
}

void BufferedPreferenceStore::SetString(std::string_view key, std::string_view value) {
    CheckWrite(key, value);
    Put(key, std::string(value));
}

void BufferedPreferenceStore::Save() {
    std::lock_guard lock(mutex_);
    // Runs even with nothing pending. If it throws, the merge and clear below are skipped, so
    // pending_ stays whole for the next Save.
    Flush(pending_, saved_);
    // Only now, with the medium holding them, do the pending values count as saved.
    for (auto& [key, value] : pending_)
        saved_.insert_or_assign(key, std::move(value));
    pending_.clear();
}

std::size_t BufferedPreferenceStore::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

// Pending writes are kept and still win over the new values. Calling this from Flush would lock
// mutex_ twice; Flush changes its `saved` argument instead.
void BufferedPreferenceStore::ReplaceSavedValues(PreferenceMap saved) {
    std::lock_guard lock(mutex_);
    saved_ = std::move(saved);
}

PreferenceMap BufferedPreferenceStore::SavedValues() const {
    std::lock_guard lock(mutex_);
    return saved_;
}

}  // namespace engine
