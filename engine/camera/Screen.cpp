/*
 * Holds the output's size and safe area in one shared state that starts at the portrait default.
 */
#include "engine/camera/Screen.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kDefaultWidth = 720;
constexpr int kDefaultHeight = 1280;

struct ScreenState {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    Rect safeArea{0, 0, kDefaultWidth, kDefaultHeight};
};

ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}
void Screen::SetSize(int width, int height) {
    auto& s = State();
    s.width = std::max(0, width);
    s.height = std::max(0, height);
    // Built from the clamped size, so SetSize(-5, 100) leaves an area of 0 x 100. A custom safe
    // area has to be set after the size, not before.
    s.safeArea = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}
Rect Screen::SafeArea() {
    return State().safeArea;
}
void Screen::SetSafeArea(Rect area) {
    State().safeArea = area;
}
void Screen::Reset() {
    State() = ScreenState{};
}

}  // namespace engine
