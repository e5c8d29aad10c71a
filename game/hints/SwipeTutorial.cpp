#include "game/hints/SwipeTutorial.h"

#include <algorithm>
#include <cmath>

#include "engine/tasks/Coroutines.h"
#include "engine/time/Time.h"

namespace Scripts::Tutorial {

namespace {

using engine::Vec3;

constexpr float kSameSqrDistance = 1e-10f;
constexpr float kDirectionEpsilon = 0.00001f;
constexpr float kTrimMargin = 0.0001f;
constexpr float kMinSegmentSeconds = 0.0001f;
// Start, corner, assist point, end.
constexpr std::size_t kMostPathPoints = 4;

bool Differ(Vec3 a, Vec3 b) {
    return (a - b).SqrMagnitude() >= kSameSqrDistance;
}

// S, the corner, the assist point on the horizontal leg (when `withAssist`), then `end`.
void LegPath(Vec3 S, Vec3 C, Vec3 end, bool withAssist, float endAssistRatio,
             std::vector<Vec3>& path) {
    path.clear();
    path.push_back(S);
    if (Differ(C, S))
        path.push_back(C);
    if (withAssist) {
        const float r = std::clamp(1 - endAssistRatio, 0.0f, 1.0f);
        const Vec3 assist = C + (end - C) * r;
        if (Differ(assist, C) && Differ(assist, end))
            path.push_back(assist);
    }
    if (Differ(end, path.back()))
        path.push_back(end);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(shown);
}

}  // namespace

SwipePaths BuildSwipePaths(Vec3 s, Vec3 e, const SwipePathShape& shape) {
    SwipePaths paths;
    BuildSwipePaths(s, e, shape, paths);
    return paths;
}

void BuildSwipePaths(Vec3 s, Vec3 e, const SwipePathShape& shape, SwipePaths& paths) {
    paths.move.reserve(kMostPathPoints);
    paths.line.reserve(kMostPathPoints);
    const float z = s.z - shape.backOffset;
    const Vec3 S{s.x, s.y, z};
    const Vec3 E{e.x, e.y, z};
    const Vec3 C{s.x, e.y, z};
    const bool withAssist = S.x != E.x && shape.endAssistRatio > 0;
    LegPath(S, C, E, withAssist, shape.endAssistRatio, paths.move);

    // The line stops short of the end, along the last leg, so the arrow head sits on it.
    const Vec3 P = paths.move.size() >= 2 ? paths.move[paths.move.size() - 2] : S;
    const float d = Vec3::Distance(E, P);
    const float trim = std::clamp(shape.lineEndOffset, 0.0f, std::max(d - kTrimMargin, 0.0f));
    Vec3 direction{1, 0, 0};
    if (d > kDirectionEpsilon)
        direction = (E - P) / d;
    else if (d > 0)
        direction = {};
    LegPath(S, C, E - direction * trim, withAssist, shape.endAssistRatio, paths.line);
}

void SwipeTutorial::Set(engine::GameObject* start, engine::GameObject* end) {
    _startPos = start;
    _endPos = end;
    _hasEndFixed = false;
    if (!endIsDynamic && end) {
        _endFixedWorld = end->transform().Position();
        _hasEndFixed = true;
    }
    ForceRebuild(IsActiveAndEnabled());
}

void SwipeTutorial::ApplyVisibility(bool visible) {
    for (engine::LineRenderer* renderer : {line.Get(), lineShadow.Get()})
        if (renderer)
            renderer->SetEnabled(visible);
    SetShown(arrowHead, visible && _paths.move.size() >= 2);
    SetShown(finger, visible);
    _isHidden = !visible;
}

Vec3 SwipeTutorial::CurrentStart() const {
    return _startPos->transform().Position();
}

Vec3 SwipeTutorial::CurrentEnd() const {
    if (!endIsDynamic && _hasEndFixed)
        return _endFixedWorld;
    return _endPos->transform().Position();
}

void SwipeTutorial::ForceRebuild(bool restartLoop) {
    if (!HasPoints())
        return;
    const Vec3 s = CurrentStart();
    const Vec3 e = CurrentEnd();
    _lastStartRaw = s;
    _lastEndRaw = e;
    ApplyVisibility(Vec3::Distance(s, e) >= hideDistance);
    BuildAndApply(s, e);
    if (restartLoop)
        RestartFingerLoop();
}

void SwipeTutorial::BuildAndApply(Vec3 s, Vec3 e) {
    BuildSwipePaths(s, e, {backOffset, lineEndOffset, endAssistRatio}, _paths);
    for (engine::LineRenderer* renderer : {line.Get(), lineShadow.Get()})
        if (renderer) {
            renderer->SetUseWorldSpace(true);
            renderer->ReservePositions(kMostPathPoints);
            renderer->SetPositions(_paths.line);
        }
    ApplyArrowHead();
}

// Points the arrow along the last leg: its right axis to +x or -x on a horizontal leg,
// to +y or -y on a vertical one (the art points along its right axis).
void SwipeTutorial::ApplyArrowHead() {
    engine::GameObject* arrow = arrowHead.Get();
    if (!arrow || _isHidden || _paths.move.size() < 2)
        return;
    const Vec3 to = _paths.move.back();
    const Vec3 leg = to - _paths.move[_paths.move.size() - 2];
    float degrees = 0;
    if (std::fabs(leg.x) >= std::fabs(leg.y))
        degrees = leg.x >= 0 ? 0.0f : 180.0f;
    else
        degrees = leg.y >= 0 ? 90.0f : -90.0f;
    arrow->transform().SetRotation(engine::Quaternion::Euler(0, 0, degrees));
    arrow->transform().SetPosition(to);
    arrow->SetActive(true);
}

void SwipeTutorial::OnEnable() {
    _lastEndDynamic = endIsDynamic;
    _hasEndFixed = false;
    if (!endIsDynamic && _endPos) {
        _endFixedWorld = _endPos->transform().Position();
        _hasEndFixed = true;
    }
    ForceRebuild(true);
}

void SwipeTutorial::OnDisable() {
    StopFingerLoop();
}

void SwipeTutorial::Update() {
    if (!HasPoints())
        return;
    if (endIsDynamic != _lastEndDynamic) {
        _lastEndDynamic = endIsDynamic;
        _hasEndFixed = !endIsDynamic;
        if (_hasEndFixed)
            _endFixedWorld = _endPos->transform().Position();
        ForceRebuild(false);
        return;
    }
    const Vec3 s = CurrentStart();
    const Vec3 e = CurrentEnd();
    const bool visible = Vec3::Distance(s, e) >= hideDistance;
    if (visible == _isHidden)
        ApplyVisibility(visible);
    if (!visible)
        return;
    if (Vec3::Distance(s, _lastStartRaw) <= watchEpsilon &&
        Vec3::Distance(e, _lastEndRaw) <= watchEpsilon)
        return;
    const double now = engine::Time::TimeSinceStart();
    if (now < _nextRebuildTime)
        return;
    _lastStartRaw = s;
    _lastEndRaw = e;
    _nextRebuildTime = now + minRebuildInterval;
    BuildAndApply(s, e);
}

void SwipeTutorial::RestartFingerLoop() {
    ++_loopsStarted;
    _loopWanted = true;
    _step = FingerStep::Top;
    if (!finger)
        return;
    // The fresh pass takes its first step at once; the loop's next step is a frame later.
    AdvanceFinger();
    _restartFrame = engine::Time::FrameCount();
    if (!_loopRunning)
        FingerLoopAsync().Forget();
}

void SwipeTutorial::StopFingerLoop() {
    // The loop ends at its next frame, without another step.
    _loopWanted = false;
}

// One coroutine for as long as the loop is wanted, its steps in AdvanceFinger and its
// path in a buffer kept from pass to pass: a pass, a restart and a stop allocate nothing.
engine::Task<> SwipeTutorial::FingerLoopAsync() {
    _loopRunning = true;
    struct NotRunningOnExit {
        bool& running;
        ~NotRunningOnExit() { running = false; }
    } notRunning{_loopRunning};
    while (_loopWanted) {
        co_await engine::NextFrame();
        if (!_loopWanted)
            break;
        // A restart earlier in this frame already took the fresh pass's step.
        if (_restartFrame != engine::Time::FrameCount())
            AdvanceFinger();
    }
}

void SwipeTutorial::AdvanceFinger() {
    auto place = [this](Vec3 at) {
        if (engine::GameObject* hand = finger.Get())
            hand->transform().SetPosition(at);
    };
    const std::vector<Vec3>& points = _passPath;
    for (;;) {
        switch (_step) {
            case FingerStep::Top: {
                if (_isHidden || _paths.move.size() < 2)
                    return;  // wait a frame for a path
                // A pass runs on the path as it was when the pass began.
                _passPath.reserve(kMostPathPoints);
                _passPath.assign(_paths.move.begin(), _paths.move.end());
                _passLength = 0;
                for (std::size_t i = 0; i + 1 < points.size(); ++i)
                    _passLength += Vec3::Distance(points[i], points[i + 1]);
                _legs = pingPong ? 2 : 1;
                _leg = 0;
                _step = FingerStep::LegStart;
                break;
            }
            case FingerStep::LegStart:
                if (_leg == 1)
                    std::reverse(_passPath.begin(), _passPath.end());
                if (_passLength <= 0) {
                    // A path of one point: stand there a frame rather than loop without waiting.
                    place(points.back());
                    _step = FingerStep::Stood;
                    return;
                }
                _segment = 0;
                _step = FingerStep::SegmentStart;
                break;
            case FingerStep::Stood:
            case FingerStep::SegmentStart:
                if (_step == FingerStep::Stood || _segment + 1 >= points.size()) {
                    ++_leg;
                    _step = _leg < _legs ? FingerStep::LegStart : FingerStep::Top;
                    break;
                }
                _segmentSeconds = std::max(
                    duration * Vec3::Distance(points[_segment], points[_segment + 1]) / _passLength,
                    kMinSegmentSeconds);
                _segmentTime = 0;
                _step = FingerStep::Moving;
                break;
            case FingerStep::Moving: {
                const Vec3 from = points[_segment];
                const Vec3 to = points[_segment + 1];
                if (_segmentTime < _segmentSeconds) {
                    _segmentTime += engine::Time::DeltaTime();
                    place(from + (to - from) * std::min(_segmentTime / _segmentSeconds, 1.0f));
                    return;  // wait a frame
                }
                place(to);
                ++_segment;
                _step = FingerStep::SegmentStart;
                break;
            }
        }
    }
}

}  // namespace Scripts::Tutorial
