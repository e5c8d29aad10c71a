#pragma once
// Where on the screen the field is seen: between the HUD's top band and the strip kept
// at the bottom for the banner ad. Each frame the game camera's viewport rectangle is set
// to that part of the screen, so the camera frames the ball and the blocks under it in
// the free part (the field's whole width still fits: the group composer reads the
// camera's aspect), and a touch still finds the block under the finger (the camera's
// screen conversions use the same rectangle). Nothing a player needs sits under the
// band or under the banner: what the field draws beyond the rectangle is covered.
//
// The strip is the HUD's own (`bottom`, as tall as the house banner); a house banner
// that is up and taller than the strip pushes the field's bottom up to its top edge.
//
// The rectangle is worked out again only when what places it changes: the screen's size
// or safe area, the elements and camera set here, the ad SDK, the house banner coming,
// going or being placed anew, or a camera rectangle that someone else wrote. It is worked out on
// the frame of the change and once more on the next, so a layout that follows the change within its
// frame (the safe-area fitter writing the HUD's anchors) is in it either way.
// Main thread only.

#include "engine/camera/Camera.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"

namespace Scripts::UI {

// The viewport rectangle (fractions of the screen, bottom-left origin) of the screen
// rows from `bottomPx` up to `topPx` of a screen `screenHeight` pixels tall. A band that
// leaves less than `minShare` of the screen (a squat window, a tall banner) keeps that
// share, centred on the band; no sizes, or edges that are not numbers, give the whole
// screen.
engine::Rect FieldViewportRect(float screenHeight, float bottomPx, float topPx,
                               float minShare = 0.3f);

class FieldViewport : public engine::Component {
  public:
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::RectTransform> top;     // the field starts below its bottom edge
    engine::Ref<engine::RectTransform> bottom;  // and ends above its top edge

    // Sets the camera's rectangle now (the builder calls it once, then each frame does).
    void Apply();
    const engine::Rect& Viewport() const { return _viewport; }
    // How many times the rectangle was worked out (not kept from the frame before).
    int PlaceCount() const { return _placeCount; }

  protected:
    void Start() override { Apply(); }
    void Update() override { Apply(); }

  private:
    // What the rectangle is made from, bar the layout the screen and the banner decide.
    struct Inputs {
        const engine::Camera* camera = nullptr;
        const engine::RectTransform* top = nullptr;
        const engine::RectTransform* bottom = nullptr;
        int screenWidth = 0;
        int screenHeight = 0;
        engine::Rect safeArea{};
        const void* sdk = nullptr;
        const engine::RectTransform* banner = nullptr;  // only while it is shown
        // The banner's own placement: a banner shown again may come at another height.
        engine::Vec2 bannerAnchorMin{}, bannerAnchorMax{}, bannerPivot{}, bannerSize{}, bannerAt{};
        bool operator==(const Inputs&) const = default;
    };
    Inputs ReadInputs();
    const engine::RectTransform* ShownBanner();
    float BannerTopPx(const engine::RectTransform* banner) const;

    engine::Rect _viewport{0, 0, 1, 1};
    Inputs _placedFor;
    bool _placed = false;
    bool _settling = false;
    int _placeCount = 0;
    // The house network behind the ad SDK last asked about (the cast is made per SDK).
    const void* _sdkAsked = nullptr;
    const void* _houseNetwork = nullptr;
};

}  // namespace Scripts::UI
