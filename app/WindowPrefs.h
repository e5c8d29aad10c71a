#pragma once
// The window's size, position and full-screen state, kept in the preference store so
// the window opens where the player left it.

#include <optional>

#include "app/WindowGeometry.h"

namespace app {

inline constexpr const char* kWindowXKey = "Window_X";
inline constexpr const char* kWindowYKey = "Window_Y";
inline constexpr const char* kWindowWidthKey = "Window_Width";
inline constexpr const char* kWindowHeightKey = "Window_Height";
inline constexpr const char* kWindowFullscreenKey = "Window_Fullscreen";

// The remembered window, or none when nothing (or nothing usable) is stored. A stored
// size out of range is ignored with a logged message, as if none had been stored.
std::optional<SavedWindow> LoadSavedWindow();
// Writes it to the store (not saved to disk: the engine saves when the game quits).
void StoreWindow(const SavedWindow& window);

}  // namespace app
