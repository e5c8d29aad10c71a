#pragma once
// The block field of a level: the map from cell to block, the spawning window around the
// centre object, and the per-frame driver (window refresh, re-link after a break, a
// gravity step every FallDuration seconds while no block is held, the ball's floor state).
// Also the answers to the touch swiper's calls: pick up, walk the held block through the
// grid by trading places, release. What happens on the field goes up through Events()
// (FieldEvents.h); below it, the field calls the camera, the ceiling, the time scale and
// the sound itself.
//
// Cells are GridPos; a block of (x, y) stands at world (x, y, 0). Columns run from
// -RangeL to RangeR; rows are negative below the surface. The window spans those columns
// around the centre's column and rangeY rows above and below its row, and further down
// to a few rows under a ball that fell faster than the view followed. Broken blocks stay
// in the map as holes until their cell leaves the window.
//
// Once warm (pools filled, map grown to the window) refreshes, link passes, gravity steps
// and drag steps allocate nothing: the passes share scratch lists kept here.
//
// A per-scene manager; Init is called once by the level setup. A scene with a field holds
// the managers it calls: the camera manager, the ceiling, the time scale, the sound, the
// pools, the block meshes and effects.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Template.h"
#include "game/block_field/FieldBall.h"
#include "game/block_field/FieldEvents.h"
#include "game/block_field/PuzzleBlock.h"
#include "game/block_field/SpawnedBlockMap.h"
#include "game/blocks/BlockService.h"
#include "game/kit/MonoSingleton.h"
#include "game/stage/FloorLayout.h"

namespace Scripts::LevelSystem {
struct LevelParameters;
}

namespace Scripts::BlockSystem {

class BlockTakeDamage;
class BossBlock;

class BlockManager : public VelmoraKit::Common::MonoSingleton<BlockManager> {
  public:
    using BlockTemplate = engine::ComponentTemplate<PuzzleBlock>;
    using BossTemplate = engine::ComponentTemplate<BossBlock>;
    static constexpr float FallDuration = 0.25f;
    static constexpr float kSwipeDuration = 0.1f;
    static constexpr float kSoundLimitTime = 0.025f;
    static constexpr float kSwitchHapticPower = 0.75f;
    // The window reaches at least this many rows under the ball.
    static constexpr int kRowsUnderBall = 3;

    // --- scene settings ---
    engine::AudioClipPtr switchBlockClip;
    float switchBlockVolume = 0.75f;
    std::optional<BlockTemplate> blockTemplate;
    std::optional<BossTemplate> bossBlockTemplate;  // never used: the field makes goals only
    std::optional<BossTemplate> goalBlockTemplate;
    engine::Ref<engine::GameObject> centerObject;
    engine::Ref<FieldBall> ball;  // the level's ball, when there is one
    int rangeY = 7;
    int emptyRangeUp = 0;
    int emptyRangeDown = 0;

    // --- setup ---
    // The level's columns, floors, block types and hardness; subscribes the ceiling's
    // crushed rows. A block's gravity comes from its record, not from the level.
    void Init(const LevelSystem::LevelParameters& level);

    // What happens here, for the systems above the field.
    const FieldEvents& Events() const { return _events; }
    FieldEvents& Events() { return _events; }

    // --- the grid ---
    // The cell must be spawned: asking for another is a caller's error (stops debug builds).
    PuzzleBlock& GetBlock(int x, int y) const;
    // The block of a cell, or nullptr.
    PuzzleBlock* FindBlock(GridPos pos) const { return _spawnedBlocks.Find(pos); }
    const SpawnedBlockMap& SpawnedBlocks() const { return _spawnedBlocks; }
    // round(centre x - camera column centre), round(centre y), halves to even.
    GridPos CenterPoint() const;
    // The window's lowest row now: it moves with the centre, and further down under a
    // ball that fell faster than the view followed.
    int WindowBottomRow() const { return _windowBottom; }
    float MaxDepth() const { return Floors().MaxDepth(); }
    FloorLayout Floors() const { return {_layerRange, _goalLayer, emptyRangeUp, emptyRangeDown}; }
    int RangeL() const { return _rangeL; }
    int RangeR() const { return _rangeR; }
    bool IsDrag() const { return _isDrag; }
    // The scene's block template; std::logic_error when the scene set none.
    const BlockTemplate& BaseBlockTemplate() const;
    BlockService* Service() const { return _blockService.get(); }
    bool IsActive = false;
    bool IsAnyBlockBreak = false;

