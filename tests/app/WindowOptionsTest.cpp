// The window's command-line options and the placement it keeps in the preference store.

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/WindowPrefs.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace app {
namespace {

TEST(WindowCommandLineTest, TheWindowsOptionsParseAndMisusesAreRefusedWithAReason) {
    const ParsedCommandLine none = ParseCommandLine({});
    EXPECT_EQ(none.kind, ParsedCommandLine::Kind::Run);
    EXPECT_FALSE(none.run.headless);
    // -1 means that no frame count was given.
    EXPECT_EQ(none.run.frames, -1);
    EXPECT_FALSE(none.run.debug);

    const ParsedCommandLine all =
        ParseCommandLine({"--windowed", "450x800", "--fullscreen", "--no-sound", "--frames", "5",
                          "--screenshot", "x.png", "--report-state", "--debug"});
    ASSERT_EQ(all.kind, ParsedCommandLine::Kind::Run) << all.error;
    EXPECT_EQ(all.run.windowSize, (std::pair{450, 800}));
    EXPECT_TRUE(all.run.fullscreen);
    EXPECT_FALSE(all.run.sound);
    EXPECT_TRUE(all.run.reportState);
    EXPECT_TRUE(all.run.debug);
    EXPECT_EQ(all.run.screenshot, "x.png");

    // The reason is a piece of text the error must contain, so the rest of the wording may change
    // freely.
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // In order: a missing value, a zero width, three window options that clash with --headless,
    // and two screenshot options used without what they depend on.
    const Case bad[] = {
        {{"--windowed"}, "--windowed"},
        {{"--windowed", "0x10"}, "--windowed"},
        {{"--headless", "--frames", "1", "--windowed", "10x10"}, "leave out --headless"},
        {{"--headless", "--frames", "1", "--fullscreen"}, "leave out --headless"},
        {{"--headless", "--frames", "1", "--report-state"}, "leave out --headless"},
        {{"--screenshot", "x.png"}, "--frames 1 or more"},
        {{"--screenshot-every", "2", "out"}, "--headless"},
    };
    for (const Case& c : bad) {
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        EXPECT_EQ(parsed.kind, ParsedCommandLine::Kind::Error) << c.args[0];
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << parsed.error;
    }
}

TEST(WindowPrefsTest, APlacementRoundTripsAndAStoredOneOutOfRangeIsIgnoredWithAMessage) {
    // Puts an empty store in place for the test, so the first load finds no window.
    engine::ScopedMemoryPlayerPrefs prefs;
    EXPECT_FALSE(LoadSavedWindow());
    // A negative x is legal, since a window may start left of the display's origin; it must come
    // back unchanged and not be taken for damage.
    StoreWindow({{-20, 40, 450, 800}, true});
    const auto loaded = LoadSavedWindow();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->bounds, (IntRect{-20, 40, 450, 800}));
    EXPECT_TRUE(loaded->fullscreen);

    for (auto [key, value] :
         {std::pair{kWindowWidthKey, 0}, {kWindowHeightKey, 1 << 20}, {kWindowXKey, -(1 << 30)}}) {
        // Each case gets its own store with a good placement and then spoils one key, so a refusal
        // can only come from that key: a width of 0, a height of 1048576 or an x of -1073741824.
        engine::ScopedMemoryPlayerPrefs damaged;
        StoreWindow({{0, 0, 450, 800}, false});
        engine::PlayerPrefs::SetInt(key, value);
        // Must exist before the load, which is what writes the message.
        engine::LogCapture log;
        EXPECT_FALSE(LoadSavedWindow()) << key;
        EXPECT_TRUE(log.Contains("out of range")) << key;
    }
}

}  // namespace
}  // namespace app
