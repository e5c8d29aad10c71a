#pragma once
// The preference store as the game calls it: static calls on whichever store the runner
// installed. Until one is installed it is an empty MemoryPreferenceStore.
//
// The windowed runner installs the file store at start-up, for example
//     engine::PlayerPrefs::SetStore(std::make_unique<engine::SqlitePreferenceStore>(
//         engine::ResolveDataDir(dataDirArgument) / engine::SqlitePreferenceStore::kFileName));
// and the engine calls engine::PlayerPrefs::Save() when the application quits, so that
// pending writes reach the file on a normal exit (no store saves when destroyed).
//
// Every call keeps the rules of PreferenceStore.h: refused writes and failed saves throw
// PreferenceStoreException ("Could not store preference value").

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

class PlayerPrefs {
  public:
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetInt(std::string_view key, std::int32_t value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    // Writes every pending value to storage. Called by the engine at quit.
    static void Save();
    // Save that reports a failure instead of throwing: true when the store holds every
    // value on its medium now. For save points that must not stop the game; the values
    // stay pending and the next save tries again.
    static bool TrySave();
    // Why the last Save or TrySave failed (the store's reason); empty when the last one
    // succeeded or none has run yet. Installing another store clears it.
    static std::string LastSaveFailure();

    // Installs `store` (a new empty MemoryPreferenceStore when null) and returns the
    // previous one, unsaved; save it first if its pending writes matter. Set-up only: not
    // to be called while other threads use the store.
    static std::unique_ptr<PreferenceStore> SetStore(std::unique_ptr<PreferenceStore> store);
    static PreferenceStore& Store();
};

// For tests: installs a new MemoryPreferenceStore for its lifetime, then puts the
// previous store back.
class ScopedMemoryPlayerPrefs {
  public:
    ScopedMemoryPlayerPrefs();
    explicit ScopedMemoryPlayerPrefs(PreferenceMap saved);
    ~ScopedMemoryPlayerPrefs();
    ScopedMemoryPlayerPrefs(const ScopedMemoryPlayerPrefs&) = delete;
    ScopedMemoryPlayerPrefs& operator=(const ScopedMemoryPlayerPrefs&) = delete;

    MemoryPreferenceStore& Store() const { return *store_; }

  private:
    MemoryPreferenceStore* store_;
    std::unique_ptr<PreferenceStore> previous_;
};

}  // namespace engine