    // --- window ---
    // Fills the window around CenterPoint, releases cells outside it, re-links.
    void UpdateBlocks();
    // Floor state from the ball's row: ceiling speed and the ball's camera mode.
    void UpdateBallStateFromArea();

    // --- links ---
    // Re-links every block, then refreshes the bodies' hit-point views and every block's
    // quarters, and tells the hints. The field's own passes (window refresh, gravity,
    // breaks, moves) do the same but re-link only the cells beside one that changed since
    // the last pass (a block came, went, moved, broke, or was picked up or let go): the
    // links come out as a full pass would make them, which debug builds check.
    void UpdateLinkAll(bool isPlayEffects, float duration);
    // Sets the hit-point views of one group of blocks (a hit's reach). The next pass
    // looks at their bodies again.
    static void UpdateHpViews(std::span<PuzzleBlock* const> links);

    // --- gravity ---
    void UpdateFromGravity();
    // Every intact block's first verdict; `sortBlocks` gets the intact entries, bottom row
    // first (map order within a row). True when some block can fall.
    bool CheckAnyCanFall(std::vector<SpawnedBlockMap::Entry>& sortBlocks);

    // --- damage and breaking ---
    // The ball's strike and the tap: the block's body takes the damage; true when a
    // block it reached is broken now.
    static bool TakeDamage(BlockTakeDamage& block, int damage, engine::Vec3 pos,
                           engine::Vec3 normal, bool isPlaySe);
    static bool TakeDamage(PuzzleBlock& block, int damage, engine::Vec3 pos, engine::Vec3 normal,
                           bool isPlaySe);
    // Breaks every block of row y across the field's columns (the ceiling: all flags false).
    void LineBreak(int y, bool useLink, bool canGetExp, bool canGetCoin);
    // Breaks every block above `offset` rows below the last refresh's centre: gems and
    // break sounds, no coins, no spreading.
    void AreaBreak(int offset);
    // The goal block (or a boss, which nothing asks for) at a cell of the window.
    void CreateBoss(int x, int y, bool isGoal, int layer);

    // --- moves ---
    struct MoveFlags {
        bool canThisMove = false;
        bool canLeft = false;
        bool canRight = false;
        bool canUp = false;
        bool canDown = false;
    };
    void SetCanMoves(int index, bool canMove, bool canSwitch);
    bool BlockCanSwipe(GridPos p) const;
    bool BlockCanSwitch(GridPos p) const;
    MoveFlags GetMoveFlags(GridPos center, GridPos nextPos) const;
    // One step of a drag: trades the two cells when allowed, otherwise lets the held
    // block go. False when the step was refused.
    bool SwipeBlock(GridPos fromPos, GridPos toPos);
    // Trades two blocks' cells at once; their models glide for `duration`.
    void SwitchBlocks(GridPos fromPos, GridPos toPos, float duration, bool isPlaySound);
    // The swiper's calls. A tap block takes a hit from the ball's power; a block that
    // cannot be moved is let go at once. True while the block is held.
    bool OnSelectBlock(PuzzleBlock* block);
    // Walks the held block toward the cell under `position`; a blocked step lets it go.
    // True while the block is still held.
    bool OnDragBlock(PuzzleBlock* block, engine::Vec3 position);
    void OnReleaseBlock(PuzzleBlock* block);
    // The cell a drag position points at: column rounded half away from zero, row
    // truncated from y - 0.5.
    static GridPos DragTargetCell(engine::Vec3 position);

