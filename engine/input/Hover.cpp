/*
 * Keeps the latest mouse report in one static made on first use; a move or a leave replaces
 * position and time together, so the two always belong to the same report.
 */
#include "engine/input/Hover.h"

namespace engine {

namespace {

struct HoverState {
    std::optional<Vec2> position;
    double lastMove = 0;
};

HoverState& State() {
    static HoverState state;
    return state;
}

}  // namespace

std::optional<Vec2> Hover::Position() {
    return State().position;
}

double Hover::LastMoveTime() {
    return State().lastMove;
}

void Hover::MoveTo(Vec2 position, double unscaledTime) {
    State() = {position, unscaledTime};
}

void Hover::Leave(double unscaledTime) {
    State() = {std::nullopt, unscaledTime};
}

void Hover::Reset() {
    State() = HoverState{};
}

}  // namespace engine
