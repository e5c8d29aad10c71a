/*
 * Registers a template under the scene changer's own name, with a build function that fills the
 * root object it is given. That function adds the SceneChanger, then a canvas with an opaque black
 * image stretched over it, and appends the image's canvas group to the changer's fade list.
 */
#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "game/game_flow/SceneChanger.h"
#include "game/scenes/BootScene.h"

namespace Scenes {

namespace {

// Drawn above every other canvas of the game.
constexpr int kCoverSortingOrder = 1000;

void BuildSceneChanger(engine::GameObject& root) {
    using Main::Scripts::System::SceneChanger;
    SceneChanger& changer = root.AddComponent<SceneChanger>();
    engine::RectTransform& canvas = engine::CreateCanvas("FadeCanvas");
    // Hanging the canvas under the root makes it part of the changer's object tree, not a separate
    // object of the scene.
    canvas.transform().SetParent(&root.transform());
    canvas.gameObject().GetComponent<engine::Canvas>()->SetSortingOrder(kCoverSortingOrder);
    engine::RectTransform& cover = engine::CreateUiElement("Fade0", canvas);
    cover.SetAnchors({0, 0}, {1, 1});
    cover.SetSizeDelta({0, 0});
    cover.gameObject().AddComponent<engine::UiImage>().SetColor({0, 0, 0, 1});
    changer.fadeCanvases.push_back(&cover.gameObject().AddComponent<engine::CanvasGroup>());
}

}  // namespace

void RegisterSceneChangerTemplate() {
    engine::TemplateRegistry::Register(std::make_shared<engine::Template>(
        Main::Scripts::System::SceneChanger::kTemplateName, BuildSceneChanger));
}

}  // namespace Scenes
