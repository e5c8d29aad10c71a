#pragma once
// The platform's key-value preference store: string keys holding a 32-bit signed
// integer or a string. What every back end promises:
//
// - SetInt/SetString hold the value in memory; GetInt/GetString/HasKey see it at once.
//   Save() writes every pending value to the medium in one all-or-nothing step.
// - One value per key. An integer and a string under the same key replace each other:
//   the last write wins and HasKey is true; reading it as the other type returns the
//   caller's default.
// - A refused write throws PreferenceStoreException (what() is exactly "Could not store
//   preference value") and changes nothing. Refused are: an empty key, a key longer than
//   kMaxPreferenceKeyBytes, a string value longer than kMaxPreferenceValueBytes, and any
//   write the back end cannot take.
// - A Save that fails throws PreferenceStoreException; every pending value stays pending
//   and is still read back, so a later Save writes it.
// - Keys are never deleted and the store is never cleared.
//
// Stores lock internally, so calls from several threads do not corrupt them; the game
// makes them from the main thread.

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Size limits, in bytes of UTF-8 (any byte sequence is stored as given).
inline constexpr std::size_t kMaxPreferenceKeyBytes = 1024;           // 1 KiB
inline constexpr std::size_t kMaxPreferenceValueBytes = 1024 * 1024;  // 1 MiB

class PreferenceStoreException : public std::runtime_error {
  public:
    static constexpr const char* kMessage = "Could not store preference value";

    // `detail` says why (for logs and tests); what() never carries it.
    explicit PreferenceStoreException(std::string detail = {})
        : std::runtime_error(kMessage), detail_(std::move(detail)) {}
    const std::string& Detail() const noexcept { return detail_; }

  private:
    std::string detail_;
};

using PreferenceValue = std::variant<std::int32_t, std::string>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // Writes every pending value to the medium.
    virtual void Save() = 0;
};

// The shared part of the back ends: the values as the medium holds them, the pending
// writes over them, the limits and the lock. A back end only supplies Flush.
class BufferedPreferenceStore : public PreferenceStore {
  public:
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void Save() override;

    // Writes not yet saved.
    std::size_t PendingCount() const;
    // The values as of the last successful Save (or as loaded), without pending writes.
    PreferenceMap SavedValues() const;

    // Throws PreferenceStoreException when the store's limits refuse the write.
    static void CheckWrite(std::string_view key, std::string_view stringValue = {});

  protected:
    BufferedPreferenceStore() = default;
    explicit BufferedPreferenceStore(PreferenceMap saved) : saved_(std::move(saved)) {}

    // Writes every pending value to the medium in one all-or-nothing step, or throws
    // PreferenceStoreException having written none. Called under the store's lock with
    // the pending writes (possibly none) and the values the store believes saved, which
    // a back end that (re)reads its medium may replace. A back end whose medium lost what
    // it held (a removed file) writes the saved values again in the same step, so that
    // the medium holds the whole state even when nothing is pending.
    virtual void Flush(const PreferenceMap& pending, PreferenceMap& saved) = 0;

    // Sets the values the medium holds, for a back end that loads them after construction.
    void ReplaceSavedValues(PreferenceMap saved);

  private:
    const PreferenceValue* Find(std::string_view key) const;
    void Put(std::string_view key, PreferenceValue value);

    mutable std::mutex mutex_;
    PreferenceMap saved_;
    PreferenceMap pending_;
};

}  // namespace engine
