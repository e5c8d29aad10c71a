#pragma once
// The root of a UI tree: where its rectangle lies on the screen, how large a canvas unit
// is, and in which order canvases are drawn and hit.
//
//   ScreenSpaceOverlay  covers the whole screen; one unit is ScaleFactor() pixels.
//   ScreenSpaceCamera   covers its camera's pixel rectangle (the whole screen without
//                       one), scaled the same way; the plane distance is kept for the
//                       renderer and does not change the layout.
//   WorldSpace          its RectTransform is a world rectangle (units are world units,
//                       placed by the object's Transform) seen through its camera (the
//                       main camera when none is set).
//
// A CanvasScaler on the same object sets the scale factor of a screen canvas. A Canvas
// whose parent object also carries a RectTransform is a plain element of the tree above
// it: only root canvases are drawn, hit and scaled.
//
// Canvases are drawn in ascending SortingOrder (ties: the one enabled first is drawn
// first) and hit from the top down; inside a canvas, parents are drawn before their
// children and siblings in order, so what is drawn last is on top.
//
// CollectDrawItems is what the renderer calls once per frame; it also applies layout
// groups. It allocates nothing once the list and the tree have reached their size.
// Main thread only.

#include <optional>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Component {
  public:
    CanvasRenderMode RenderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode) { renderMode_ = mode; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    Camera* WorldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }

    // Pixels per canvas unit of a screen canvas: the CanvasScaler's when the object has an
    // enabled one, else the value set here (1 by default). Values of 0 or less count as 1.
    float ScaleFactor() const;
    void SetScaleFactor(float factor) { scaleFactor_ = factor; }

    bool IsRootCanvas() const;

    // Where the canvas is: its own frame and the map from canvas units to screen pixels.
    // None when it cannot be placed now (a zero-size screen, a world canvas without a
    // camera or behind it).
    struct Placement {
        UiFrame frame;
        UiAffine toScreen;
    };
    std::optional<Placement> Place() const;

    // --- every canvas ---
    // Fills `out` with what every active root canvas shows, back to front.
    static void CollectDrawItems(UiDrawList& out);
    // Applies every layout group of every active root canvas now.
    static void ForceUpdateCanvases();
    // Active root canvases, bottom first. The vector is reused by the next call.
    static const std::vector<Canvas*>& SortedRootCanvases();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::optional<Placement> PlaceOnScreen() const;
    std::optional<Placement> PlaceInWorld() const;

    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100;
    float scaleFactor_ = 1;
};

}  // namespace engine
