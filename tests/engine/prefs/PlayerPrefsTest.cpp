/*
 * Checks the static PlayerPrefs front, which passes calls on to one installed store. SetStore
 * takes ownership of the new store and hands back the previous one, so tests that swap stores by
 * hand must put the old one back, while ScopedMemoryPlayerPrefs does so at the end of its scope.
 * The remaining tests check that refusals reach the caller, either as exceptions or through
 * TrySave's result.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

namespace {

using engine::MemoryPreferenceStore;
using engine::PlayerPrefs;

TEST(PlayerPrefsTest, StartsWithAnEmptyMemoryStore) {
    // Runs first in its own process under CTest; nothing has been installed yet.
    EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(&PlayerPrefs::Store()), nullptr);
}

TEST(PlayerPrefsTest, CallsGoToTheInstalledStore) {
    auto store = std::make_unique<MemoryPreferenceStore>();
    // Taken before the pointer is moved away; the store itself stays at the same address, so the
    // reference remains usable.
    MemoryPreferenceStore& memory = *store;
    auto previous = PlayerPrefs::SetStore(std::move(store));
    EXPECT_EQ(&PlayerPrefs::Store(), &memory);

    PlayerPrefs::SetInt("CurrentLevel", 3);
    PlayerPrefs::SetString("UserSettings_Language", "Spanish");
    EXPECT_EQ(memory.GetInt("CurrentLevel", 0), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 0), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Missing", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("UserSettings_Language"), "Spanish");
    EXPECT_EQ(PlayerPrefs::GetString("Missing"), "");
    EXPECT_TRUE(PlayerPrefs::HasKey("CurrentLevel"));
    EXPECT_FALSE(PlayerPrefs::HasKey("FirstFlag"));
    PlayerPrefs::Save();
    EXPECT_EQ(memory.FlushCount(), 1u);

    auto back = PlayerPrefs::SetStore(std::move(previous));
    // The returned pointer now owns the test's store, which keeps `memory` alive for this
    // comparison.
    EXPECT_EQ(back.get(), &memory);
}

TEST(PlayerPrefsTest, InstallingNothingInstallsAFreshMemoryStore) {
    // Null does not leave PlayerPrefs without a store: an empty memory store takes its place, so
    // calls keep working.
    auto previous = PlayerPrefs::SetStore(nullptr);
    EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(&PlayerPrefs::Store()), nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("CurrentLevel"));
    PlayerPrefs::SetStore(std::move(previous));
}

TEST(PlayerPrefsTest, RefusalsReachTheCaller) {
    engine::ScopedMemoryPlayerPrefs prefs;
    prefs.Store().SetRefuseWrites(true);
    EXPECT_THROW(PlayerPrefs::SetInt("CurrentLevel", 1), engine::PreferenceStoreException);
    prefs.Store().SetRefuseWrites(false);
    prefs.Store().SetRefuseSaves(true);
    // Only saves are refused now, so the write succeeds and the failure appears at Save; the value
    // stays readable afterwards.
    PlayerPrefs::SetInt("CurrentLevel", 1);
    EXPECT_THROW(PlayerPrefs::Save(), engine::PreferenceStoreException);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 0), 1);
}

TEST(PlayerPrefsTest, AScopedMemoryStorePutsThePreviousStoreBack) {
    engine::PreferenceStore* before = &PlayerPrefs::Store();
    {
        engine::ScopedMemoryPlayerPrefs prefs({{"CurrentLevel", 6}});
        EXPECT_EQ(&PlayerPrefs::Store(), &prefs.Store());
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 0), 6);
    }
    // Compares addresses, so the very same store must return, not an equal one.
    EXPECT_EQ(&PlayerPrefs::Store(), before);
}

// Save points that must not stop the game (the boot's first-launch marker, a completed
// level) save this way; the reason is kept for the save notice until a save works.
TEST(PlayerPrefsTest, TrySaveReportsAFailureAndKeepsItsReasonUntilASaveWorks) {
    engine::ScopedMemoryPlayerPrefs prefs;
    EXPECT_TRUE(PlayerPrefs::LastSaveFailure().empty());
    prefs.Store().SetRefuseSaves(true);
    PlayerPrefs::SetInt("CurrentLevel", 4);
    EXPECT_FALSE(PlayerPrefs::TrySave());
    // The store's specific reason, not the general message its exception carries.
    EXPECT_EQ(PlayerPrefs::LastSaveFailure(), "memory store refuses saves");
    EXPECT_THROW(PlayerPrefs::Save(), engine::PreferenceStoreException);
    EXPECT_EQ(prefs.Store().PendingCount(), 1u) << "kept for the next save";

    prefs.Store().SetRefuseSaves(false);
    // No new write is needed: the pending value goes out, and success clears the reason.
    EXPECT_TRUE(PlayerPrefs::TrySave());
    EXPECT_TRUE(PlayerPrefs::LastSaveFailure().empty());
    EXPECT_EQ(prefs.Store().SavedValues().count("CurrentLevel"), 1u);
}

}  // namespace
