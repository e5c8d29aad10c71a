#pragma once
// The haptic pattern passed with every sound request: the haptics library's named
// patterns, by value (selection 0 ... soft impact 8, none 9).

#include "engine/haptics/HapticType.h"

namespace Scripts::Services {

using HapticType = engine::HapticType;

}  // namespace Scripts::Services
