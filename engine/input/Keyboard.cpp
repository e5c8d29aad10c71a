/*
 * Collects key presses in one buffer while the running frame reads another, and moves them across
 * at the start of each frame.
 */
#include "engine/input/Keyboard.h"

#include <array>

namespace engine {

namespace {

constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

struct KeyboardState {
    std::array<bool, kKeyCount> pending{};
    std::array<bool, kKeyCount> pressed{};
};

KeyboardState& State() {
    static KeyboardState state;
    return state;
}

std::size_t IndexOf(Key key) {
    return static_cast<std::size_t>(key);
}

}  // namespace

bool Keyboard::WasPressed(Key key) {
    return IndexOf(key) < kKeyCount && State().pressed[IndexOf(key)];
}

void Keyboard::Push(Key key) {
    if (IndexOf(key) < kKeyCount)
        State().pending[IndexOf(key)] = true;
}

void Keyboard::BeginFrame() {
    KeyboardState& s = State();
    // Several pushes of one key before this point merge into one press, which lasts a single frame
    // because pending is emptied after the copy.
    s.pressed = s.pending;
    s.pending = {};
}

void Keyboard::Reset() {
    State() = KeyboardState{};
}

}  // namespace engine
