#pragma once
// The offset curves behind punch and shake. Both start and end at zero offset, so the
// value they move comes home exactly.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SmallBlocks.h"

namespace engine::detail {

// Swings (half oscillations) a punch or shake of this vibrato makes over duration.
int SwingCount(int vibrato, float duration);

// A spring toward `punch` and back, swinging `swings` times while it dies away. Swings
// away from the punch reach `elasticity` (0..1) of the way past the start.
Vec3 PunchOffset(Vec3 punch, int swings, float elasticity, float e);

// Random points the shake passes through, evenly spaced in time, first and last zero.
class ShakePath {
  public:
    // Each point turns up to `randomness` degrees away from the reverse of the last one;
    // a strength without z stays in the xy plane.
    static ShakePath Make(Vec3 strength, int swings, float randomness, bool fadeOut);
    Vec3 At(float e) const;
    const std::vector<Vec3, SmallBlockAllocator<Vec3>>& Points() const { return points_; }

  private:
    // From the small blocks: a shake is started in a busy frame.
    std::vector<Vec3, SmallBlockAllocator<Vec3>> points_;
};

}  // namespace engine::detail
