/*
 * Converts a SavedWindow to five integer preferences and back. StoreWindow writes its values
 * unchecked; LoadSavedWindow does the range check, so out-of-range numbers in the store do not
 * reach the placement arithmetic.
 */
#include "app/WindowPrefs.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace app {

namespace {
// Both limits are inclusive. They also keep x + width at or below 81920, far from int overflow
// when rectangles are intersected.
constexpr int kMaxStoredSide = 16384;
constexpr int kMaxStoredOffset = 65536;
}  // namespace

std::optional<SavedWindow> LoadSavedWindow() {
    using engine::PlayerPrefs;
    // Both size keys must exist; the position and full-screen keys are not checked for.
    if (!PlayerPrefs::HasKey(kWindowWidthKey) || !PlayerPrefs::HasKey(kWindowHeightKey))
        return std::nullopt;
    SavedWindow window;
    window.bounds = {PlayerPrefs::GetInt(kWindowXKey), PlayerPrefs::GetInt(kWindowYKey),
                     PlayerPrefs::GetInt(kWindowWidthKey), PlayerPrefs::GetInt(kWindowHeightKey)};
    // Zero and negative numbers read as windowed.
    window.fullscreen = PlayerPrefs::GetInt(kWindowFullscreenKey) > 0;
    const IntRect& b = window.bounds;
    if (b.width < 1 || b.height < 1 || b.width > kMaxStoredSide || b.height > kMaxStoredSide ||
        b.x < -kMaxStoredOffset || b.x > kMaxStoredOffset || b.y < -kMaxStoredOffset ||
        b.y > kMaxStoredOffset) {
        engine::Log::Message("The stored window placement (" + std::to_string(b.width) + "x" +
                             std::to_string(b.height) + " at " + std::to_string(b.x) + "," +
                             std::to_string(b.y) + ") is out of range; using the default");
        // One bad number drops the whole record, the full-screen flag included.
        return std::nullopt;
    }
    return window;
}

void StoreWindow(const SavedWindow& window) {
    using engine::PlayerPrefs;
    PlayerPrefs::SetInt(kWindowXKey, window.bounds.x);
    PlayerPrefs::SetInt(kWindowYKey, window.bounds.y);
    PlayerPrefs::SetInt(kWindowWidthKey, window.bounds.width);
    PlayerPrefs::SetInt(kWindowHeightKey, window.bounds.height);
    PlayerPrefs::SetInt(kWindowFullscreenKey, window.fullscreen ? 1 : 0);
}

}  // namespace app
