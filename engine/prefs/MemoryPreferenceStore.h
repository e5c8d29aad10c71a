#pragma once
// The headless preference store: the "medium" is a map in memory. It counts flushes and
// can be told to refuse writes or saves, so that tests can check when game code flushes
// and what it does when the store fails.

#include <atomic>
#include <cstddef>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class MemoryPreferenceStore final : public BufferedPreferenceStore {
  public:
    MemoryPreferenceStore() = default;
    // Starts with these values, as if saved in an earlier run.
    explicit MemoryPreferenceStore(PreferenceMap saved)
        : BufferedPreferenceStore(std::move(saved)) {}

    void SetInt(std::string_view key, std::int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;

    // While set, SetInt and SetString throw PreferenceStoreException and change nothing.
    void SetRefuseWrites(bool refuse) { refuseWrites_ = refuse; }
    // While set, Save throws PreferenceStoreException and keeps every pending value.
    void SetRefuseSaves(bool refuse) { refuseSaves_ = refuse; }

    // Save calls that completed (with or without pending writes).
    std::size_t FlushCount() const { return flushes_; }
    // Save calls that were refused.
    std::size_t FailedFlushCount() const { return failedFlushes_; }

  protected:
    void Flush(const PreferenceMap& pending, PreferenceMap& saved) override;

  private:
    std::atomic<bool> refuseWrites_{false};
    std::atomic<bool> refuseSaves_{false};
    std::atomic<std::size_t> flushes_{0};
    std::atomic<std::size_t> failedFlushes_{0};
};

}  // namespace engine
