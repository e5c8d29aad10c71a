#pragma once
// What a renderer draws with during a frame: the camera's view, the frame's draw list,
// the text cache and the asset library. Made by the pipeline for one frame; renderers
// only borrow it inside Draw().

#include "engine/render/DrawList.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/TextCache.h"
#include "engine/render/ViewProjection.h"

namespace engine {

struct DrawContext {
    const ViewProjection& view;
    DrawList& list;
    TextCache& texts;
    RenderAssets& assets;
};

// Colours multiply channel by channel (a tint times a vertex colour).
inline Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Opaque surfaces that are see-through after all (a faded tint) blend.
inline BlendMode EffectiveBlend(BlendMode blend, float alpha) {
    return blend == BlendMode::Opaque && alpha < 0.999f ? BlendMode::Transparent : blend;
}

// Whole pixels: neighbouring quads then share their edges exactly, without seams.
inline float SnapToPixel(float v) {
    return std::nearbyint(v);
}

}  // namespace engine
