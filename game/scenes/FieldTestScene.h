#pragma once
// "FieldTest": the block field of a real generated level on its own, with a still camera
// over the window, the touch surface, the swiper and the field's effects; no ball in play
// and a ceiling that never moves. The scene the playable game scene grows from.

namespace Scenes {

inline constexpr const char* kFieldTestScene = "FieldTest";
// The level whose stage the scene shows (0-based, as stored).
inline constexpr int kFieldTestLevel = 5;
// The row the camera and the window are centred on.
inline constexpr int kFieldTestCenterRow = -9;

void RegisterFieldTestScene();

}  // namespace Scenes
