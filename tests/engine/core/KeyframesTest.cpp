/*
 * Reads values off time-sorted keys through EvaluateKeys and compares them with results worked out
 * by hand. The caller names the key type and the member to blend, so the same function serves
 * float curves and colours. Tables of cases cover the edges, jumps and times that are not finite,
 * and each case is traced by name so that a failure tells which row broke.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Keyframes.h"
#include "engine/core/Math.h"

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Key {
    float time;
    float value;
};

// Passes -1 as the fallback. No key in these tests holds a negative value, so a result of -1 can
// come only from an empty key list.
float Read(const std::vector<Key>& keys, float time,
           CurveInterpolation blend = CurveInterpolation::Linear) {
    return EvaluateKeys<Key>(keys, &Key::value, time, -1.0f, blend);
}

TEST(KeyframesTest, ReadsTheEdgesTheKeysAndBetweenThem) {
    const std::vector<Key> none;
    const std::vector<Key> one = {{0.5f, 3}};
    const std::vector<Key> three = {{0, 10}, {1, 20}, {3, 0}};
    // Two keys at one time make a jump: on it, the later key holds.
    const std::vector<Key> jump = {{0, 0}, {1, 1}, {1, 5}, {2, 5}};
    struct Case {
        const char* what;
        // A reference, so the vectors above must outlive the table; a temporary list here would
        // dangle.
        const std::vector<Key>& keys;
        float time;
        float expected;
    };
    // Linear rows are start + share * difference. At 0.25 between 10 and 20 that is 12.5; at 2.5
    // between times 1 and 3 the share is 0.75, so 20 falls to 5.
    const Case cases[] = {
        {"no keys give the fallback", none, 0.5f, -1},
        {"one key, before it", one, 0, 3},
        {"one key, on it", one, 0.5f, 3},
        {"one key, after it", one, 9, 3},
        {"before the first key", three, -2, 10},
        {"on the first key", three, 0, 10},
        {"between the first two", three, 0.25f, 12.5f},
        {"on a key in the middle", three, 1, 20},
        {"between the last two", three, 2.5f, 5},
        {"on the last key", three, 3, 0},
        {"after the last key", three, 7, 0},
        {"just before a jump", jump, 0.5f, 0.5f},
        {"on a jump", jump, 1, 5},
        {"after a jump", jump, 1.5f, 5},
        // A NaN time once searched past the last key of an animation curve.
        {"a NaN time reads as the start", three, kNaN, 10},
        {"minus infinity", three, -kInf, 10},
        {"plus infinity", three, kInf, 0},
        {"a NaN time with one key", one, kNaN, 3},
        {"a NaN time without keys", none, kNaN, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Exact comparison works because the finite times and results used here are exact in
        // binary floating point.
        EXPECT_EQ(Read(c.keys, c.time), c.expected);
    }
}

TEST(KeyframesTest, StepHoldsEachKeyAndSmoothEasesBetweenThem) {
    const std::vector<Key> keys = {{0, 0}, {1, 10}, {2, 20}};
    struct Case {
        CurveInterpolation blend;
        float time;
        float expected;
    };
    // Smooth follows 3t^2 - 2t^3. At t = 0.25 that is 0.1875 - 0.03125 = 0.15625, times the
    // difference of 10 gives 1.5625. Step keeps the earlier key until the next one's time is
    // reached: 0 at 0.99, 10 at 1.
    const Case cases[] = {
        {CurveInterpolation::Step, 0.99f, 0},         {CurveInterpolation::Step, 1, 10},
        {CurveInterpolation::Step, 1.5f, 10},         {CurveInterpolation::Step, 2, 20},
        {CurveInterpolation::Smooth, 0.25f, 1.5625f}, {CurveInterpolation::Smooth, 0.5f, 5},
        {CurveInterpolation::Smooth, 1, 10},          {CurveInterpolation::Smooth, kNaN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.blend)) + " at " + std::to_string(c.time));
        EXPECT_FLOAT_EQ(Read(keys, c.time, c.blend), c.expected);
    }
}

TEST(KeyframesTest, ColoursBlendChannelByChannel) {
    struct ColorKey {
        float time;
        Color color;
    };
    const std::vector<ColorKey> keys = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 0}}};
    const Color half = EvaluateKeys<ColorKey>(keys, &ColorKey::color, 0.5f, Color::White());
    // Alpha blends like the other channels: 1 to 0 gives 0.5 halfway.
    EXPECT_EQ(half, (Color{0.5f, 0, 0.5f, 0.5f}));
    EXPECT_EQ(EvaluateKeys<ColorKey>({}, &ColorKey::color, 0.5f, Color::White()), Color::White());
}

}  // namespace
}  // namespace engine
