#pragma once
// The animated hint that shows which block to drag where: a line from a start point to an
// end point along an L-shaped path (up or down first, then across), an arrow head at the
// end, and a finger that travels the path again and again (there and back by default).
// The tutorial and the move hints point it at two placements, the block to drag and the
// block whose place it should take, and show or hide it through its object's active
// state. It follows both placements while they move (blocks fall and trade places),
// rebuilding its path at most once per minRebuildInterval.
//
// The path lies backOffset in front of the start point (toward the viewer, -z), so it is
// drawn over the blocks. Start and end closer than hideDistance hide line, arrow and
// finger; the finger loop then waits. Every Set and every enabling starts a fresh finger
// loop; disabling stops it; a rebuild leaves a pass under way on the old path. One
// coroutine drives the finger while it is wanted: a restart starts the pass over in it
// rather than cancelling it, so hints shown after every re-link throw and allocate nothing.
//
// A per-scene manager; its finger, line and arrow head are scene objects under its own
// object. It lives with the hints, which show it too. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Math.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::Tutorial {

// The two paths between a start point s and an end point e, as the overlay draws them.
struct SwipePaths {
    std::vector<engine::Vec3> move;  // the finger's path: s, corner, assist point, e
    std::vector<engine::Vec3> line;  // the same, ending lineEndOffset short of e
};

struct SwipePathShape {
    float backOffset = 0.1f;
    float lineEndOffset = 0.01f;
    float endAssistRatio = 0.2f;
};

// Vertical first, then horizontal, all at depth s.z - backOffset; points closer than
// 1e-5 (squared 1e-10) to the one before are left out.
SwipePaths BuildSwipePaths(engine::Vec3 s, engine::Vec3 e, const SwipePathShape& shape);
// The same into `paths`, reusing its lists' room (the overlay rebuilds as blocks move).
void BuildSwipePaths(engine::Vec3 s, engine::Vec3 e, const SwipePathShape& shape,
                     SwipePaths& paths);

class SwipeTutorial : public VelmoraKit::Common::MonoSingleton<SwipeTutorial> {
  public:
    // --- scene settings ---
    engine::Ref<engine::GameObject> finger;        // travels along the path
    engine::Ref<engine::LineRenderer> line;        // draws the path in world space
    engine::Ref<engine::LineRenderer> lineShadow;  // optional: the same path, drawn under it
    engine::Ref<engine::GameObject> arrowHead;     // points along the path's last leg (+x art)
    float duration = 1;                            // seconds for one pass of the finger
    bool pingPong = true;                          // after each pass, travel back
    float backOffset = 0.1f;                       // the path's distance toward the viewer
    float lineEndOffset = 0.01f;
    float endAssistRatio = 0.2f;
    bool endIsDynamic = true;  // false: the end stays where it was when enabled
    float hideDistance = 0.01f;
    float watchEpsilon = 0.0001f;
    float minRebuildInterval = 0.02f;

    // Follows these two placements (may be null: nothing is drawn until both are set);
    // rebuilds at once and restarts the finger loop.
    void Set(engine::GameObject* start, engine::GameObject* end);
    // Line, arrow head and finger together.
    void ApplyVisibility(bool visible);

    engine::GameObject* StartPos() const { return _startPos.Get(); }
    engine::GameObject* EndPos() const { return _endPos.Get(); }
    const std::vector<engine::Vec3>& MovePath() const { return _paths.move; }
    const std::vector<engine::Vec3>& LinePath() const { return _paths.line; }
    bool IsHidden() const { return _isHidden; }
    // Finger loops started so far (for tests: a rebuild does not start one).
    int FingerLoopsStarted() const { return _loopsStarted; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { StopFingerLoop(); }
    void Update() override;

  private:
    bool HasPoints() const { return _startPos && _endPos; }
    engine::Vec3 CurrentStart() const;
    engine::Vec3 CurrentEnd() const;
    void ForceRebuild(bool restartLoop);
    void BuildAndApply(engine::Vec3 s, engine::Vec3 e);
    void ApplyArrowHead();
    void RestartFingerLoop();
    void StopFingerLoop();
    // Moves the finger on to its next wait: one frame's step of the pass under way.
    void AdvanceFinger();
    engine::Task<> FingerLoopAsync();

    // Where the finger is in its loop: waiting for a path, at the start of a leg, standing
    // a frame on a path of one point, at the start of a segment, or moving along one.
    enum class FingerStep { Top, LegStart, Stood, SegmentStart, Moving };

    engine::Ref<engine::GameObject> _startPos;
    engine::Ref<engine::GameObject> _endPos;
    SwipePaths _paths;
    // The finger loop's copy of the move path for the pass under way.
    std::vector<engine::Vec3> _passPath;
    FingerStep _step = FingerStep::Top;
    float _passLength = 0;
    int _legs = 1;
    int _leg = 0;
    std::size_t _segment = 0;
    float _segmentSeconds = 0;
    float _segmentTime = 0;
    // The loop is wanted (enabled since the last start) / its coroutine is alive / the
    // frame in which a restart took the fresh pass's first step.
    bool _loopWanted = false;
    bool _loopRunning = false;
    std::int64_t _restartFrame = -1;
    engine::Vec3 _lastStartRaw{};
    engine::Vec3 _lastEndRaw{};
    double _nextRebuildTime = 0;
    bool _isHidden = false;
    engine::Vec3 _endFixedWorld{};
    bool _hasEndFixed = false;
    bool _lastEndDynamic = true;
    int _loopsStarted = 0;
};

}  // namespace Scripts::Tutorial
