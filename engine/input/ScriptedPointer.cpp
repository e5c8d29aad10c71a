/*
 * Plays back a list of queued pointer actions as a pointer source. The public calls each append
 * one action with a frame, a time or neither, and Poll turns the due ones into events and removes
 * them. World points stay unconverted until then, so they follow whatever the converter answers at
 * that moment.
 */
#include "engine/input/ScriptedPointer.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/input/Pointer.h"

namespace engine {

ScriptedPointer& ScriptedPointer::Install() {
    auto source = std::make_unique<ScriptedPointer>();
    ScriptedPointer& ref = *source;
    // Ownership passes to the Pointer here; the reference stays valid until another source is set
    // or the Pointer is reset.
    Pointer::SetSource(std::move(source));
    return ref;
}

ScriptedPointer& ScriptedPointer::Add(Action action) {
    actions_.push_back(std::move(action));
    return *this;
}

ScriptedPointer& ScriptedPointer::Press(Point at) {
    return Add({PointerPhase::Down, at, 0, std::nullopt});
}
ScriptedPointer& ScriptedPointer::Move(Point to) {
    return Add({PointerPhase::Move, to, 0, std::nullopt});
}
ScriptedPointer& ScriptedPointer::Release() {
    // No point is stored: a release happens wherever the pointer was last. Press followed by
    // Release falls due in the same poll, giving a tap within one frame.
    return Add({PointerPhase::Up, std::nullopt, 0, std::nullopt});
}
ScriptedPointer& ScriptedPointer::PressAt(std::int64_t frame, Point at) {
    return Add({PointerPhase::Down, at, frame, std::nullopt});
}
ScriptedPointer& ScriptedPointer::MoveAt(std::int64_t frame, Point to) {
    return Add({PointerPhase::Move, to, frame, std::nullopt});
}
ScriptedPointer& ScriptedPointer::ReleaseAt(std::int64_t frame) {
    return Add({PointerPhase::Up, std::nullopt, frame, std::nullopt});
}
ScriptedPointer& ScriptedPointer::PressAtTime(double seconds, Point at) {
    return Add({PointerPhase::Down, at, 0, seconds});
}
ScriptedPointer& ScriptedPointer::MoveAtTime(double seconds, Point to) {
    return Add({PointerPhase::Move, to, 0, seconds});
}
ScriptedPointer& ScriptedPointer::ReleaseAtTime(double seconds) {
    return Add({PointerPhase::Up, std::nullopt, 0, seconds});
}

Vec2 ScriptedPointer::ToScreen(const Point& point) const {
    if (const Vec2* screen = std::get_if<Vec2>(&point))
        return *screen;
    if (!worldToScreen_) {
        Log::Warning(
            "ScriptedPointer: a world point was scripted without a converter; "
            "using the last screen position");
        return last_;
    }
    return worldToScreen_(std::get<Vec3>(point));
}

void ScriptedPointer::Poll(std::int64_t frame, double unscaledTime,
                           std::vector<PointerEvent>& out) {
    auto due = [&](const Action& a) {
        if (a.time)
            return *a.time <= unscaledTime + 1e-9;
        return a.frame <= frame;
    };
    // Actions are few; delivering in insertion order keeps a script readable.
    std::erase_if(actions_, [&](const Action& a) {
        // An action that is not yet due stays queued without holding back due ones added after it.
        if (!due(a))
            return false;
        // Updated in delivery order, so a release later in the same poll uses the position of the
        // move before it.
        if (a.point)
            last_ = ToScreen(*a.point);
        out.push_back({a.phase, last_, 0});
        return true;
    });
}

}  // namespace engine
