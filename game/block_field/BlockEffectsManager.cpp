/*
 * Plays each burst by moving one of two shared scene particle systems to the spot, then emitting
 * from it.
 */
#include "game/block_field/BlockEffectsManager.h"

#include <cmath>

#include "game/blocks/BlockSettings.h"

namespace {

// The rotation that turns the effect's forward axis (+z) toward `direction`.
engine::Quaternion FaceDirection(engine::Vec3 direction) {
    const engine::Vec3 forward{0, 0, 1};
    const engine::Vec3 to = direction.Normalized();
    const engine::Vec3 axis = engine::Vec3::Cross(forward, to);
    const float dot = engine::Vec3::Dot(forward, to);
    // Parallel to z the cross product vanishes and gives no axis: +z needs no turn, -z a half turn
    // about y.
    if (axis.SqrMagnitude() < 1e-12f)
        return dot > 0 ? engine::Quaternion{} : engine::Quaternion::AngleAxis(180, {0, 1, 0});
    // Rounding can push the dot just past 1, where acos gives NaN. Direction (1, 0, 0) has dot 0:
    // 90 degrees about +y.
    const float degrees = std::acos(engine::Clamp(dot, -1.0f, 1.0f)) * engine::kRad2Deg;
    return engine::Quaternion::AngleAxis(degrees, axis.Normalized());
}

}  // namespace

void BlockEffectsManager::Init() {
    _emitParam = {};
    _emitParam.startColor = engine::Color{1, 0, 0, 1};
    // Copied after the colour is set, so both start red and differ only in size.
    _emitParamSmall = _emitParam;
    _emitParamSmall.startSize = kSmallStartSize;
    _isInitialized = true;
}

void BlockEffectsManager::PlayLinkEffect(engine::Vec3 direction, engine::Vec3 pos) {
    engine::ParticleSystem* effect = linkEffect.Get();
    if (!_isInitialized || !effect)
        return;
    effect->transform().SetPosition(pos);
    effect->transform().SetRotation(FaceDirection(direction));
    effect->Emit(kLinkEmitCount);
}

void BlockEffectsManager::PlayBreakEffect(int biome, engine::Vec3 pos, int emitCount,
                                          bool isSmall) {
    engine::ParticleSystem* effect = breakEffect.Get();
    if (biome < 0 || !_isInitialized || !effect)
        return;
    effect->transform().SetPosition(pos);
    engine::EmitParams& params = isSmall ? _emitParamSmall : _emitParam;
    // Written into the kept parameters before each emit, so an earlier biome's colour never
    // carries over.
    params.startColor = BlockSettings::Instance().GetBlockColor(biome);
    effect->Emit(params, emitCount);
}
