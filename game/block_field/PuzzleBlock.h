#pragma once
// One block of the field: a cell position, a shared record (BlockData), links to the
// four neighbours, a model detached from the block that glides to its cell, and an
// observable break state. Pooled: every spawn calls Init, which restarts it completely.
//
// The block's object stands at its cell; `pivot` (the model's root) is moved under the
// "BlockModels" holder by Init and follows the cell with a short glide. Inside the pivot,
// `pickupOffset` lifts the model toward the camera while held and `blockModel` shakes on
// hits. The model is four quarter pieces (left-up, right-up, left-down, right-down), each
// with an edged variant (index 0) and a joined one (index 1); exactly one of the two is
// shown once the block has been linked.
//
// Links are written only through the link rule (CheckLink): a held or broken block has
// none. They are recomputed for the whole field by BlockManager::UpdateLinkAll and may
// be stale between two such calls.
//
// Glides and the delayed link bursts are advanced by the block itself each frame
// (LateUpdate), so moving blocks allocates nothing; both stop with the block's object.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/audio/HapticType.h"
#include "game/blocks/BlockData.h"

namespace Scripts::BlockSystem {

class PuzzleBlock : public engine::Component {
  public:
    using BreakHandler = std::function<void(bool)>;
    using MeshList = std::vector<engine::Ref<engine::MeshFilter>>;

    static constexpr float kPickupScale = 1.1f;
    static constexpr float kPickupDuration = 0.1f;

    // --- scene settings (the block template) ---
    engine::AudioClipPtr hitClip;
    float hitClipVolume = 1;
    float minHitPitch = 0.8f;
    float maxHitPitch = 1.4f;
    Services::HapticType hitHaptic = Services::HapticType::None;
    engine::Ref<engine::GameObject> flashObject;
    float breakClipVolume = 1;
    engine::AudioClipPtr linkClip;
    float linkClipVolume = 1;
    engine::Ref<engine::GameObject> pivot;
    engine::Ref<engine::GameObject> pickupOffset;  // inside pivot
    engine::Ref<engine::GameObject> blockModel;    // inside pivot
    engine::Ref<engine::TextRenderer> hpText;      // optional
    MeshList _luMesh, _ruMesh, _ldMesh, _rdMesh;

    // --- life ---
    // Restarts a block from the pool at `pos` with `data` (see the field's window refresh).
    // Unless `isBoss`, the model takes the atlas meshes of the record's biome.
    void Init(std::shared_ptr<BlockData> data, engine::Vec3 pos, BreakHandler onChangeBreak,
              bool isBoss);
    // The observer hears the current state at once, then every change; after each call
    // the block's object and pivot are shown for false and hidden for true. Observers
    // stay until the next Init.
    void SubscribeOnChangeBreak(BreakHandler onChangeBreak);
    // Unlinks the neighbours that point back here and sets the block broken (before it
    // goes back to the pool). Its own links stay until the next Init.
    void ToDisable();
    void SetBreakClip(engine::AudioClipPtr clip) { _breakClip = std::move(clip); }
    // Sets the break state, notifying observers on a change.
    void SetBreakState(bool isBreak);

    // --- the record ---
    const std::shared_ptr<BlockData>& Data() const { return _myData; }
    int Biome() const { return _myData->biome; }
    int Hp() const { return _myData->hp; }
    // Writes the record and the hit-point text.
    void SetHp(int hp);
    int MaxHp() const { return _myData->maxHp; }
    bool CanTakeDamageFromBall() const { return _myData->canTakeDamageFromBall; }
    bool CanTakeDamageFromTap() const { return _myData->canTakeDamageFromTap; }
    bool CanSwipeMove() const { return _myData->canSwipeMove; }
    void SetCanSwipeMove(bool can) { _myData->canSwipeMove = can; }
    bool CanSwitchMove() const { return _myData->canSwitchMove; }
    void SetCanSwitchMove(bool can) { _myData->canSwitchMove = can; }
    bool UseGravity() const { return _myData->useGravity; }
    bool IsDamageLink() const { return _myData->isDamageLink; }
    bool IsDamageLinkHorizontal() const { return _myData->isDamageLinkHorizontal; }
    bool IsDropGem() const { return _myData->isDropGem; }

    bool IsBreak() const { return _isBreak; }
    bool IsPickup = false;
    bool CanFall = false;
    // The block's own position (its cell), not the gliding model's.
    engine::Vec3 CenterPosition() const;
    engine::GameObject* BlockModel() const { return blockModel.Get(); }
    const engine::AudioClipPtr& BreakClip() const { return _breakClip; }

    // --- links ---
    // True when `block` exists, neither is held or broken, and their biomes are equal or
    // both below 2 (the two line kinds link with each other).
    bool CheckLink(const PuzzleBlock* block) const;
    PuzzleBlock* Left() const { return _left; }
    PuzzleBlock* Right() const { return _right; }
    PuzzleBlock* Up() const { return _up; }
    PuzzleBlock* Down() const { return _down; }
    // Each stores the block only if CheckLink accepts it, else none.
    void SetLeft(PuzzleBlock* block) { _left = CheckLink(block) ? block : nullptr; }
    void SetRight(PuzzleBlock* block) { _right = CheckLink(block) ? block : nullptr; }
    void SetUp(PuzzleBlock* block) { _up = CheckLink(block) ? block : nullptr; }
    void SetDown(PuzzleBlock* block) { _down = CheckLink(block) ? block : nullptr; }
    void ClearLinks() { _left = _right = _up = _down = nullptr; }
    // Calls `action` for each existing link: left, right, up, down.
    template <class F>
    void LinkAction(F&& action) const;
    template <class F>
    void LinkActionHorizontal(F&& action) const;
    // Appends this block, then (depth first, left, right, up, down) every linked block
    // with isDamageLink not yet in `processed`.
    void GetAllLinkBlocks(std::vector<PuzzleBlock*>& processed);
    // The same blocks in the same order, told apart by `stamp` (new for each body) instead
    // of a search of the list: for the field's passes over every body.
    void CollectBody(std::vector<PuzzleBlock*>& body, std::uint32_t stamp);

