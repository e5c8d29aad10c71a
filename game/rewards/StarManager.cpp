/*
 * Rents stars, collects them and returns them, publishing an event at each stage. EmitStar sets up
 * a pooled star and touches it straight away, while TouchAtPointer reaches stars through a raycast
 * limited to their layer. Both rely on Star::Touch returning false for a held star, so a star is
 * not won twice in one flight. GetStars ends the cycle: each listed star goes back to the pool and
 * calls PlayStarEffect here.
 */
#include "game/rewards/StarManager.h"

#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/block_field/InputManager.h"
#include "game/kit/PoolManager.h"
#include "game/kit/SceneDirectlyManager.h"
#include "game/rewards/ItemLayers.h"
#include "game/rewards/ParticleBurst.h"
#include "game/rewards/Star.h"

namespace Scripts::Player {

using Scripts::Services::AudioManager;
using Scripts::Services::HapticType;

namespace {
constexpr float kRepeatLimit = 0.025f;
constexpr float kDepthShare = 0.4f;
}  // namespace

float StarManager::WorldUIDepth() const {
    const engine::GameObject* board_ = backdrop.Get();
    const float board = board_ ? board_->transform().Position().z : 0.0f;
    const engine::Camera* camera = engine::Camera::main();
    const float cameraZ = camera ? camera->transform().Position().z : board;
    // With the board at z 0 and the camera at z -10 this gives -4. Without a camera, cameraZ
    // equals board and the result is the board's own z.
    return board + (cameraZ - board) * kDepthShare;
}

void StarManager::Awake() {
    _starLayerMask = engine::LayerMask::MaskOf(StarLayer());
}

void StarManager::Start() {
    if (InputManager* input = InputManager::Instance())
        input->OnTouchEnter()
            .Subscribe([this](const engine::Unit&) { TouchAtPointer(); })
            .AddTo(_subscriptions);
}

void StarManager::OnDestroy() {
    // The touch handler captures this, so it must not outlive the manager.
    _subscriptions.Dispose();
}

void StarManager::TouchAtPointer() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Pointer::Position());
    const auto hit = engine::Physics::Raycast(ray, engine::Physics::kInfinity, _starLayerMask);
    if (!hit || !hit->gameObject)
        return;
    Star* star = hit->gameObject->GetComponent<Star>();
    // A star from EmitStar is already held, so tapping it raises no event and plays no sound.
    if (!star || !star->Touch(kTouchCameraDistance))
        return;
    _onStarWon.OnNext(star);
    _onTouchStar.OnNext(star);
    if (auto* audio = AudioManager::Instance())
        audio->Play(touchStarClip, kRepeatLimit, touchStarClipVolume, 1, HapticType::Success);
}

Star* StarManager::EmitStar(engine::Vec3 pos) {
    if (!starTemplate)
        return nullptr;
    Star* star = VelmoraKit::Common::PoolManager::Rent<Star>(*starTemplate);
    if (!star)
        return nullptr;
    // Kept inactive while its layer and parent change; Init activates it once it is in position.
    star->gameObject().SetActive(false);
    star->gameObject().SetLayer(StarLayer());
    if (SceneDirectlyManager* holders = SceneDirectlyManager::Instance())
        holders->SetParent("Stars", star->transform());
    star->Init({pos.x, pos.y, WorldUIDepth()});
    // Listed before the event, so a listener already finds it in ActiveStarCount.
    _activeStars.emplace_back(star);
    _onEmitStar.OnNext(star);
    // OnStarWon follows OnEmitStar, and the touch sound and OnTouchStar belong to the pointer
    // path.
    if (star->Touch(kTouchCameraDistance))
        _onStarWon.OnNext(star);
    return star;
}

void StarManager::GetStars() {
    // GetStar hands the star back to the pool; the list is emptied after the walk.
    for (const engine::Ref<Star>& star : _activeStars)
        if (Star* s = star.Get())
            s->GetStar();
    _activeStars.clear();
}

void StarManager::PlayStarEffect(engine::Vec3 pos, int count) {
    if (auto* audio = AudioManager::Instance())
        audio->Play(getStarClip, kRepeatLimit, getStarClipVolume, 1, HapticType::None);
    EmitAt(starEffect.Get(), pos, count);
}

}  // namespace Scripts::Player
