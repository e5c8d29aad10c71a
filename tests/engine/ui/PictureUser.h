#pragma once
// Each side of the ImageNamesTest in its own file: no file may see both images.

#include "engine/ui/RectTransform.h"

namespace engine::testing {

void MakeUiImage(RectTransform& parent);
int PicturePixelCount(int width, int height);

}  // namespace engine::testing
