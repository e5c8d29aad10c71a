/*
 * Runs a pooled block from spawn to break: its links, break state, quarter pieces, hit-point text
 * and motion. Init resets the block, then callers set the links and ask UpdateBlockEdgeModels to
 * turn them into a four-bit mask of joined quarters. Break changes pass through SetBreakState to
 * the observers and then to the visibility of the block and its separate model. LateUpdate drives
 * the glide and the delayed link bursts, while pickup uses engine tweens. Masks and flags mirror
 * what the scene objects show, so a change made past them would leave the mirrors wrong.
 */
#include "game/block_field/PuzzleBlock.h"

#include <algorithm>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "game/audio/AudioManager.h"
#include "game/block_field/BlockEffectsManager.h"
#include "game/block_field/BlockMeshManager.h"
#include "game/block_field/BreakClips.h"
#include "game/kit/SceneDirectlyManager.h"

namespace Scripts::BlockSystem {

namespace {

constexpr engine::Color kDimText{0.5f, 0.5f, 0.5f, 0.5f};
// One bit per quarter, so a mask describes the whole model: a block linked only upward joins both
// upper quarters, 1 + 2 = 3.
constexpr std::uint8_t kLu = 1, kRu = 2, kLd = 4, kRd = 8;
constexpr float kDimTextScale = 0.75f;

void SetShown(engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

bool Shown(const engine::Ref<engine::MeshFilter>& holder) {
    const engine::MeshFilter* filter = holder.Get();
    return filter && filter->gameObject().ActiveSelf();
}

// A quarter's two looks: variant 1 (joined) shown when joined, variant 0 otherwise.
void ShowQuarter(const PuzzleBlock::MeshList& quarter, bool joined) {
    // For a joined quarter, piece 0 gets false == true, so it is hidden, and piece 1 is shown.
    // Pieces past the second are left alone.
    for (std::size_t i = 0; i < quarter.size() && i < 2; ++i)
        if (engine::MeshFilter* filter = quarter[i].Get())
            filter->gameObject().SetActive(joined == (i == 1));
}

bool Joined(const PuzzleBlock::MeshList& quarter) {
    return quarter.size() > 1 && Shown(quarter[1]);
}

}  // namespace

void PuzzleBlock::Awake() {
    _breakObservers.reserve(4);
    // The mirror starts from the scene's own setting, since the template may have the text shown
    // or hidden.
    if (const engine::TextRenderer* text = hpText.Get())
        _hpTextShown = text->gameObject().ActiveSelf();
}

void PuzzleBlock::Init(std::shared_ptr<BlockData> data, engine::Vec3 pos,
                       BreakHandler onChangeBreak, bool isBoss) {
    // The biome is read from the argument because the member still holds the previous record until
    // the move further down.
    if (!isBoss)
        SetMeshUV(data->biome);
    _breakClip = BreakClips::For(data->biome);
    // Finishing a glide writes its old target to the pivot, so this must come before the new
    // positions are set; done later, it would pull the model back to its former cell.
    CompleteModelTween();
    CompletePivotTweens();
    // A burst scheduled in the block's previous life must not go off in this one.
    _linkEffect.pending = false;
    ClearLinks();
    transform().SetPosition(pos);
    if (engine::GameObject* model = pivot.Get())
        model->transform().SetPosition(pos);
    if (engine::GameObject* model = blockModel.Get())
        model->transform().SetPosition(pos);
    if (SceneDirectlyManager* holders = SceneDirectlyManager::Instance()) {
        holders->SetParent("Blocks", transform());
        if (engine::GameObject* model = pivot.Get())
            holders->SetParent("BlockModels", model->transform());
    }
    SetPickup(false);
    SetHpTextActive(false);
    SetShown(flashObject.Get(), false);
    // The record is in place and the old observers are gone before subscribing, because the new
    // observer is called at once and may read the block.
    _myData = std::move(data);
    _breakObservers.clear();
    SubscribeOnChangeBreak(std::move(onChangeBreak));
    // A block that was broken on its way to the pool still has that state here: its observer hears
    // true on subscribing, then false from this line.
    SetBreakState(false);
    UpdateHpText();
    gameObject().SetActive(true);
    // A record with no hit points left spawns broken. This comes last so that the block ends up
    // hidden, after everything above has shown it.
    if (_myData->hp <= 0)
        SetBreakState(true);
}

void PuzzleBlock::SubscribeOnChangeBreak(BreakHandler onChangeBreak) {
    _breakObservers.push_back(std::move(onChangeBreak));
    const BreakHandler& observer = _breakObservers.back();
    const bool current = _isBreak;
    if (observer)
        observer(current);
    ShowBroken(current);
}

void PuzzleBlock::SetBreakState(bool isBreak) {
    if (_isBreak == isBreak)
        return;
    // Stored before anyone is told, so an observer that asks IsBreak gets the new value.
    _isBreak = isBreak;
    NotifyBreak(isBreak);
}

void PuzzleBlock::NotifyBreak(bool isBreak) {
    // An observer may change the state again: that newer value goes to everyone at
    // once and what was left of this round is dropped.
    const std::uint32_t generation = ++_breakNotifyGeneration;
    // If round 5 calls an observer that flips the state, the nested round becomes 6 and tells
    // everyone; back here 5 no longer matches 6, and the older value goes no further.
    for (std::size_t i = 0; i < _breakObservers.size(); ++i) {
        if (_breakObservers[i])
            _breakObservers[i](isBreak);
        if (generation != _breakNotifyGeneration)
            return;
        ShowBroken(isBreak);
        if (generation != _breakNotifyGeneration)
            return;
    }
}

void PuzzleBlock::ShowBroken(bool isBreak) {
    gameObject().SetActive(!isBreak);
    // The pivot sits under its own holder, not under the block, so hiding the block's object does
    // not hide the model.
    SetShown(pivot.Get(), !isBreak);
}

void PuzzleBlock::ToDisable() {
    // Links can be stale or one-sided, so a neighbour's link is cleared only if it still points
    // here; one that already leads to another block is kept.
    if (_left && _left->_right == this)
        _left->_right = nullptr;
    if (_right && _right->_left == this)
        _right->_left = nullptr;
    if (_up && _up->_down == this)
        _up->_down = nullptr;
    if (_down && _down->_up == this)
        _down->_up = nullptr;
    SetBreakState(true);
}

void PuzzleBlock::SetHp(int hp) {
    _myData->hp = hp;
    UpdateHpText();
}

engine::Vec3 PuzzleBlock::CenterPosition() const {
    return transform().Position();
}

bool PuzzleBlock::CheckLink(const PuzzleBlock* block) const {
    if (!block || IsPickup || block->IsPickup || _isBreak || block->_isBreak)
        return false;
    return Links(Biome(), block->Biome());
}

void PuzzleBlock::GetAllLinkBlocks(std::vector<PuzzleBlock*>& processed) {
    processed.push_back(this);
    LinkAction([&processed](PuzzleBlock* link) {
        // The search of the list is what ends the recursion on a ring of blocks. Its cost grows
        // with the body, which CollectBody avoids with stamps.
        if (link->IsDamageLink() &&
            std::find(processed.begin(), processed.end(), link) == processed.end())
            link->GetAllLinkBlocks(processed);
    });
}

void PuzzleBlock::CollectBody(std::vector<PuzzleBlock*>& body, std::uint32_t stamp) {
    // Marked before going on to the neighbours, so a ring leads back to a stamped block and stops.
    // A stamp used for an earlier body would make its blocks look collected already.
    bodyStamp = stamp;
    body.push_back(this);
    LinkAction([&body, stamp](PuzzleBlock* link) {
        if (link->IsDamageLink() && link->bodyStamp != stamp)
            link->CollectBody(body, stamp);
    });
}

void PuzzleBlock::UpdateBlockEdgeModels(bool isPlayEffects, float duration) {
    if (_isBreak)
        return;
    for (const MeshList* quarter : Quarters())
        if (quarter->empty())
            return;
    std::uint8_t shown = _joinedQuarters;
    // Until the first update the mask means nothing, so the former look is read from the piece
    // objects themselves.
    if (!_quartersKnown)
        shown =
            static_cast<std::uint8_t>((Joined(_luMesh) ? kLu : 0) | (Joined(_ruMesh) ? kRu : 0) |
                                      (Joined(_ldMesh) ? kLd : 0) | (Joined(_rdMesh) ? kRd : 0));
    // A side counts as linked before if both its quarters were joined. With mask 3 (upper two), up
    // needs 1 + 2 and passes, while left needs 1 + 4 and fails.
    const auto both = [shown](std::uint8_t bits) { return (shown & bits) == bits; };
    const bool prevL = both(kLu | kLd);
    const bool prevR = both(kRu | kRd);
    const bool prevU = both(kLu | kRu);
    const bool prevD = both(kLd | kRd);
    // A neighbour may have broken since the links were written, so its state is asked again here.
    const bool nextL = _left && !_left->IsBreak();
    const bool nextR = _right && !_right->IsBreak();
    const bool nextU = _up && !_up->IsBreak();
    const bool nextD = _down && !_down->IsBreak();
    // The sides are captured now, because the pieces are about to change and the former look would
    // be lost. A newer schedule replaces one still waiting.
    if (isPlayEffects && duration > 0) {
        _linkEffect.pending = true;
        _linkEffect.remaining = duration;
        _linkEffect.startFrame = engine::Time::FrameCount();
        _linkEffect.sides = {prevL, nextL, prevR, nextR, prevU, nextU, prevD, nextD};
    }
    // A quarter is joined when either of the two sides it touches is linked: a left link alone
    // joins left-up and left-down, 1 + 4 = 5.
    ShowQuarters(
        static_cast<std::uint8_t>(((nextU || nextL) ? kLu : 0) | ((nextU || nextR) ? kRu : 0) |
                                  ((nextD || nextL) ? kLd : 0) | ((nextD || nextR) ? kRd : 0)));
}

// Works out the mask as UpdateBlockEdgeModels does and compares it with the mirror, not with the
// objects. Broken blocks and models with an empty quarter pass, since the update skips them too.
bool PuzzleBlock::QuartersFollowLinks() const {
    if (_isBreak)
        return true;
    for (const MeshList* quarter : Quarters())
        if (quarter->empty())
            return true;
    const bool l = _left && !_left->IsBreak();
    const bool r = _right && !_right->IsBreak();
    const bool u = _up && !_up->IsBreak();
    const bool d = _down && !_down->IsBreak();
    const auto joined = static_cast<std::uint8_t>(((u || l) ? kLu : 0) | ((u || r) ? kRu : 0) |
                                                  ((d || l) ? kLd : 0) | ((d || r) ? kRd : 0));
    return _quartersKnown && joined == _joinedQuarters;
}

bool PuzzleBlock::HpViewFollows(int minHp, bool isAnyDamaged) const {
    if (!hpText)
        return true;
    const HpTextLook look = _myData->hp > minHp ? HpTextLook::Dim : HpTextLook::Bright;
    // Visibility is checked one way only: a damaged body must show its text, but a shown text on
    // an undamaged one is accepted.
    return _hpTextLook == look && (!isAnyDamaged || _hpTextShown);
}

void PuzzleBlock::ShowQuarters(std::uint8_t joined) {
    if (_quartersKnown && joined == _joinedQuarters)
        return;
    ShowQuarter(_luMesh, (joined & kLu) != 0);
    ShowQuarter(_ruMesh, (joined & kRu) != 0);
    ShowQuarter(_ldMesh, (joined & kLd) != 0);
    ShowQuarter(_rdMesh, (joined & kRd) != 0);
    _joinedQuarters = joined;
    _quartersKnown = true;
}

void PuzzleBlock::PlayLinkEffects(const std::array<bool, 8>& sides) {
    static constexpr std::array<engine::Vec3, 4> kDirections{
        engine::Vec3{-1, 0, 0}, engine::Vec3{1, 0, 0}, engine::Vec3{0, 1, 0},
        engine::Vec3{0, -1, 0}};
    const engine::Vec3 p = CenterPosition();
    BlockEffectsManager* effects = BlockEffectsManager::Instance();
    bool played = false;
    for (std::size_t side = 0; side < 4; ++side) {
        // Each side has a pair, before and after; only false then true is a new link. For the
        // right side these are entries 2 and 3.
        if (sides[2 * side] || !sides[2 * side + 1])
            continue;
        const engine::Vec3 d = kDirections[side];
        // The burst sits half a unit from the centre, taken when it plays: for a block at x = 2, a
        // new left link bursts at x = 1.5.
        if (effects)
            effects->PlayLinkEffect(d, p + d * 0.5f);
        played = true;
    }
    // One sound however many sides joined, so a block that gains three links does not play it
    // three times.
    if (played)
        if (auto* audio = Services::AudioManager::Instance())
            audio->PlayRandomConstPitch(linkClip, 0.025f, linkClipVolume,
                                        Services::HapticType::None);
}

void PuzzleBlock::UpdateHpText() {
    if (engine::TextRenderer* text = hpText.Get())
        text->SetText(std::to_string(_myData->hp));
}

void PuzzleBlock::UpdateHpTextAlpha(int minHp, bool isAnyDamaged) {
    if (!hpText)
        return;
    // Only blocks above the given minimum are dimmed: with minHp 3, a block with 5 is grey at 0.75
    // scale and one with 3 is white at full size.
    const bool dim = _myData->hp > minHp;
    // The look is written only when it changes: every link pass asks for it.
    if (_hpTextLook != (dim ? HpTextLook::Dim : HpTextLook::Bright)) {
        engine::TextRenderer* text = hpText.Get();
        text->SetColor(dim ? kDimText : engine::Color::White());
        const float scale = dim ? kDimTextScale : 1.0f;
        text->transform().SetLocalScale({scale, scale, scale});
        _hpTextLook = dim ? HpTextLook::Dim : HpTextLook::Bright;
    }
    // Only ever shows the text; an undamaged body does not hide it again here.
    if (isAnyDamaged && !_hpTextShown)
        SetHpTextActive(true);
}

bool PuzzleBlock::IsActiveHpText() const {
    return _hpTextShown && hpText;
}

void PuzzleBlock::SetHpTextActive(bool active) {
    if (engine::TextRenderer* text = hpText.Get())
        text->gameObject().SetActive(active);
    _hpTextShown = active;
}

std::vector<engine::MeshFilter*> PuzzleBlock::AllBlockMeshes() const {
    std::vector<engine::MeshFilter*> all;
    all.reserve(_luMesh.size() + _ruMesh.size() + _ldMesh.size() + _rdMesh.size());
    // An unset holder goes in as null, so positions in the list still match the pieces; callers
    // must test each entry.
    for (const MeshList* quarter : Quarters())
        for (const auto& holder : *quarter)
            all.push_back(holder.Get());
    return all;
}

void PuzzleBlock::SetBlockMaterial(const engine::MaterialPtr& material) {
    for (engine::MeshFilter* filter : AllBlockMeshes())
        if (filter)
            if (auto* renderer = filter->gameObject().GetComponent<engine::MeshRenderer>())
                renderer->SetSharedMaterial(material);
}

void PuzzleBlock::SetMeshUV(int biome) {
    // Walks the pieces in AllBlockMeshes order without making a list each spawn.
    const Mesh::BlockMeshManager* meshes = Mesh::BlockMeshManager::Instance();
    if (!meshes)
        return;
    std::size_t index = 0;
    const auto& lists = meshes->BlockMeshes();
    // A biome without a list leaves the current meshes in place.
    if (biome < 0 || static_cast<std::size_t>(biome) >= lists.size())
        return;
    const Mesh::BlockMeshManager::MeshList& copies = lists[static_cast<std::size_t>(biome)];
    for (const MeshList* quarter : Quarters())
        for (const auto& holder : *quarter) {
            if (engine::MeshFilter* filter = holder.Get(); filter && index < copies.size())
                filter->SetSharedMesh(copies[index]);
            // Counted even for an empty holder, so later pieces keep their own copies. With two
            // variants per quarter, left-down takes copies 4 and 5 whatever is missing before it.
            ++index;
        }
}

void PuzzleBlock::SetPickup(bool isPickup) {
    IsPickup = isPickup;
    // Running tweens are finished first, so that an old one cannot go on writing over the new
    // target. This also ends a glide, putting the model at its cell.
    CompletePivotTweens();
    if (_pickupTween.IsActive())
        _pickupTween.Complete();
    const float s = isPickup ? kPickupScale : 1.0f;
    // A part already at its end needs no tween (every spawn lowers a lowered block).
    if (engine::GameObject* model = pivot.Get()) {
        engine::Transform* t = &model->transform();
        const engine::Vec3 scale{s, s, 1};
        if (t->LocalScale() == scale)
            t->SetLocalScale(scale);
        else
            _pivotScaleTween = engine::DoScale(*t, scale, kPickupDuration).OnComplete([t, scale] {
                // Writes the exact target at the end, so the next equality test is not missed
                // through a rounding remainder.
                t->SetLocalScale(scale);
            });
    }
    if (engine::GameObject* offset = pickupOffset.Get()) {
        engine::Transform* t = &offset->transform();
        // Held, the scale is 1.1 and the offset is about -0.1 in z; lowered, the scale is 1 and
        // the offset 0.
        const engine::Vec3 lifted{0, 0, -(s - 1)};
        if (t->LocalPosition() == lifted)
            t->SetLocalPosition(lifted);
        else
            _pickupTween = engine::DoLocalMove(*t, lifted, kPickupDuration).OnComplete([t, lifted] {
                t->SetLocalPosition(lifted);
            });
    }
}

void PuzzleBlock::SetPivotPosition(engine::Vec3 pos, float duration) {
    CompletePivotTweens();
    engine::GameObject* model = pivot.Get();
    if (!model)
        return;
    // Moving at once here also keeps a zero duration out of the division in AdvanceGlide.
    if (duration <= 0) {
        model->transform().SetPosition(pos);
        return;
    }
    _glide = {true, model->transform().Position(), pos, 0, duration, engine::Time::FrameCount()};
}

void PuzzleBlock::CompletePivotTweens() {
    CompleteGlide();
    if (_pivotScaleTween.IsActive())
        _pivotScaleTween.Complete();
}

void PuzzleBlock::CompleteGlide() {
    if (!_glide.active)
        return;
    // Only the pivot is moved, straight to the target; the block's object has its own position and
    // is not touched.
    _glide.active = false;
    if (engine::GameObject* model = pivot.Get())
        model->transform().SetPosition(_glide.to);
}

void PuzzleBlock::AdvanceGlide(float dt) {
    _glide.elapsed += dt;
    // The last step lands on the target itself, not on an eased value. With a duration of 0.5 and
    // frames of 0.25, the first eases at 0.5 and the second completes.
    if (_glide.elapsed >= _glide.duration) {
        CompleteGlide();
        return;
    }
    const float t = engine::EaseProgress(engine::kDefaultEase, _glide.elapsed / _glide.duration);
    if (engine::GameObject* model = pivot.Get())
        model->transform().SetPosition(_glide.from + (_glide.to - _glide.from) * t);
}

void PuzzleBlock::LateUpdate() {
    // Both count from the frame after the step that started them: the step's own frame
    // has already passed when it starts them.
    const std::int64_t frame = engine::Time::FrameCount();
    if (_glide.active && frame > _glide.startFrame)
        AdvanceGlide(engine::Time::DeltaTime());
    if (_linkEffect.pending && frame > _linkEffect.startFrame) {
        // Real time, unlike the glide above: with game time slowed or stopped, the burst still
        // comes on schedule.
        _linkEffect.remaining -= engine::Time::UnscaledDeltaTime();
        if (_linkEffect.remaining <= 0) {
            // Cleared before playing, so the burst goes off once.
            _linkEffect.pending = false;
            PlayLinkEffects(_linkEffect.sides);
        }
    }
}

void PuzzleBlock::LinkCanNotFall() {
    // Cleared before the recursion, which skips blocks already cleared; this ends it on a ring. It
    // follows every link, not just damage links, so one supported block holds up the whole linked
    // group.
    CanFall = false;
    LinkAction([](PuzzleBlock* link) {
        if (link->CanFall)
            link->LinkCanNotFall();
    });
}

}  // namespace Scripts::BlockSystem
