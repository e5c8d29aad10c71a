/*
 * Exercises the process-wide asset cache and the lookup of asset folders. The fixture points the
 * asset root at a temporary folder, and its tests write JSON there, load it by name and check
 * identity, values or error text. The remaining tests set the roots themselves to check which
 * folder wins. Cache, roots and environment variable are shared by the whole process, so each test
 * has to put back what it changed.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/engine/resources/TempAssets.h"

namespace sample {

struct Tuning {
    int speed = 0;
};
void ReadFields(const engine::AssetReader& reader, Tuning& out) {
    reader.Field("speed", out.speed);
}
// Checks values after reading, where the types are already right. Failing through the root reader
// puts the file and field in front of the message; a speed of 0 passes.
void ValidateAsset(const Tuning& tuning, const engine::AssetReader& root) {
    if (tuning.speed < 0)
        root.Fail("speed", "must not be negative");
}

// Has the same field as Tuning, so the same JSON would read into either type and only the type
// itself can cause a refusal.
struct Other {
    int speed = 0;
};
void ReadFields(const engine::AssetReader& reader, Other& out) {
    reader.Field("speed", out.speed);
}

}  // namespace sample

namespace {

// The assets member is built before SetUp and destroyed after TearDown, so the folder exists for
// as long as the root points to it.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Drops anything cached by an earlier test, which could otherwise answer for a name such
        // as "Tuning" without reading this test's file.
        engine::Resources::ClearCache();
        engine::SetAssetRoot(assets.Root());
    }
    void TearDown() override {
        engine::SetAssetRoot(std::nullopt);
        engine::Resources::ClearCache();
    }
    TempAssets assets;
};

TEST_F(ResourcesTest, LoadsByNameOnceAndKeepsTheAsset) {
    assets.Write("Tuning", R"({"speed": 3})");
    const auto& first = engine::Resources::Load<sample::Tuning>("Tuning");
    EXPECT_EQ(first.speed, 3);

    assets.Write("Tuning", R"({"speed": 9})");  // never read again while cached
    const auto& second = engine::Resources::Load<sample::Tuning>("Tuning");
    // Compares addresses, not just values: the second load must hand back the very same object.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.speed, 3);

    engine::Resources::ClearCache();
    // With the cache empty the file is read again, so the 9 written earlier shows up now.
    EXPECT_EQ(engine::Resources::Load<sample::Tuning>("Tuning").speed, 9);
    EXPECT_EQ(first.speed, 3);  // an old reference still reads its asset
}

TEST_F(ResourcesTest, ChecksTheAssetAndNamesItsFile) {
    assets.Write("Tuning", R"({"speed": -1})");
    const std::string file = (assets.Root() / "settings" / "Tuning.json").string();
    try {
        engine::Resources::Load<sample::Tuning>("Tuning");
        // Reached only if the load did not throw; without it the test would pass silently.
        FAIL() << "a negative speed loaded";
    } catch (const engine::AssetError& error) {
        EXPECT_EQ(std::string(error.what()), file + ": speed: must not be negative");
    }
    // A failed load caches nothing: the mended file loads.
    assets.Write("Tuning", R"({"speed": 2})");
    EXPECT_EQ(engine::Resources::Load<sample::Tuning>("Tuning").speed, 2);
}

TEST_F(ResourcesTest, MissingAssetNamesThePathItLookedAt) {
    const std::string file = (assets.Root() / "settings" / "Absent.json").string();
    try {
        engine::Resources::Load<sample::Tuning>("Absent");
        FAIL() << "a missing file loaded";
    } catch (const engine::AssetError& error) {
        EXPECT_EQ(std::string(error.what()), file + ": cannot open the file");
    }
}

TEST_F(ResourcesTest, OneNameServesOneType) {
    assets.Write("Tuning", R"({"speed": 3})");
    engine::Resources::Load<sample::Tuning>("Tuning");
    // The name is already cached as a Tuning, so asking for it as another type throws instead of
    // reinterpreting the stored object.
    EXPECT_THROW(engine::Resources::Load<sample::Other>("Tuning"), engine::AssetError);
}

TEST_F(ResourcesTest, ProvidedAssetReplacesTheFile) {
    assets.Write("Tuning", R"({"speed": 3})");
    const auto& fromFile = engine::Resources::Load<sample::Tuning>("Tuning");
    // Takes the place of an entry that is already cached; later loads give 42 though the file
    // still says 3.
    engine::Resources::Provide("Tuning", sample::Tuning{42});
    EXPECT_EQ(engine::Resources::Load<sample::Tuning>("Tuning").speed, 42);
    // The replaced asset stays readable through references taken earlier.
    EXPECT_EQ(fromFile.speed, 3);
}

TEST(AssetRoot, ExplicitRootWinsOverTheEnvironment) {
    const char* saved = std::getenv("DEEPDROP_ASSETS");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable; afterwards `saved` is only tested for null.
    const std::string restore = saved ? saved : "";
    setenv("DEEPDROP_ASSETS", "/from/env", 1);
    EXPECT_EQ(engine::AssetRoot(), std::filesystem::path("/from/env"));
    // The environment variable is still set here, so this shows precedence and not just a
    // fallback.
    engine::SetAssetRoot(std::filesystem::path("/set/by/app"));
    EXPECT_EQ(engine::AssetRoot(), std::filesystem::path("/set/by/app"));
    engine::SetAssetRoot(std::nullopt);

    // Without either, the source tree's assets (the test binary sits outside any
    // build/app layout that has its own assets folder).
    unsetenv("DEEPDROP_ASSETS");
    EXPECT_TRUE(std::filesystem::is_directory(engine::AssetRoot()));
    // A variable that was not set at the start simply stays unset.
    if (saved)
        setenv("DEEPDROP_ASSETS", restore.c_str(), 1);
}

}  // namespace

namespace {

// A hand-made asset wins over a generated one of the same path; a file found in neither
// names the generated place, where a build would have written it.
TEST(AssetPath, HandMadeFirstThenGenerated) {
    TempAssets handMade;
    TempAssets generated;
    handMade.WriteFile("audio/Shared.wav", "hand");
    generated.WriteFile("audio/Shared.wav", "generated");
    generated.WriteFile("audio/OnlyGenerated.wav", "generated");
    engine::SetAssetRoot(handMade.Root());
    engine::SetGeneratedAssetRoot(generated.Root());

    // The file exists under both roots, so only the search order decides the result.
    EXPECT_EQ(engine::AssetPath("audio/Shared.wav"), handMade.Root() / "audio/Shared.wav");
    EXPECT_EQ(engine::AssetPath("audio/OnlyGenerated.wav"),
              generated.Root() / "audio/OnlyGenerated.wav");
    EXPECT_EQ(engine::AssetPath("audio/Missing.wav"), generated.Root() / "audio/Missing.wav");

    // Both roots must be cleared before the temporary folders are removed at the end of the test,
    // or later lookups would go to deleted paths.
    engine::SetAssetRoot(std::nullopt);
    engine::SetGeneratedAssetRoot(std::nullopt);
}

}  // namespace
