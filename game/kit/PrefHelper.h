#pragma once
// Booleans kept in the preference store as the integers 1 and 0.

#include <string_view>

namespace VelmoraKit::Common {

class PrefHelper {
  public:
    // Reads the key as an integer (default 1 for true, 0 for false); true exactly when
    // it reads 1, so a stored 2 or -1 is false.
    static bool GetBool(std::string_view key, bool defaultValue);
    // Stores 1 or 0 without flushing. A refused write throws
    // engine::PreferenceStoreException.
    static void SetBool(std::string_view key, bool value);
};

}  // namespace VelmoraKit::Common
