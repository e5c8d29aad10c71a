#pragma once
// Keeps a UI element over exactly the part of the screen that is free of notches and
// rounded corners: each frame, when the screen's safe area or its orientation (portrait
// or landscape) differs from what it last saw, it sets safeAreaContent's anchors to the
// safe area's share of the screen. Put it on the HUD's root, with the content stretched
// (zero size delta) under a screen canvas.

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"

namespace VelmoraKit::Common {

enum class ScreenOrientation { Unknown, Portrait, Landscape };

class SafeAreaFitter : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> safeAreaContent;

    // How many times it wrote the anchors.
    int FitCount() const { return _fits; }

  protected:
    void Update() override;

  private:
    engine::Rect _lastSafeArea{};
    ScreenOrientation _screenOrientation = ScreenOrientation::Unknown;
    int _fits = 0;
};

}  // namespace VelmoraKit::Common
