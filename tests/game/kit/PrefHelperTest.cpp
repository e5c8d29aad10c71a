/*
 * Checks how booleans are kept as integers in the player preferences, each test working on its own
 * in-memory store so that no stored value passes between them.
 */
#include "game/kit/PrefHelper.h"

#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"

namespace {

using VelmoraKit::Common::PrefHelper;

TEST(PrefHelperTest, OnlyAStoredOneReadsAsTrue) {
    engine::ScopedMemoryPlayerPrefs prefs;
    struct Case {
        int stored;
        bool expected;
    };
    // Both defaults are tried for each stored number: a present key must win over the default, so
    // 2 reads as false even when the default is true.
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        engine::PlayerPrefs::SetInt("Flag", c.stored);
        EXPECT_EQ(PrefHelper::GetBool("Flag", true), c.expected) << c.stored;
        EXPECT_EQ(PrefHelper::GetBool("Flag", false), c.expected) << c.stored;
    }
}

TEST(PrefHelperTest, AMissingKeyReadsAsTheDefault) {
    engine::ScopedMemoryPlayerPrefs prefs;
    EXPECT_TRUE(PrefHelper::GetBool("Missing", true));
    EXPECT_FALSE(PrefHelper::GetBool("Missing", false));
}

TEST(PrefHelperTest, StoresOneOrZeroWithoutFlushing) {
    engine::ScopedMemoryPlayerPrefs prefs;
    PrefHelper::SetBool("On", true);
    PrefHelper::SetBool("Off", false);
    // The fallback of -5 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("On", -5), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Off", -5), 0);
    EXPECT_TRUE(PrefHelper::GetBool("On", false));
    EXPECT_FALSE(PrefHelper::GetBool("Off", true));
    EXPECT_EQ(prefs.Store().FlushCount(), 0u);
}

TEST(PrefHelperTest, ARefusedWriteReachesTheCaller) {
    engine::ScopedMemoryPlayerPrefs prefs;
    prefs.Store().SetRefuseWrites(true);
    // The exception passes through SetBool unchanged, so callers must be ready for it, and the key
    // stays absent.
    EXPECT_THROW(PrefHelper::SetBool("On", true), engine::PreferenceStoreException);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("On"));
}

}  // namespace
