/*
 * Checks that IntPrefService loads integers with a default and that Save both writes and flushes.
 * Each test works on an in-memory store of its own, which counts flushes and can be told to refuse
 * either step.
 */
#include "game/kit/IntPrefService.h"

#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"

namespace {

using Scripts::Services::IntPrefService;

TEST(IntPrefServiceTest, AMissingKeyLoadsAsTheGivenDefault) {
    engine::ScopedMemoryPlayerPrefs prefs;
    EXPECT_EQ(IntPrefService::Load("General_GemCount_Power", 1), 1);
    EXPECT_EQ(IntPrefService::Load("General_StarCount", 0), 0);
}

TEST(IntPrefServiceTest, EverySaveStoresAndFlushes) {
    engine::ScopedMemoryPlayerPrefs prefs;
    IntPrefService::Save("General_StarCount", 4);
    EXPECT_EQ(prefs.Store().FlushCount(), 1u);
    EXPECT_EQ(prefs.Store().PendingCount(), 0u);
    IntPrefService::Save("General_StarCount", 5);
    EXPECT_EQ(prefs.Store().FlushCount(), 2u);
    EXPECT_EQ(IntPrefService::Load("General_StarCount", 0), 5);
}

// Save writes before it flushes, so a refused write throws first and the flush count stays 0.
TEST(IntPrefServiceTest, ARefusedWriteReachesTheCallerWithoutAFlush) {
    engine::ScopedMemoryPlayerPrefs prefs;
    prefs.Store().SetRefuseWrites(true);
    try {
        IntPrefService::Save("General_StarCount", 4);
        ADD_FAILURE() << "not refused";
    } catch (const engine::PreferenceStoreException& error) {
        EXPECT_STREQ(error.what(), "Could not store preference value");
    }
    EXPECT_EQ(prefs.Store().FlushCount(), 0u);
    EXPECT_EQ(IntPrefService::Load("General_StarCount", 0), 0);
}

// Here the write has succeeded before the flush throws, so Load already gives 4 and the value
// counts as pending.
TEST(IntPrefServiceTest, AFailedFlushReachesTheCallerAndTheValueStaysPending) {
    engine::ScopedMemoryPlayerPrefs prefs;
    prefs.Store().SetRefuseSaves(true);
    EXPECT_THROW(IntPrefService::Save("General_StarCount", 4), engine::PreferenceStoreException);
    EXPECT_EQ(IntPrefService::Load("General_StarCount", 0), 4);
    EXPECT_EQ(prefs.Store().PendingCount(), 1u);
}

}  // namespace