  protected:
    void Awake() override;
    void Update() override;

  private:
    void PreloadBlocks(std::size_t count);
    // The window's lowest row: rangeY under the centre, or lower to stay under the ball.
    int WindowBottom(GridPos center) const;
    void FillWindow(GridPos center);
    void ReleaseOutside(GridPos center);
    void SpawnBlock(GridPos pos, int biome);
    void RelinkChanged(bool isPlayEffects, float duration);
    void RelinkRow(int y, int minX, int maxX);
    // Something at `pos` changed what links there and beside it: the cell and its four
    // neighbours are re-linked by the next pass (as spans of the rows they are on).
    void MarkCellChanged(GridPos pos);
    void MarkSpan(int y, int minX, int maxX);
    bool CellChanged(GridPos pos) const;
    // The views and quarters of what a pass did not re-link are as a full pass leaves
    // them, except the bodies hits reached since (listed here) and the blocks still
    // waiting to play link bursts, which a full pass with effects schedules again.
    void RefreshChangedHpViews();
    void RefreshChangedEdges(bool isPlayEffects, float duration);
    static void ApplyHpViews(std::span<PuzzleBlock* const> body);
    void CheckLinksAreFresh() const;
    void CheckLooksAreFresh() const;
    struct KeyBox {
        int minX = 0, maxX = -1, minY = 0, maxY = -1;
    };
    const KeyBox& Keys() const;
    void RefreshHpViews();
    void SortIntactByRow(std::vector<SpawnedBlockMap::Entry>& out);
    void SettleFallVerdicts(std::span<const SpawnedBlockMap::Entry> sorted);
    void SetBallActive(bool active);
    void OnBlockBreakChanged(const PuzzleBlock& block, bool isBreak);

    FieldEvents _events;
    SpawnedBlockMap _spawnedBlocks;
    std::unique_ptr<BlockService> _blockService;
    GridPos _center{0, 0};
    GridPos _prevCenter{-999, 999};
    int _windowBottom = 0;
    bool _isFalling = false;
    float _fallTimer = 0;
    float _latestDepth = 0;
    bool _isDrag = false;
    int _layerRange = 10;
    int _goalLayer = 0;
    int _maxSelectableBlocks = 4;
    int _rangeL = 3;
    int _rangeR = 3;

    // Scratch lists of the passes, kept so that warm passes allocate nothing.
    std::vector<SpawnedBlockMap::Entry> _sorted;
    std::vector<SpawnedBlockMap::Entry> _falling;
    std::vector<PuzzleBlock*> _turned;
    std::vector<PuzzleBlock*> _body;
    std::vector<int> _rowCounts;
    std::uint32_t _visitStamp = 0;
    std::uint32_t _bodyStamp = 0;
    // Rows to re-link at the next pass (unsorted, each once) with the columns of each
    // that changed, or all of them. A column that falls changes one column of many rows.
    struct ChangedRow {
        int y;
        int minX;
        int maxX;
    };
    std::vector<ChangedRow> _changedRows;
    bool _allRowsChanged = true;
    // Blocks whose views a hit set since the last pass, and blocks with link bursts due.
    std::vector<PuzzleBlock*> _hpTouched;
    std::vector<PuzzleBlock*> _pendingBursts;
    std::vector<PuzzleBlock*> _burstScratch;
    // The debug check's lists (CheckLooksAreFresh).
    mutable std::vector<PuzzleBlock*> _checkBody;
    mutable std::vector<const PuzzleBlock*> _checkSeen;
    // The keys' bounding box, worked out again only when keys come or go.
    mutable KeyBox _keyBox;
    mutable std::uint64_t _keyBoxVersion = ~std::uint64_t{0};
};

}  // namespace Scripts::BlockSystem
