#pragma once
// What happens on the field, told upward. The field publishes; the systems above it (the
// rewards, the ball, the hints, the game flow) subscribe through the scene's wiring and
// the level setup. The field never calls them, so a scene that holds only the field runs
// the field's own rules and nothing else.
//
// Every event is published synchronously, at the moment it happens, on the main thread;
// a subscriber may not destroy the field from its handler.

#include "engine/core/Math.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/blocks/GridPos.h"

namespace Scripts::BlockSystem {

// A strike that a block survived: its damage number floats up from `point`.
struct BlockHit {
    int biome;
    engine::Vec3 point;
    int damage;
};

// One block of a broken body. `experience` gems and `coins` coins fly from `position`
// (0 when the break gives none).
struct BlockBroken {
    int biome;
    GridPos cell;
    engine::Vec3 position;
    int experience;
    int coins;
};

// The goal block broke at `position`; `coins` coins fly from it, and a real goal
// (`isGoal`) completes the level and releases its star.
struct GoalBroken {
    engine::Vec3 position;
    int coins;
    bool isGoal;
};

// Every block above `lowestRow` was broken to clear the ball's way: `offset` rows below
// the field's centre row (a hit of the ceiling that left life points).
struct AreaCleared {
    int offset;
    int lowestRow;
};

// The ball reached a new deepest row on `floor`; `inOpenBand` while that row lies in the
// empty band below the floor's blocks, where the camera follows the ball all the time.
struct BallFloor {
    int floor;
    bool inOpenBand;
};

class FieldEvents {
  public:
    engine::Observable<BlockHit> OnBlockHit() const { return _blockHit.AsObservable(); }
    engine::Observable<BlockBroken> OnBlockBroken() const { return _blockBroken.AsObservable(); }
    engine::Observable<GoalBroken> OnGoalBroken() const { return _goalBroken.AsObservable(); }
    // The row y was crushed across the field (the ceiling's line break).
    engine::Observable<int> OnRowCrushed() const { return _rowCrushed.AsObservable(); }
    engine::Observable<AreaCleared> OnAreaCleared() const { return _areaCleared.AsObservable(); }
    engine::Observable<BallFloor> OnBallFloor() const { return _ballFloor.AsObservable(); }
    // After every re-link of the field (the hint search follows it).
    engine::Observable<engine::Unit> OnLinksUpdated() const { return _linksUpdated.AsObservable(); }
    // The player picked up the block of this cell (it is held now), and let the held
    // block go (also after a touch on a block that may not be picked up). Published after
    // the field has done its part.
    engine::Observable<GridPos> OnBlockPickedUp() const { return _blockPickedUp.AsObservable(); }
    engine::Observable<engine::Unit> OnBlockLetGo() const { return _blockLetGo.AsObservable(); }

    void Publish(const BlockHit& hit) { _blockHit.OnNext(hit); }
    void Publish(const BlockBroken& broken) { _blockBroken.OnNext(broken); }
    void Publish(const GoalBroken& goal) { _goalBroken.OnNext(goal); }
    void PublishRowCrushed(int y) { _rowCrushed.OnNext(y); }
    void Publish(const AreaCleared& area) { _areaCleared.OnNext(area); }
    void Publish(const BallFloor& floor) { _ballFloor.OnNext(floor); }
    void PublishLinksUpdated() { _linksUpdated.OnNext(); }
    void PublishPickedUp(GridPos cell) { _blockPickedUp.OnNext(cell); }
    void PublishLetGo() { _blockLetGo.OnNext(); }

  private:
    engine::Subject<BlockHit> _blockHit;
    engine::Subject<BlockBroken> _blockBroken;
    engine::Subject<GoalBroken> _goalBroken;
    engine::Subject<int> _rowCrushed;
    engine::Subject<AreaCleared> _areaCleared;
    engine::Subject<BallFloor> _ballFloor;
    engine::Subject<engine::Unit> _linksUpdated;
    engine::Subject<GridPos> _blockPickedUp;
    engine::Subject<engine::Unit> _blockLetGo;
};

}  // namespace Scripts::BlockSystem
