#pragma once
// Integer preferences with an immediate flush; the item counters save through it.

#include <string_view>

namespace Scripts::Services {

class IntPrefService {
  public:
    // The stored integer, or defaultValue when the key is missing.
    static int Load(std::string_view key, int defaultValue);
    // Stores the integer and flushes the whole store at once. A refused write or a
    // failed flush throws engine::PreferenceStoreException to the caller.
    static void Save(std::string_view key, int value);
    // Stores the integer without flushing: one value of a batch that the caller flushes
    // (engine::PlayerPrefs::Save or TrySave). A refused write throws as above.
    static void Store(std::string_view key, int value);
};

}  // namespace Scripts::Services
