/*
 * Adds an image element named Icon, filled to half, under a parent rectangle the caller supplies.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/PictureUser.h"

namespace engine::testing {

void MakeUiImage(RectTransform& parent) {
    CreateUiElement("Icon", parent).gameObject().AddComponent<UiImage>().SetFillAmount(0.5f);
}

}  // namespace engine::testing
