/*
 * Maps booleans to integers in the preference store, with GetBool's default passed through the
 * same mapping SetBool uses.
 */
#include "game/kit/PrefHelper.h"

#include "engine/prefs/PlayerPrefs.h"

namespace VelmoraKit::Common {

bool PrefHelper::GetBool(std::string_view key, bool defaultValue) {
    return engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PrefHelper::SetBool(std::string_view key, bool value) {
    engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}

}  // namespace VelmoraKit::Common
