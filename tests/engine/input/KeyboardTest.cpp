/*
 * Checks that a pushed key waits until the next frame takes it, counts as pressed for that one
 * frame, and does not survive an engine restart while still waiting. Step runs a frame and Restart
 * replaces the engine.
 */
#include <gtest/gtest.h>

#include "engine/input/Keyboard.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

class KeyboardTest : public SceneFixture {};

TEST_F(KeyboardTest, APushedKeyIsPressedForTheWholeNextFrameOnlyAndANewEngineForgetsIt) {
    Keyboard::Push(Key::Escape);
    EXPECT_FALSE(Keyboard::WasPressed(Key::Escape)) << "not before the frame takes it";
    Step();
    EXPECT_TRUE(Keyboard::WasPressed(Key::Escape));
    EXPECT_FALSE(Keyboard::WasPressed(Key::P));
    Step();
    EXPECT_FALSE(Keyboard::WasPressed(Key::Escape));

    // Pushed twice before a frame: one press.
    Keyboard::Push(Key::P);
    Keyboard::Push(Key::P);
    Step();
    EXPECT_TRUE(Keyboard::WasPressed(Key::P));
    Keyboard::Push(Key::Escape);
    Restart();
    Step();
    EXPECT_FALSE(Keyboard::WasPressed(Key::Escape)) << "a key of the last engine's";
    // Count is no real key, and asking for it must answer false.
    EXPECT_FALSE(Keyboard::WasPressed(Key::Count));
}

}  // namespace
}  // namespace engine::testing
