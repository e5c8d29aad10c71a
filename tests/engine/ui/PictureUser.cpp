/*
 * Builds a renderer picture, copies it and returns the copy's width times its height.
 */
#include "tests/engine/ui/PictureUser.h"

#include "engine/render/Image.h"

namespace engine::testing {

int PicturePixelCount(int width, int height) {
    const Image picture(width, height, {1, 2, 3, 4});
    const Image copy = picture;
    return copy.Width() * copy.Height();
}

}  // namespace engine::testing