    // --- looks ---
    // Shows each quarter joined or edged by the current links; with effects and a
    // positive duration, schedules the bursts of new links `duration` real seconds on.
    void UpdateBlockEdgeModels(bool isPlayEffects, float duration);
    void UpdateHpText();
    void UpdateHpTextAlpha(int minHp, bool isAnyDamaged);
    // The text exists and is shown.
    bool IsActiveHpText() const;
    // Shows or hides the text; the only way the field does either.
    void SetHpTextActive(bool active);
    // A new list: left-up, right-up, left-down, right-down pieces, variants in order.
    std::vector<engine::MeshFilter*> AllBlockMeshes() const;
    std::vector<engine::MeshFilter*> GetMeshFilters() const { return AllBlockMeshes(); }
    // Sets `material` on the renderer of every mesh holder.
    void SetBlockMaterial(const engine::MaterialPtr& material);
    // Gives the model the atlas copies of `biome`.
    void SetMeshUV(int biome);
    bool HasPendingLinkEffects() const { return _linkEffect.pending; }
    // The checks of the field's debug builds: the quarters show what the links say, and
    // the hit-point text looks as a body with these values makes it look.
    bool QuartersFollowLinks() const;
    bool HpViewFollows(int minHp, bool isAnyDamaged) const;

    // --- moves ---
    void SetPickup(bool isPickup);
    // Glides the model to `pos` over `duration` seconds of game time, counted from the
    // frame after this one (a glide under way jumps to its end first).
    void SetPivotPosition(engine::Vec3 pos, float duration);
    void ResetPivotPosition(float duration) { SetPivotPosition(CenterPosition(), duration); }
    bool IsGliding() const { return _glide.active; }

    // --- damage and breaking ---
    // Hits this block and, through its damage links, its whole body with the full damage;
    // every block reached goes into `processed`. A block whose hit points reach 0 breaks
    // its body. Only the struck block (isPlaySE) plays the hit sound.
    void TakeDamage(int damage, engine::Vec3 point, engine::Vec3 normal,
                    std::vector<PuzzleBlock*>& processed, bool isPlaySE);
    // Breaks this block (and with useLink its damage-linked neighbours): particles, and
    // with canGetExp gems and the break sound, with canGetCoin a gold block's coins.
    void BlockBreak(bool useLink, bool canGetExp, bool canGetCoin);
    void PlayHpSe();
    void PlayDamageEffect(engine::Vec3 normal, int damage, engine::Vec3 point);

    // --- gravity ---
    // Clears CanFall here and, depth first, on every linked block that has it set.
    void LinkCanNotFall();

    // Marks used by the field's whole-field passes (one pass, one stamp; one body, one
    // stamp).
    std::uint32_t visitStamp = 0;
    std::uint32_t bodyStamp = 0;

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    struct Glide {
        bool active = false;
        engine::Vec3 from{};
        engine::Vec3 to{};
        float elapsed = 0;
        float duration = 0;
        std::int64_t startFrame = 0;  // the frame of the step: it counts from the next
    };
    struct PendingLinkEffect {
        bool pending = false;
        float remaining = 0;
        std::int64_t startFrame = 0;
        std::array<bool, 8> sides{};  // prev/next for left, right, up, down
    };

    void CompletePivotTweens();
    void CompleteModelTween();
    void CompleteGlide();
    void AdvanceGlide(float dt);
    void PlayLinkEffects(const std::array<bool, 8>& sides);
    void NotifyBreak(bool isBreak);
    void ShowBroken(bool isBreak);
    std::array<const MeshList*, 4> Quarters() const {
        return {&_luMesh, &_ruMesh, &_ldMesh, &_rdMesh};
    }

    std::shared_ptr<BlockData> _myData = std::make_shared<BlockData>();
    bool _isBreak = false;
    std::vector<BreakHandler> _breakObservers;
    std::uint32_t _breakNotifyGeneration = 0;
    PuzzleBlock* _left = nullptr;
    PuzzleBlock* _right = nullptr;
    PuzzleBlock* _up = nullptr;
    PuzzleBlock* _down = nullptr;
    void ShowQuarters(std::uint8_t joined);

    Glide _glide;
    PendingLinkEffect _linkEffect;
    // Which quarters show their joined variant (bits: left-up, right-up, left-down,
    // right-down), mirrored here so that an unchanged look touches no objects. Unknown
    // until the first update has set every variant.
    std::uint8_t _joinedQuarters = 0;
    bool _quartersKnown = false;
    // The hit-point text's visibility and look, mirrored for the same reason; the text is
    // shown and hidden only through SetHpTextActive.
    enum class HpTextLook : std::uint8_t { Unknown, Bright, Dim };
    HpTextLook _hpTextLook = HpTextLook::Unknown;
    bool _hpTextShown = false;
    engine::Tween _pivotScaleTween;
    engine::Tween _modelTween;
    engine::Tween _pickupTween;
    engine::AudioClipPtr _breakClip;
};

template <class F>
void PuzzleBlock::LinkAction(F&& action) const {
    for (PuzzleBlock* link : {_left, _right, _up, _down})
        if (link)
            action(link);
}

template <class F>
void PuzzleBlock::LinkActionHorizontal(F&& action) const {
    for (PuzzleBlock* link : {_left, _right})
        if (link)
            action(link);
}

}  // namespace Scripts::BlockSystem
