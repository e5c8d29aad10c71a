/*
 * Puts a canvas of its own on screen with a dark red strip along the bottom edge and a single line
 * of text inside it. The SaveNotice component sits on the canvas object and receives pointers to
 * the strip and the text once both exist. Because it is not on the strip itself, the strip can be
 * switched off without deactivating the component's object.
 */
#include "game/scenes/SaveNoticeUi.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/kit/SaveNotice.h"

namespace Scenes {

namespace {
// Over the flow's panels (result, game over), under the scene changer's cover.
constexpr int kNoticeSortingOrder = 500;
constexpr float kBannerHeight = 72;
constexpr float kTextSize = 22;
}  // namespace

void BuildSaveNotice() {
    engine::RectTransform& canvas = engine::CreateCanvas("SaveNoticeCanvas");
    canvas.gameObject().GetComponent<engine::Canvas>()->SetSortingOrder(kNoticeSortingOrder);
    auto& notice = canvas.gameObject().AddComponent<VelmoraKit::Common::SaveNotice>();

    engine::RectTransform& banner = engine::CreateUiElement("SaveNotice", canvas);
    banner.SetAnchors({0, 0}, {1, 0});
    banner.SetPivot({0.5f, 0});
    banner.SetSizeDelta({0, kBannerHeight});
    banner.gameObject().AddComponent<engine::UiImage>().SetColor({0.45f, 0.08f, 0.08f, 0.85f});

    engine::RectTransform& line = engine::CreateUiElement("Text", banner);
    line.SetAnchors({0, 0}, {1, 1});
    // The negative width leaves the text 24 units narrower than the banner it stretches across.
    line.SetSizeDelta({-24, 0});
    auto& text = line.gameObject().AddComponent<engine::UiText>();
    engine::TextStyle style;
    style.size = kTextSize;
    style.overflow = engine::TextOverflow::Shrink;
    text.SetStyle(style);

    notice.banner = &banner.gameObject();
    notice.label = &text;
}

}  // namespace Scenes
