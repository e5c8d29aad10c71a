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
// loop; disabling stops it; a rebuild leaves a pass under way on the old path.
//
// A per-scene manager; its finger, line and arrow head are scene objects under its own
// object. It lives with the hints, which show it too. Main thread only.

#include <optional>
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
    const std::vector<engine::Vec3>& MovePath() const { return _movePath; }
    const std::vector<engine::Vec3>& LinePath() const { return _linePath; }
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
    engine::Task<> FingerLoopAsync(engine::CancellationToken token);

    engine::Ref<engine::GameObject> _startPos;
    engine::Ref<engine::GameObject> _endPos;
    std::vector<engine::Vec3> _movePath;
    std::vector<engine::Vec3> _linePath;
    // The finger loop's copy of _movePath for the pass under way.
    std::vector<engine::Vec3> _passPath;
    engine::Vec3 _lastStartRaw{};
    engine::Vec3 _lastEndRaw{};
    double _nextRebuildTime = 0;
    bool _isHidden = false;
    engine::Vec3 _endFixedWorld{};
    bool _hasEndFixed = false;
    bool _lastEndDynamic = true;
    std::optional<engine::CancellationTokenSource> _cts;
    int _loopsStarted = 0;
};

}  // namespace Scripts::Tutorial
