/*
 * Creates the game scene's cameras, follow target, side walls and shake source, and wires them to
 * one CameraManager. BuildCameraRig keeps the manager's object inactive while the helpers fill its
 * fields, then activates it. BuildTargets has to run before BuildVirtualCamera, which reads the
 * pivot and the target group from the manager. Sizes across the field are placeholders at this
 * stage, since the field's width isn't known until the manager's Init.
 */
#include "game/scenes/CameraRig.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraImpulse.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/CameraCollision.h"
#include "game/camera/CustomGroupComposer.h"
#include "game/kit/GameLayers.h"

namespace Scenes {

namespace {

using Scripts::CameraSystems::CameraManager;

constexpr float kCameraDistance = 10;
// Given to both the real camera and the virtual camera's lens, so the two agree before the brain
// starts driving one from the other.
constexpr float kStartOrthographicSize = 8;
constexpr float kBackgroundDepth = 20;
constexpr float kBackdropHeight = 60;   // taller than any view
constexpr float kSafeBarHeight = 7.5f;  // above the follow target, near the top of the view
constexpr float kSafeBarDepth = 5;      // behind the blocks and the ceiling
constexpr float kShakeSeconds = 0.3f;
constexpr float kShakeFrequency = 18;

// Without a parent, the local position is also the world position.
engine::GameObject& Create(const char* name, engine::Transform* parent = nullptr,
                           engine::Vec3 localPosition = {}) {
    engine::GameObject& object = engine::GameObject::Create(name, parent);
    object.transform().SetLocalPosition(localPosition);
    return object;
}

// The materials are looked up by name, and the quad mesh is the shared one, so a piece's size
// comes from its scale alone.
engine::GameObject& Quad(const char* name, engine::Transform& parent, engine::Vec3 localPosition,
                         engine::Vec3 localScale, const char* material) {
    engine::GameObject& quad = Create(name, &parent, localPosition);
    quad.transform().SetLocalScale(localScale);
    quad.AddComponent<engine::MeshFilter>().SetSharedMesh(
        engine::RenderAssets::Shared().GetMesh("quad"));
    quad.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
        engine::RenderAssets::Shared().GetMaterial(material));
    return quad;
}

engine::Camera& BuildMainCamera(float startHeight) {
    engine::GameObject& object = Create("Main Camera", nullptr, {0, startHeight, -kCameraDistance});
    // The trigger collider below is on this object, so the layer set here decides what the volume
    // can meet.
    object.SetLayer(EnsureCameraCollisionLayer());
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(kStartOrthographicSize);
    object.AddComponent<engine::CameraBrain>();
    object.AddComponent<engine::MeshCollider>().SetIsTrigger(true);
    return camera;
}

// Fills the manager's target, scenery and group fields. The scenery hangs from the target and not
// from its pivot, so a framing offset put on the pivot shifts the view without dragging the walls
// or background along.
void BuildTargets(CameraManager& manager, float startHeight) {
    engine::GameObject& target = Create("CameraTarget", nullptr, {0, startHeight, 0});
    engine::GameObject& pivot = Create("CameraTargetPivot", &target.transform());
    manager.targetObject = &target;
    manager.targetObjectPivot = &pivot;
    // With the camera at z -10 and the target at z 0, the background is 30 units from the camera.
    // Its width of 1 is a starting value.
    manager.bg = &Quad("Background", target.transform(), {0, 0, kBackgroundDepth},
                       {1, kBackdropHeight, 1}, "mat_underground_meadow_caves");
    // Both walls start at x 0, on top of each other, until they are moved to the field's edges.
    manager.wallLeft =
        &Quad("WallLeft", target.transform(), {}, {1, kBackdropHeight, 1}, "mat_wall_meadow_caves");
    manager.wallRight = &Quad("WallRight", target.transform(), {}, {1, kBackdropHeight, 1},
                              "mat_wall_meadow_caves");
    // The walls keep the ball over the field: one unit wide, their inner faces on the
    // field's outer edges, and they go down with the camera.
    for (engine::GameObject* wall : {manager.wallLeft.Get(), manager.wallRight.Get()})
        wall->AddComponent<engine::BoxCollider>();
    manager.safeBar = &Quad("SafeBar", target.transform(), {0, kSafeBarHeight, kSafeBarDepth},
                            {1, 0.25f, 1}, "mat_safety_bar");

    engine::GameObject& groupObject = Create("CameraTargetGroup", nullptr, {0, startHeight, 0});
    auto& group = groupObject.AddComponent<engine::TargetGroup>();
    // The field's edges go down with the follow target, so they hold the view's width
    // wherever the camera is.
    engine::GameObject& left = Create("BaseTargetLeft", &target.transform(), {-1, 0, 0});
    // The edges start one unit to either side of the target, as placeholders for the field's real
    // edges.
    engine::GameObject& right = Create("BaseTargetRight", &target.transform(), {1, 0, 0});
    group.AddMember(left.transform(), 1, 0);
    group.AddMember(right.transform(), 1, 0);
    manager.targetGroup = &group;
    manager.baseTargetLeft = &left;
    manager.baseTargetRight = &right;
}

// Needs the manager's targetObjectPivot and targetGroup to be set already: it dereferences the
// first and copies the second into the composer.
engine::VirtualCamera& BuildVirtualCamera(CameraManager& manager, float startHeight) {
    engine::GameObject& object =
        Create("Virtual Camera", nullptr, {0, startHeight, -kCameraDistance});
    auto& camera = object.AddComponent<engine::VirtualCamera>();
    // Follows the pivot, so the view takes in both the target's descent and the pivot's own
    // offset.
    camera.SetFollow(&manager.targetObjectPivot->transform());
    camera.Body().offset = {0, 0, -kCameraDistance};
    // Damping is applied to vertical movement alone. BeginDamping is called here while the
    // manager's object is still inactive, so it must not rely on anything set up on waking.
    camera.Body().damping = {0, manager.BeginDamping(), 0};
    camera.Lens().orthographic = true;
    camera.Lens().orthographicSize = kStartOrthographicSize;
    object.AddComponent<Scripts::CameraSystems::CustomGroupComposer>()._targetGroup =
        manager.targetGroup;
    object.AddComponent<engine::ImpulseListener>();
    // The collision volume is added to the virtual camera's object, while its trigger collider is
    // on the main camera's.
    manager.cameraCollision = &object.AddComponent<Scripts::CameraSystems::CameraCollision>();
    return camera;
}

}  // namespace

