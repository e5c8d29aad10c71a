// Regression: the UI image and the renderer's picture once shared the name engine::Image,
// and a program linking both ran the UI image's inline destructor on pictures (a
// stack-buffer-overflow under AddressSanitizer when the block template loaded its
// texture). This program links both and uses both.

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiElements.h"
#include "tests/engine/ui/PictureUser.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

class ImageNamesTest : public SceneFixture {};

TEST_F(ImageNamesTest, AUiImageAndAPictureLiveInOneProgram) {
    RectTransform& canvas = CreateCanvas("HUD");
    MakeUiImage(canvas);
    EXPECT_EQ(PicturePixelCount(64, 32), 64 * 32);
}

}  // namespace
}  // namespace engine::testing
