/*
 * Works out where each canvas lands on the screen and gathers what it draws. Enabled canvases
 * enter a shared registry; SortedRootCanvases picks the roots from it, and drawing and forced
 * updates walk them in that order. Place gives a rect around the pivot plus its map to screen
 * pixels, or nothing when it cannot be shown.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/camera/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiDrawWriter.h"
#include "engine/ui/UiTreeWalk.h"

namespace engine {

namespace {

// Enabled canvases in the order they were enabled.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

Vec2 PivotOf(const Canvas& canvas) {
    const RectTransform* rect = canvas.GetComponent<RectTransform>();
    return rect ? rect->Pivot() : Vec2{0.5f, 0.5f};
}

// The pivot becomes the origin: a 200 by 100 size with pivot (0.5, 0) gives x -100, y 0.
Rect AroundPivot(Vec2 size, Vec2 pivot) {
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The screen pixels a screen canvas covers.
Rect ScreenArea(const Canvas& canvas) {
    if (canvas.RenderMode() == CanvasRenderMode::ScreenSpaceCamera)
        if (const Camera* camera = canvas.WorldCamera())
            return camera->PixelRect();
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

}  // namespace

void Canvas::OnEnable() {
    Registry().push_back(this);
}

// The registry holds bare pointers, so a canvas must leave it before it is destroyed.
void Canvas::OnDisable() {
    auto& canvases = Registry();
    canvases.erase(std::remove(canvases.begin(), canvases.end(), this), canvases.end());
}

// An enabled scaler overrides the canvas's own factor. Zero or less becomes 1, because
// PlaceOnScreen divides by the result.
float Canvas::ScaleFactor() const {
    float factor = scaleFactor_;
    if (const CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled()) {
        const Rect area = ScreenArea(*this);
        factor = scaler->ScaleFactorFor({area.width, area.height});
    }
    return factor > 0 ? factor : 1;
}

// Looks at the direct parent only, so a canvas under a plain Transform is a root even if another
// canvas sits higher up.
bool Canvas::IsRootCanvas() const {
    const Transform* parent = transform().Parent();
    return !parent || !parent->gameObject().GetComponent<RectTransform>();
}

std::optional<Canvas::Placement> Canvas::Place() const {
    return renderMode_ == CanvasRenderMode::WorldSpace ? PlaceInWorld() : PlaceOnScreen();
}

std::optional<Canvas::Placement> Canvas::PlaceOnScreen() const {
    const Rect area = ScreenArea(*this);
    if (area.width <= 0 || area.height <= 0)
        return std::nullopt;
    const float scale = ScaleFactor();
    const Vec2 pivot = PivotOf(*this);
    // A 1920 by 1080 area at scale 2 gives a 960 by 540 canvas; with a centred pivot its right
    // edge, 480, maps to 480 * 2 + 960 = 1920.
    const Vec2 size{area.width / scale, area.height / scale};
    const Vec2 pivotOnScreen{area.x + pivot.x * area.width, area.y + pivot.y * area.height};
    return Placement{{AroundPivot(size, pivot), UiAffine{}},
                     UiAffine::Translation(pivotOnScreen) * UiAffine::Scale({scale, scale})};
}

std::optional<Canvas::Placement> Canvas::PlaceInWorld() const {
    const RectTransform* rect = GetComponent<RectTransform>();
    const Camera* camera = worldCamera_ ? worldCamera_.Get() : Camera::main();
    if (!rect || !camera || Screen::Width() <= 0 || Screen::Height() <= 0)
        return std::nullopt;
    // The canvas plane seen through the camera: exact for orthographic cameras and for
    // planes facing a perspective camera, which is how world canvases are used.
    const Transform& t = transform();
    // The steps from the origin to each unit point are the columns of the map. If the three land
    // at (400, 300), (410, 300) and (400, 310), local (5, 2) shows at (450, 320).
    const Vec3 origin = camera->WorldToScreenPoint(t.TransformPoint({0, 0, 0}));
    const Vec3 unitX = camera->WorldToScreenPoint(t.TransformPoint({1, 0, 0}));
    const Vec3 unitY = camera->WorldToScreenPoint(t.TransformPoint({0, 1, 0}));
    // One point at or behind the camera drops the whole canvas.
    if (origin.z <= 0 || unitX.z <= 0 || unitY.z <= 0)
        return std::nullopt;
    const UiAffine toScreen{unitX.x - origin.x, unitX.y - origin.y, unitY.x - origin.x,
                            unitY.y - origin.y, origin.x,           origin.y};
    return Placement{{AroundPivot(rect->SizeDelta(), rect->Pivot()), UiAffine{}}, toScreen};
}

// The next call clears and refills the same static list, so do not keep the reference. Canvases
// with orders 1, 0, 1 enabled as A, B, C come out as B, A, C.
const std::vector<Canvas*>& Canvas::SortedRootCanvases() {
    static std::vector<Canvas*> sorted;
    sorted.clear();
    for (Canvas* canvas : Registry())
        if (canvas->IsRootCanvas())
            sorted.push_back(canvas);
    // Insertion sort: stable, and it needs no buffer (a handful of canvases).
    for (std::size_t i = 1; i < sorted.size(); ++i)
        for (std::size_t j = i; j > 0 && sorted[j - 1]->sortingOrder_ > sorted[j]->sortingOrder_;
             --j)
            std::swap(sorted[j - 1], sorted[j]);
    return sorted;
}

void Canvas::CollectDrawItems(UiDrawList& out) {
    UiDrawWriter writer(out);
    for (const Canvas* canvas : SortedRootCanvases())
        WalkCanvas(*canvas, [&writer](const UiVisit& visit) {
            if (visit.parts.graphic)
                visit.parts.graphic->AppendDrawItems(
                    {visit.toScreen, visit.frame.localRect, visit.group.alpha, visit.clip}, writer);
        });
}

// The visitor is empty; the walk itself is what is wanted.
void Canvas::ForceUpdateCanvases() {
    for (const Canvas* canvas : SortedRootCanvases())
        WalkCanvas(*canvas, [](const UiVisit&) {});
}

}  // namespace engine
