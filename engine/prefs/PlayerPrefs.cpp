/*
 * Forwards the static preference calls to one process-wide store and remembers how the last save
 * went. Every access goes through Store(), so swapping the store redirects all later calls at
 * once. ScopedMemoryPlayerPrefs uses that swap to put a memory store in place for its lifetime.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <mutex>

namespace engine {

namespace {
std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    return store;
}

// The mutex guards only the failure text, not the store itself; an empty text means no failure.
struct SaveOutcome {
    std::mutex mutex;
    std::string failure;
};
SaveOutcome& LastOutcome() {
    static SaveOutcome outcome;
    return outcome;
}
void RecordOutcome(std::string failure) {
    SaveOutcome& outcome = LastOutcome();
    std::lock_guard lock(outcome.mutex);
    outcome.failure = std::move(failure);
}
}  // namespace

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    Store().SetInt(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::Save() {
    try {
        Store().Save();
    } catch (const PreferenceStoreException& e) {
        // Recorded before rethrowing, so the text is there for LastSaveFailure even when TrySave
        // swallows the exception.
        RecordOutcome(e.Detail().empty() ? e.what() : e.Detail());
        throw;
    }
    RecordOutcome({});
}

bool PlayerPrefs::TrySave() {
    try {
        Save();
        return true;
    } catch (const PreferenceStoreException&) {
        return false;
    }
}

std::string PlayerPrefs::LastSaveFailure() {
    SaveOutcome& outcome = LastOutcome();
    std::lock_guard lock(outcome.mutex);
    return outcome.failure;
}

// Returns the store that was in place, now owned by the caller. Null installs an empty memory
// store, which keeps the dereference in Store() valid. The recorded failure is cleared because it
// belonged to the old store.
std::unique_ptr<PreferenceStore> PlayerPrefs::SetStore(std::unique_ptr<PreferenceStore> store) {
    if (!store)
        store = std::make_unique<MemoryPreferenceStore>();
    std::swap(Current(), store);
    RecordOutcome({});
    return store;
}

PreferenceStore& PlayerPrefs::Store() {
    return *Current();
}

ScopedMemoryPlayerPrefs::ScopedMemoryPlayerPrefs() : ScopedMemoryPlayerPrefs(PreferenceMap{}) {}

ScopedMemoryPlayerPrefs::ScopedMemoryPlayerPrefs(PreferenceMap saved) {
    auto store = std::make_unique<MemoryPreferenceStore>(std::move(saved));
    // Taken before the move; the pointer does not own the store, which lives only while it stays
    // installed or someone holds what SetStore returned.
    store_ = store.get();
    previous_ = PlayerPrefs::SetStore(std::move(store));
}

ScopedMemoryPlayerPrefs::~ScopedMemoryPlayerPrefs() {
    // The store returned here is dropped and so destroyed. Nested scopes must end in reverse
    // order, or the wrong store is put back.
    PlayerPrefs::SetStore(std::move(previous_));
}

}  // namespace engine
