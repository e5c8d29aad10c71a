/*
 * Sets up the event system and a canvas whose one element, stretched over the whole canvas,
 * carries a graphic that draws nothing and a pointer event receiver. InputManager and the block
 * swiper are both given that same receiver, so they work from one stream of pointer events.
 */
#include "game/scenes/TouchSurface.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventReceiver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiElements.h"
#include "game/block_field/InputManager.h"
#include "game/block_field/PuzzleBlockSwiper.h"

namespace Scenes {

namespace {

// An invisible graphic for the pointer to hit: it draws nothing at all.
class TouchArea final : public engine::Graphic {
  public:
    void AppendDrawItems(const engine::UiDrawContext&, engine::UiDrawWriter&) const override {}
};

}  // namespace

void BuildTouchSurface() {
    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    engine::RectTransform& canvas = engine::CreateCanvas("TouchCanvas");
    engine::RectTransform& surface = engine::CreateUiElement("TouchSurface", canvas);
    surface.SetAnchors({0, 0}, {1, 1});
    surface.SetSizeDelta({0, 0});
    surface.gameObject().AddComponent<TouchArea>();
    // Must exist before the two managers below, which take it by reference.
    auto& receiver = surface.gameObject().AddComponent<engine::PointerEventReceiver>();
    using VelmoraKit::Common::AddManager;
    AddManager<InputManager>().SetEventTrigger(receiver);
    AddManager<Scripts::Block::PuzzleBlockSwiper>(surface.gameObject()).SetSurface(receiver);
}

}  // namespace Scenes
