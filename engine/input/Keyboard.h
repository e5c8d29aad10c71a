#pragma once
// The keys the game listens to, pressed on the desktop's keyboard: the runner pushes
// each key-down as it arrives and the engine takes them at the start of the next frame,
// with the pointer, so every component sees the same presses for the whole frame.
//
//   if (Keyboard::WasPressed(Key::Escape)) TogglePanel();
//
// Only the keys named here exist; the runner drops every other one (and key repeats),
// so a held key is one press. Headless runs and tests push keys themselves.
//
// Main thread only. The state is process-wide; Reset() (the Engine does it when it
// starts) forgets what was pushed and pressed.

#include <cstdint>

namespace engine {

enum class Key : std::uint8_t { Escape, P, Count };

class Keyboard {
  public:
    // Pressed during the frame now running.
    static bool WasPressed(Key key);
    // Any time: the press is seen in the next frame.
    static void Push(Key key);
    // Called by the engine at the start of each frame.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
