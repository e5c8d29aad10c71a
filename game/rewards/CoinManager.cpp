/*
 * Pays out coins as particle bursts and hands out pooled Coin objects that wait to be collected. A
 * held touch from InputManager becomes a ray against the coin layer; the Coin it hits runs
 * Coin::Get, which returns here through PlayCoinEffect with a count of 1, so both ways end in
 * _onCoinsEarned. Awake has to fill _coinLayerMask before the first touch, as the ray is cast with
 * it.
 */
#include "game/rewards/CoinManager.h"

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
#include "game/rewards/Coin.h"
#include "game/rewards/ItemLayers.h"
#include "game/rewards/ParticleBurst.h"

namespace Scripts::Player {

using Scripts::Services::AudioManager;
using Scripts::Services::HapticType;

namespace {
constexpr float kRepeatLimit = 0.025f;
}

void CoinManager::Awake() {
    _coinLayerMask = engine::LayerMask::MaskOf(ResourcesItemLayer());
}

void CoinManager::Start() {
    if (InputManager* input = InputManager::Instance())
        input->OnTouchStay()
            .Subscribe([this](const engine::Unit&) { TouchAtPointer(); })
            .AddTo(_subscriptions);
}

void CoinManager::OnDestroy() {
    _subscriptions.Dispose();
}

void CoinManager::PlayCoinEffect(engine::Vec3 pos, int count) {
    if (auto* audio = AudioManager::Instance())
        audio->Play(coinEffectEmitClip, kRepeatLimit, coinEffectEmitClipVolume, 1,
                    HapticType::None);
    EmitAt(coinEffect.Get(), pos, count);
    // A count of 0 or less still plays the sound but reports nothing, so listeners receive
    // positive amounts only.
    if (count > 0)
        _onCoinsEarned.OnNext(count);
}

Coin* CoinManager::EmitCoin(engine::Vec3 pos) {
    if (!coinTemplate)
        return nullptr;
    Coin* coin = VelmoraKit::Common::PoolManager::Rent<Coin>(*coinTemplate);
    if (!coin)
        return nullptr;
    // Set on each rent, because TouchAtPointer finds objects of this layer only.
    coin->gameObject().SetLayer(ResourcesItemLayer());
    if (SceneDirectlyManager* holders = SceneDirectlyManager::Instance())
        holders->SetParent("Coins", coin->transform());
    coin->transform().SetPosition(pos);
    // Switched on after it is placed, so a coin rented inactive does not show up at its former
    // spot.
    coin->gameObject().SetActive(true);
    return coin;
}

void CoinManager::TouchAtPointer() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Pointer::Position());
    const auto hit = engine::Physics::Raycast(ray, engine::Physics::kInfinity, _coinLayerMask);
    if (!hit || !hit->gameObject)
        return;
    if (Coin* coin = hit->gameObject->GetComponent<Coin>())
        coin->Get();
}

}  // namespace Scripts::Player
