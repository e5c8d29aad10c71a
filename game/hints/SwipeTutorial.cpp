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

bool Differ(Vec3 a, Vec3 b) {
    return (a - b).SqrMagnitude() >= kSameSqrDistance;
}

// S, the corner, the assist point on the horizontal leg (when `withAssist`), then `end`.
std::vector<Vec3> LegPath(Vec3 S, Vec3 C, Vec3 end, bool withAssist, float endAssistRatio) {
    std::vector<Vec3> path{S};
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
    return path;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(shown);
}

}  // namespace

SwipePaths BuildSwipePaths(Vec3 s, Vec3 e, const SwipePathShape& shape) {
    const float z = s.z - shape.backOffset;
    const Vec3 S{s.x, s.y, z};
    const Vec3 E{e.x, e.y, z};
    const Vec3 C{s.x, e.y, z};
    const bool withAssist = S.x != E.x && shape.endAssistRatio > 0;
    SwipePaths paths;
    paths.move = LegPath(S, C, E, withAssist, shape.endAssistRatio);

    // The line stops short of the end, along the last leg, so the arrow head sits on it.
    const Vec3 P = paths.move.size() >= 2 ? paths.move[paths.move.size() - 2] : S;
    const float d = Vec3::Distance(E, P);
    const float trim = std::clamp(shape.lineEndOffset, 0.0f, std::max(d - kTrimMargin, 0.0f));
    Vec3 direction{1, 0, 0};
    if (d > kDirectionEpsilon)
        direction = (E - P) / d;
    else if (d > 0)
        direction = {};
    paths.line = LegPath(S, C, E - direction * trim, withAssist, shape.endAssistRatio);
    return paths;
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
    SetShown(arrowHead, visible && _movePath.size() >= 2);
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
    SwipePaths paths = BuildSwipePaths(s, e, {backOffset, lineEndOffset, endAssistRatio});
    _movePath = std::move(paths.move);
    _linePath = std::move(paths.line);
    for (engine::LineRenderer* renderer : {line.Get(), lineShadow.Get()})
        if (renderer) {
            renderer->SetUseWorldSpace(true);
            renderer->SetPositions(_linePath);
        }
    ApplyArrowHead();
}

// Points the arrow along the last leg: its right axis to +x or -x on a horizontal leg,
// to +y or -y on a vertical one (the art points along its right axis).
void SwipeTutorial::ApplyArrowHead() {
    engine::GameObject* arrow = arrowHead.Get();
    if (!arrow || _isHidden || _movePath.size() < 2)
        return;
    const Vec3 to = _movePath.back();
    const Vec3 leg = to - _movePath[_movePath.size() - 2];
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
    StopFingerLoop();
    _cts.emplace();
    ++_loopsStarted;
    FingerLoopAsync(_cts->Token()).Forget();
}

void SwipeTutorial::StopFingerLoop() {
    if (!_cts)
        return;
    // Cancelling resumes the loop here to unwind it; take the source out first.
    engine::CancellationTokenSource running = std::move(*_cts);
    _cts.reset();
    running.Cancel();
}

// One coroutine for the whole loop, its passes inline and its path in a buffer kept from
// pass to pass: a pass then allocates nothing (a coroutine per pass, a copied path and
// the waits' lifetime hooks did, every few seconds of a tutorial level).
engine::Task<> SwipeTutorial::FingerLoopAsync(engine::CancellationToken token) {
    if (!finger)
        co_return;
    auto place = [this](Vec3 at) {
        if (engine::GameObject* hand = finger.Get())
            hand->transform().SetPosition(at);
    };
    for (;;) {
        while (_isHidden || _movePath.size() < 2)
            co_await engine::NextFrame(token);
        // A pass runs on the path as it was when the pass began.
        _passPath.assign(_movePath.begin(), _movePath.end());
        const std::vector<Vec3>& points = _passPath;
        float total = 0;
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            total += Vec3::Distance(points[i], points[i + 1]);
        const int legs = pingPong ? 2 : 1;
        for (int leg = 0; leg < legs; ++leg) {
            if (leg == 1)
                std::reverse(_passPath.begin(), _passPath.end());
            if (total <= 0) {
                // A path of one point: stand there a frame rather than loop without waiting.
                place(points.back());
                co_await engine::NextFrame(token);
                continue;
            }
            for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                const Vec3 from = points[i];
                const Vec3 to = points[i + 1];
                const float segment =
                    std::max(duration * Vec3::Distance(from, to) / total, kMinSegmentSeconds);
                float t = 0;
                while (t < segment) {
                    t += engine::Time::DeltaTime();
                    place(from + (to - from) * std::min(t / segment, 1.0f));
                    co_await engine::NextFrame(token);
                }
                place(to);
            }
        }
    }
}

}  // namespace Scripts::Tutorial
