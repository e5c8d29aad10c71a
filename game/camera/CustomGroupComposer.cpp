/*
 * Turns the group's bounding box into a lens half-height in two pure steps, the reach from the
 * camera and then the fit to the aspect, and writes it into the state passing through the
 * pipeline.
 */
#include "game/camera/CustomGroupComposer.h"

#include <algorithm>

namespace Scripts::CameraSystems {

float CustomGroupComposer::OrthographicSizeFor(engine::Vec3 extents, float aspect,
                                               float sizeBuffer) {
    // The half-height at which the half-width just fits: 4.5 at aspect 0.5 needs 9. An aspect of 0
    // or less leaves only the height to decide.
    const float widthAsHeight = aspect > 0 ? extents.x / aspect : extents.y;
    return sizeBuffer + std::max(extents.y, widthAsHeight);
}

engine::Vec3 CustomGroupComposer::ExtentsSeenFrom(const engine::Bounds& box, engine::Vec3 camera) {
    const float above = box.Max().y - camera.y;
    // Camera at y 2, box from -3 to 10: above is 8, below is 5, so the reach is 8.
    const float below = camera.y - box.Min().y;
    return {box.extents.x, std::max({above, below, 0.0f}), box.extents.z};
}

void CustomGroupComposer::PostPipelineStage(engine::VirtualCamera&, engine::CameraStage stage,
                                            engine::CameraState& state, float) {
    if (stage != engine::CameraStage::Body)
        return;
    const engine::TargetGroup* group = _targetGroup.Get();
    if (!group)
        return;
    const engine::Bounds box = group->BoundingBox();
    state.lens.orthographicSize = OrthographicSizeFor(ExtentsSeenFrom(box, state.rawPosition),
                                                      state.lens.aspect, _sizeBuffer);
}

}  // namespace Scripts::CameraSystems
