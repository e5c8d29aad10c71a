/*
 * Passes integer preferences straight to engine::PlayerPrefs and keeps no copy of them.
 */
#include "game/kit/IntPrefService.h"

#include <cstdint>

#include "engine/prefs/PlayerPrefs.h"

namespace Scripts::Services {

// Fails the build where int is not 32 bits wide, before a value could change on its way to the
// store.
static_assert(sizeof(int) == sizeof(std::int32_t), "preference integers are 32-bit");

int IntPrefService::Load(std::string_view key, int defaultValue) {
    return engine::PlayerPrefs::GetInt(key, defaultValue);
}

void IntPrefService::Store(std::string_view key, int value) {
    engine::PlayerPrefs::SetInt(key, value);
}

void IntPrefService::Save(std::string_view key, int value) {
    engine::PlayerPrefs::SetInt(key, value);
    // Also writes out values that earlier Store calls left pending; a refused write throws above
    // and skips this.
    engine::PlayerPrefs::Save();
}

}  // namespace Scripts::Services
