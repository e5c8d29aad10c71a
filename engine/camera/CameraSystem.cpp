/*
 * Holds the lists of enabled virtual cameras and brains, and runs the brains once per Update.
 * Components add and remove themselves as they are enabled and disabled, so list order is enabling
 * order. Brains read the virtual camera list from here when they pick the live one.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraImpulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Object.h"

namespace engine {

namespace {

struct Registry {
    std::vector<VirtualCamera*> cameras;
    std::vector<CameraBrain*> brains;
    std::vector<Ref<CameraBrain>> updating;  // Update's working copy
};

Registry& State() {
    static Registry registry;
    return registry;
}

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    // A second registration changes nothing: the item keeps its earlier place.
    if (std::find(list.begin(), list.end(), &item) == list.end())
        list.push_back(&item);
}

}  // namespace

void CameraSystem::Update() {
    // A brain's update may enable or disable others: work on a copy, check each.
    // The copy keeps its memory from frame to frame.
    std::vector<Ref<CameraBrain>>& brains = State().updating;
    // The copy holds Refs, not bare pointers, so a brain destroyed by an earlier one's update
    // reads as null and is skipped. One enabled during the pass waits for the next Update.
    brains.assign(State().brains.begin(), State().brains.end());
    for (const Ref<CameraBrain>& brain : brains)
        if (CameraBrain* b = brain.Get(); b && b->IsActiveAndEnabled())
            b->UpdateCamera();
    brains.clear();
}

void CameraSystem::Reset() {
    CameraImpulses::Reset();
}

const std::vector<VirtualCamera*>& CameraSystem::VirtualCameras() {
    return State().cameras;
}

const std::vector<CameraBrain*>& CameraSystem::Brains() {
    return State().brains;
}

void CameraSystem::Register(VirtualCamera& camera) {
    AddOnce(State().cameras, camera);
}

void CameraSystem::Unregister(VirtualCamera& camera) {
    std::erase(State().cameras, &camera);
}

void CameraSystem::Register(CameraBrain& brain) {
    AddOnce(State().brains, brain);
}

void CameraSystem::Unregister(CameraBrain& brain) {
    std::erase(State().brains, &brain);
}

}  // namespace engine
