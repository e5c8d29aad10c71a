#pragma once
// Typed values kept in the preference store as JSON text, with a change flag so that
// Save flushes only when something was written through SetData since the last Save.
//
// T is any type nlohmann::json can convert both ways (to_json/from_json, for example
// through NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE for a plain record, which writes one member
// per field).

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"

namespace VelmoraKit::Common {

class PrefsSerializer {
  public:
    PrefsSerializer() = delete;

    // The value stored under key, or defaultValue when the key is missing, holds the
    // empty string or holds text that does not parse into a T. Never throws, logs nothing.
    template <class T>
    static T GetData(std::string_view key, T defaultValue) {
        std::string text = engine::PlayerPrefs::GetString(key, "");
        if (text.empty())
            return defaultValue;
        try {
            return nlohmann::json::parse(text).template get<T>();
        } catch (...) {
            return defaultValue;
        }
    }

    // Stores data as JSON text under key (no flush). Returns false when encoding or
    // storing failed; the error is swallowed. Either way the next Save flushes.
    template <class T>
    static bool SetData(std::string_view key, const T& data) {
        bool stored = true;
        try {
            engine::PlayerPrefs::SetString(key, nlohmann::json(data).dump());
        } catch (...) {
            stored = false;
        }
        _hasChange = true;
        return stored;
    }

    // Flushes the store when something was written through SetData since the last Save.
    // Flushes never interleave. A failed flush throws engine::PreferenceStoreException
    // and leaves the change flag set, so the next Save tries again.
    static void Save();

    // Whether a SetData happened since the last successful Save.
    static bool HasChange() { return _hasChange; }

  private:
    static inline std::atomic<bool> _hasChange{false};
    static inline std::mutex LockObject;
};

}  // namespace VelmoraKit::Common
