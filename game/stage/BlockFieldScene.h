#pragma once
// The block field's scene values that decide which rows hold blocks. The game scene and
// the stage tools read them from here only, so a tool shows the stage the game plays.

namespace Scripts::BlockSystem {

struct BlockFieldSceneValues {
    int rangeY;          // rows kept filled above and below the centre row
    int emptyRangeUp;    // the goal row lies this many rows below a floor's last block row
    int emptyRangeDown;  // the next floor starts this many rows below the goal row
};

// A four-row band between floors: two rows to fall through before the goal's row, and
// room below it so the ball lands on the next floor with the camera following.
inline constexpr BlockFieldSceneValues kBlockFieldScene{7, 2, 3};

// The goal row must lie inside its floor, and the band between floors must be real.
static_assert(kBlockFieldScene.emptyRangeDown >= 1);
static_assert(kBlockFieldScene.emptyRangeUp + kBlockFieldScene.emptyRangeDown >= 2);
static_assert(kBlockFieldScene.rangeY >= 1);

}  // namespace Scripts::BlockSystem
