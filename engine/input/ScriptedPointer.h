#pragma once
// A pointer played from a script, for headless runs and tests. Actions are due at a
// frame (the n-th frame the engine runs, counting from 1), at a time on the engine clock,
// or at the next frame; due actions are delivered in the order they were added.
// Positions are screen pixels, or world points turned into screen points when they are
// delivered (through the converter the owner sets, usually the main camera's).
//
//   auto& finger = ScriptedPointer::Install();
//   finger.PressAt(10, {360, 640}).MoveAt(12, {400, 640}).ReleaseAt(20);
//   finger.Press(world(2, -3)); // next frame, at a world point

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "engine/input/PointerSource.h"

namespace engine {

class ScriptedPointer final : public PointerSource {
  public:
    using WorldToScreen = std::function<Vec2(Vec3)>;
    using Point = std::variant<Vec2, Vec3>;  // screen pixels or a world point

    // Makes a new scripted pointer the Pointer's source and returns it.
    static ScriptedPointer& Install();

    void SetWorldToScreen(WorldToScreen convert) { worldToScreen_ = std::move(convert); }

    // --- at the next frame ---
    ScriptedPointer& Press(Point at);
    ScriptedPointer& Move(Point to);
    ScriptedPointer& Release();
    // --- at a frame ---
    ScriptedPointer& PressAt(std::int64_t frame, Point at);
    ScriptedPointer& MoveAt(std::int64_t frame, Point to);
    ScriptedPointer& ReleaseAt(std::int64_t frame);
    // --- at a time of the engine clock, in seconds ---
    ScriptedPointer& PressAtTime(double seconds, Point at);
    ScriptedPointer& MoveAtTime(double seconds, Point to);
    ScriptedPointer& ReleaseAtTime(double seconds);

    // No action is waiting.
    bool Idle() const { return actions_.empty(); }
    void Clear() { actions_.clear(); }

    void Poll(std::int64_t frame, double unscaledTime, std::vector<PointerEvent>& out) override;

  private:
    struct Action {
        PointerPhase phase;
        std::optional<Point> point;
        std::int64_t frame = 0;  // 0: by time, or at once when time is unset too
        std::optional<double> time;
    };
    ScriptedPointer& Add(Action action);
    Vec2 ToScreen(const Point& point) const;

    std::vector<Action> actions_;
    WorldToScreen worldToScreen_;
    Vec2 last_{};
};

}  // namespace engine
