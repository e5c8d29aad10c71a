#pragma once
// The life points' display: a small world-space canvas that hangs beside the ball, its
// heart template (a heart image whose "BreakTrigger" bursts it), and the HpManager on it.

#include "game/ball/HpManager.h"

namespace Scenes {

inline constexpr const char* kHeartTemplateName = "Heart";

Scripts::Player::HpManager::HeartTemplate MakeHeartTemplate();
// The display object with its HpManager; HpManager::Init hangs it under the ball.
Scripts::Player::HpManager& BuildHeartsDisplay();

}  // namespace Scenes
