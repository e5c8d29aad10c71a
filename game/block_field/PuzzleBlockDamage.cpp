// A block's hits and breaks: damage shared by a linked body, the hit's look and sound,
// and what a break gives (told to the field's events; the rewards make it).

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenFactory.h"
#include "game/audio/AudioManager.h"
#include "game/block_field/BlockEffectsManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/PuzzleBlock.h"
#include "game/blocks/BlockSettings.h"
#include "game/kit/SaturatingMath.h"
#include "game/stage/BiomeUtility.h"
#include "game/time/TimeScaleManager.h"

namespace Scripts::BlockSystem {

namespace {

// Used by TakeDamage when damage breaks a block: 0.1 for a block of the Line kind, 0.2 for the
// other kinds. Calling BlockBreak directly starts no hit stop.
constexpr float kBreakHitStop = 0.2f;
constexpr float kLineBreakHitStop = 0.1f;
constexpr float kHitStopScale = 0.1f;
constexpr int kBreakParticles = 18;
constexpr int kHitParticles = 3;
constexpr float kSoundLimitTime = 0.025f;
constexpr float kPunchSeconds = 0.05f;
// Swings over the whole punch: 5 in 0.05 seconds, which PlayDamageEffect turns into 100 per
// second.
constexpr int kPunchVibrations = 5;

void PlayBreakParticles(int biome, engine::Vec3 position, int count, bool isSmall) {
    if (BlockEffectsManager* effects = BlockEffectsManager::Instance())
        effects->PlayBreakEffect(biome, position, count, isSmall);
}

// Rounds to the nearest whole number on each axis, so a cell is centred on its coordinates: (2.9,
// 5.1) lies in cell (3, 5).
GridPos CellOf(engine::Vec3 position) {
    return {engine::RoundToInt(position.x), engine::RoundToInt(position.y)};
}

bool Reached(const std::vector<PuzzleBlock*>& processed, const PuzzleBlock* block) {
    return std::find(processed.begin(), processed.end(), block) != processed.end();
}

// The gems of a broken coloured block of this level; a table too short for it gives its
// last entry (with a warning once), an empty one none.
int GemsOfLevel(int level) {
    const std::vector<int>& exps = BlockSettings::Instance().blockExps;
    if (exps.empty())
        return 0;
    // Levels count from 1 and entries from 0. With three entries, level 1 reads entry 0, while
    // level 5 gives index 4 and falls through to the last entry.
    const int index = level - 1;
    if (index >= 0 && index < static_cast<int>(exps.size()))
        return exps[static_cast<std::size_t>(index)];
    // One flag serves all levels, so after the first missing level any other one is handled
    // silently.
    static bool warned = false;
    if (!warned) {
        warned = true;
        engine::Log::Warning("BlockSettings: blockExps has no entry for block level " +
                             std::to_string(level) + "; its last entry is used");
    }
    return index < 0 ? exps.front() : exps.back();
}

}  // namespace

void PuzzleBlock::TakeDamage(int damage, engine::Vec3 point, engine::Vec3 normal,
                             std::vector<PuzzleBlock*>& processed, bool isPlaySE) {
    // Marked before the check below, so a block that refuses damage also counts as reached. The
    // linked calls share this list; without the mark, two blocks linked to each other would hand
    // the same hit back and forth without end.
    processed.push_back(this);
    if (!CanTakeDamageFromBall())
        return;
    // The subtraction runs in 64 bits and is brought back to int afterwards: with int alone,
    // extreme values such as Hp 2147483647 and damage -1 would overflow.
    SetHp(ClampToInt(std::int64_t{Hp()} - damage));
    SetHpTextActive(true);
    // The whole damage goes to each linked block, not a share of it. Links take their own centre
    // as the hit point and false for isPlaySE, so one hit plays one hit sound. A block with both
    // flags follows the plain link only.
    if (IsDamageLink()) {
        LinkAction([&](PuzzleBlock* link) {
            if (link->IsDamageLink() && !Reached(processed, link))
                link->TakeDamage(damage, link->CenterPosition(), normal, processed, false);
        });
    } else if (IsDamageLinkHorizontal()) {
        LinkActionHorizontal([&](PuzzleBlock* link) {
            if (link->IsDamageLinkHorizontal() && !Reached(processed, link))
                link->TakeDamage(damage, link->CenterPosition(), normal, processed, false);
        });
    }
    // Checked after the links have taken their damage. A link that broke in that pass may already
    // have broken this block through BlockBreak; the call below then returns at once, so nothing
    // is given twice.
    if (Hp() <= 0) {
        if (auto* time = Player::TimeScaleManager::Instance())
            time->HitStop(KindOf(Biome()) == BlockKind::Line ? kLineBreakHitStop : kBreakHitStop,
                          kHitStopScale);
        BlockBreak(true, true, true);
        // A breaking hit ends here, so it shows the break's look and sound without the flash, the
        // punch or the BlockHit event.
        return;
    }
    PlayDamageEffect(normal, damage, point);
    if (isPlaySE)
        PlayHpSe();
}

// Breaks the block once and, with useLink, the rest of its damage-linked body. The state is set
// before the event goes out and before the links are visited, so a call that comes back to this
// block stops at the first check.
void PuzzleBlock::BlockBreak(bool useLink, bool canGetExp, bool canGetCoin) {
    if (IsBreak())
        return;
    SetHp(0);
    SetBreakState(true);
    const engine::Vec3 position = CenterPosition();
    PlayBreakParticles(Biome(), position, kBreakParticles, false);
    // Gems and coins are decided apart, each needing the caller's permission and the block's own
    // trait. One event carries both: a block that drops gems but no coins publishes a gold count
    // of 0, and one that drops neither publishes nothing.
    const bool dropsGems = canGetExp && IsDropGem();
    const bool dropsCoins = canGetCoin && TraitsOf(Biome()).dropsCoins;
    if (dropsGems || dropsCoins)
        if (BlockManager* field = BlockManager::Instance())
            field->Events().Publish(BlockBroken{
                Biome(), CellOf(position), position, dropsGems ? GemsOfLevel(_myData->Level()) : 0,
                dropsCoins ? LevelSystem::BiomeUtility::BonusGoldCount() : 0});
    // The sound and haptic depend on canGetExp too: a break that may give no gems is silent,
    // though its particles still play.
    if (canGetExp)
        if (auto* audio = Services::AudioManager::Instance())
            audio->Play(_breakClip, kSoundLimitTime, breakClipVolume, 1,
                        Services::HapticType::SoftImpact);
    if (useLink)
        LinkAction([&](PuzzleBlock* link) {
            // Spreads the same permissions, so each linked block publishes its own drops. Blocks
            // with only the horizontal link are left out: they share damage in TakeDamage but do
            // not break together here.
            if (link->IsDamageLink() && !link->IsBreak())
                link->BlockBreak(true, canGetExp, canGetCoin);
        });
}

void PuzzleBlock::PlayDamageEffect(engine::Vec3 normal, int damage, engine::Vec3 point) {
    PlayBreakParticles(Biome(), CenterPosition(), kHitParticles, true);
    // Published before the model is looked up, so a block without a model still reports its hit.
    if (BlockManager* field = BlockManager::Instance())
        field->Events().Publish(BlockHit{Biome(), point, damage});
    engine::GameObject* model = blockModel.Get();
    if (!model)
        return;
    // The previous punch must finish before the flash goes on: its completion callback hides the
    // flash and resets the position, which would undo the new hit's look if it ran later.
    CompleteModelTween();
    if (engine::GameObject* flash = flashObject.Get())
        flash->SetActive(true);
    engine::Transform* t = &model->transform();
    t->SetLocalPosition({0, 0, -0.1f});
    engine::Ref<engine::GameObject> flash = flashObject;
    // The punch counts swings per second: five swings over the punch's length.
    const engine::PunchParams punch{static_cast<int>(kPunchVibrations / kPunchSeconds), 1.0f};
    // Punches against the hit normal, with a slight push along -z: a normal of (0, 1, 0) gives (0,
    // -0.1, -0.01). On completion the model returns to its local origin, which also undoes the
    // -0.1 offset set above.
    _modelTween = engine::DoPunch<engine::Vec3>(
                      *model, [t] { return t->LocalPosition(); },
                      [t](engine::Vec3 v) { t->SetLocalPosition(v); },
                      engine::Vec3{0, 0, -0.01f} - normal * 0.1f, kPunchSeconds, punch)
                      .OnComplete([t, flash] {
                          if (engine::GameObject* shown = flash.Get())
                              shown->SetActive(false);
                          t->SetLocalPosition({0, 0, 0});
                      });
}

void PuzzleBlock::PlayHpSe() {
    // The share of health left, from 0 to 1; the lower bound of 1 on MaxHp avoids a division by
    // zero. Full health plays minHitPitch and the pitch moves to maxHitPitch as health falls: with
    // 1 and 2, a quarter left gives 2 - 0.25 = 1.75.
    const float t =
        engine::Clamp01(static_cast<float>(Hp()) / static_cast<float>(std::max(MaxHp(), 1)));
    const float pitch = maxHitPitch + (minHitPitch - maxHitPitch) * t;
    if (auto* audio = Services::AudioManager::Instance())
        audio->Play(hitClip, kSoundLimitTime, hitClipVolume, pitch, hitHaptic);
}

void PuzzleBlock::CompleteModelTween() {
    if (_modelTween.IsActive())
        _modelTween.Complete();
}

}  // namespace Scripts::BlockSystem