int EnsureCameraCollisionLayer() {
    return Scripts::Layers::Ensure(kCameraCollisionLayerName, kCameraCollisionLayer);
}

// Returns plain pointers to objects that the scene owns, so they are good for as long as that
// scene is loaded. Init still has to be called on the manager to fit the rig to a field.
CameraRig BuildCameraRig(float startHeight) {
    engine::GameObject& managerObject = Create("CameraManager");
    // Wired before the manager wakes, as a scene file would have it.
    managerObject.SetActive(false);
    auto& manager = VelmoraKit::Common::AddManager<CameraManager>(managerObject);

    engine::Camera& camera = BuildMainCamera(startHeight);
    // Relies on BuildMainCamera having put the brain on the camera's own object.
    manager.brain = camera.gameObject().GetComponent<engine::CameraBrain>();
    BuildTargets(manager, startHeight);
    engine::VirtualCamera& virtualCamera = BuildVirtualCamera(manager, startHeight);
    manager.vCam = &virtualCamera;

    engine::GameObject& impulse = Create("CameraImpulse");
    auto& source = impulse.AddComponent<engine::ImpulseSource>();
    source.Shape().duration = kShakeSeconds;
    source.Shape().frequency = kShakeFrequency;
    manager.impulseSource = &source;

    // Must stay after the last field is set: activating earlier would wake the manager with
    // missing references.
    managerObject.SetActive(true);
    return {&manager, &camera, &virtualCamera};
}

}  // namespace Scenes
