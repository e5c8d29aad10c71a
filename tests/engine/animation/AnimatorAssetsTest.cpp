/*
 * Tests animator controllers read from JSON files: a good file drives an animator, a faulty one
 * raises an AssetError, and a missing one leaves the animator without a controller. Every test
 * writes its files into an asset root of its own, then reaches them by name through the animator
 * and its asset cache, or by path through the file reader. The asset root and the cache are
 * global, so the fixture resets both before and after each test; otherwise a controller cached by
 * one test could answer for the same name in another.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorAssets.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetError.h"
#include "engine/resources/AssetRoot.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// A heart that breaks on its trigger: the shape the life-point display uses.
constexpr const char* kHeart = R"({
  "parameters": [{"name": "BreakTrigger", "type": "trigger"},
                 {"name": "Glow", "type": "bool", "default": true}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Break", "clip": "Break"}],
  "transitions": [
    {"from": "*", "to": "Break", "conditions": [{"parameter": "BreakTrigger", "mode": "if"}]}],
  "clips": [
    {"name": "Idle", "loop": true, "curves": [
      {"path": "Image", "property": "scale.y", "interpolation": "smooth",
       "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 1.2}, {"time": 2, "value": 1}]}]},
    {"name": "Break", "curves": [
      {"path": "Image", "property": "position.y", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 50}]},
      {"path": "Image", "property": "active", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]}]}]
})";

class AnimatorAssetsTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The test's name is part of the directory, so tests running side by side in separate
        // processes do not delete each other's files.
        root = fs::temp_directory_path() /
               ("deepdrop-animator-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "animation");
        SetAssetRoot(root);
        AnimatorAssets::ClearCache();
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the cache and the global root let go of the directory before it
        // is removed, and the base fixture goes last.
        AnimatorAssets::ClearCache();
        SetAssetRoot(std::nullopt);
        fs::remove_all(root);
        SceneFixture::TearDown();
    }
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path file = root / "animation" / (name + ".json");
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the caller reads it. An existing file of that name is replaced.
        std::ofstream(file) << text;
        return file;
    }

    fs::path root;
};

TEST_F(AnimatorAssetsTest, AControllerFileDrivesAnAnimator) {
    Write("Heart", kHeart);
    auto& heart = GameObject::Create("Heart");
    // The name has to be "Image", the path that the curves in kHeart use to find their target
    // below the animator's object.
    auto& image = GameObject::Create("Image", &heart.transform());
    auto& animator = heart.AddComponent<Animator>();
    animator.SetController("Heart");
    ASSERT_NE(animator.Controller(), nullptr);
    EXPECT_TRUE(animator.GetBool("Glow")) << "parameters start at their defaults";
    EXPECT_EQ(AnimatorAssets::Load("Heart"), AnimatorAssets::Load("Heart")) << "shared";

    // Two frames of 0.25 s reach 0.5 s, midway between the keys (0, 1) and (1, 1.2). Smoothing is
    // symmetric, so the midpoint is still 1.1. The last key, at 2 s, gives the length.
    Step(2, 0.25);
    EXPECT_NEAR(image.transform().LocalScale().y, 1.1f, 1e-4f);  // half way up, smoothly
    EXPECT_EQ(animator.GetCurrentStateInfo().length, 2) << "a clip lasts until its last key";
    EXPECT_TRUE(animator.GetCurrentStateInfo().loop);

    animator.SetTrigger("BreakTrigger");
    // This frame only takes the transition, and Break starts at time 0. The next one brings it to
    // 0.25 s, half of the 0.5 s curve from 0 to 50, hence y = 25.
    Step(1, 0.1);
    Step(1, 0.25);
    EXPECT_TRUE(animator.IsInState("Break"));
    EXPECT_NEAR(image.transform().LocalPosition().y, 25, 1e-4f);
    // Break has no scale curve, so the scale Idle had changed must be back at its resting value.
    EXPECT_EQ(image.transform().LocalScale().y, 1);
    // Now at 0.5 s, on the last key of the "active" curve, whose value 0 switches the image off.
    Step(1, 0.25);
    EXPECT_FALSE(image.ActiveSelf());
    EXPECT_TRUE(animator.IsInState("Break")) << "a clip that does not loop holds its end";
}

// A broken controller file is an AssetError that says which file and which field.
TEST_F(AnimatorAssetsTest, FaultsInAFileNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* says;
    };
    // The expected text is a fragment of the message. A fault inside one field is located by its
    // JSON path, such as clips[0].length; a fault between entries is told by their names, as with
    // two states called 'A'. The transition to the unknown state 'B' has an exit time so that the
    // rule tested in the next row, a condition or an exit time, is not broken as well.
    const Case cases[] = {
        {"{ not json", "not valid JSON"},
        {R"({"parameters": []})", "states: missing field"},
        {R"({"states": []})", "it has no state"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "two states are named 'A'"},
        {R"({"states": [{"name": "A"}], "clips": [{"name": "C", "curves": [
            {"property": "colour", "keys": []}]}]})",
         "clips[0].curves[0].property: unknown property 'colour'"},
        {R"({"states": [{"name": "A"}], "clips": [{"name": "C", "length": 0}]})",
         "clips[0].length: a clip must last longer than 0 seconds"},
        {R"({"states": [{"name": "A"}], "clips": [{"name": "C", "curves": [
            {"property": "alpha", "keys": [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]}]}]})",
         "are not in time order"},
        {R"({"parameters": [{"name": "P", "type": "int"}], "states": [{"name": "A"}]})",
         "parameters[0].type: unknown value 'int'"},
        {R"({"parameters": [{"name": "P", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "P", "mode": "if"}]}]})",
         "tests 'P' in a way its type does not allow"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})",
         "'A' -> 'B' names a state that does not exist"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A"}]})",
         "has neither a condition nor an exit time"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
             "conditions": [{"parameter": "A", "mode": "when"}]}]})",
         "transitions[0].conditions[0].mode: unknown value 'when'"},
    };
    for (const Case& c : cases) {
        // Adds the JSON to any failure below, since all rows share the same assertions.
        SCOPED_TRACE(c.text);
        // Each row overwrites the same Broken.json.
        const fs::path file = Write("Broken", c.text);
        try {
            ReadAnimatorControllerFile(file);
            // Without this, a file accepted by mistake would pass unnoticed. It does not end the
            // test, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const AssetError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(file.string()));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.says));
        }
    }
}

TEST_F(AnimatorAssetsTest, AnAnimatorWithoutItsControllerFileLogsItAndStaysStill) {
    // Must exist before SetController, which is where the missing file is logged.
    LogCapture log;
    auto& panel = GameObject::Create("Panel");
    auto& animator = panel.AddComponent<Animator>();
    animator.SetController("Missing");
    // Joined as a path so that the expected text has the platform's own separator.
    EXPECT_TRUE(log.Contains(LogType::Error, (fs::path("animation") / "Missing.json").string()));
    EXPECT_EQ(animator.Controller(), nullptr);
    // Frames and triggers must both be harmless with no controller set; the trigger must not turn
    // up as a state either.
    Step(3);
    animator.SetTrigger("StartTrigger");
    EXPECT_FALSE(animator.GetCurrentStateInfo().IsName("StartTrigger"));
}

}  // namespace
}  // namespace engine::testing
