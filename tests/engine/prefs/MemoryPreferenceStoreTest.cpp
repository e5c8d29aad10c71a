/*
 * Checks the in-memory preference store, which keeps written values pending until Save moves them
 * to the saved set. Reads see pending values first, then saved ones, then the caller's default.
 * Switches on the store make it refuse writes or saves, and the tests check that a refusal throws
 * and loses nothing. PendingCount, SavedValues and the flush counters expose which side of a Save
 * a value is on.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

namespace {

using engine::MemoryPreferenceStore;
using engine::PreferenceStoreException;

// Runs the call and passes only if it throws PreferenceStoreException with the one message shared
// by refused writes, limits and saves. Another exception type is not caught here and fails the
// test through the framework.
template <class F>
void ExpectRefused(F&& call) {
    try {
        call();
        ADD_FAILURE() << "not refused";
    } catch (const PreferenceStoreException& error) {
        EXPECT_STREQ(error.what(), "Could not store preference value");
    }
}

TEST(MemoryPreferenceStoreTest, MissingKeysReadAsTheDefault) {
    MemoryPreferenceStore store;
    EXPECT_FALSE(store.HasKey("CurrentLevel"));
    EXPECT_EQ(store.GetInt("CurrentLevel", 0), 0);
    EXPECT_EQ(store.GetInt("General_GemCount_Power", 1), 1);
    EXPECT_EQ(store.GetString("UserSettings_Language"), "");
    EXPECT_EQ(store.GetString("UserSettings_Language", "English"), "English");
}

TEST(MemoryPreferenceStoreTest, WritesAreReadBackAtOnceAndSavedOnlyBySave) {
    MemoryPreferenceStore store;
    store.SetInt("CurrentLevel", 4);
    store.SetString("UserSettings_Language", "French");
    EXPECT_EQ(store.GetInt("CurrentLevel", 0), 4);
    EXPECT_EQ(store.GetString("UserSettings_Language"), "French");
    EXPECT_TRUE(store.HasKey("CurrentLevel"));
    EXPECT_EQ(store.PendingCount(), 2u);
    // Written values are readable already but not yet among the saved ones.
    EXPECT_TRUE(store.SavedValues().empty());
    store.Save();
    EXPECT_EQ(store.PendingCount(), 0u);
    EXPECT_EQ(store.SavedValues().size(), 2u);
    EXPECT_EQ(store.GetInt("CurrentLevel", 0), 4);
}

TEST(MemoryPreferenceStoreTest, AnIntegerAndAStringUnderOneKeyReplaceEachOther) {
    MemoryPreferenceStore store;
    store.SetInt("Key", 7);
    store.SetString("Key", "seven");
    EXPECT_TRUE(store.HasKey("Key"));
    // The key exists but now holds a string, so an integer read gives the default, as for a
    // missing key.
    EXPECT_EQ(store.GetInt("Key", -1), -1);
    EXPECT_EQ(store.GetString("Key"), "seven");
    store.Save();
    // The string is saved by now and the integer only pending; the pending entry hides the saved
    // one even for a read of the other type.
    store.SetInt("Key", 8);
    EXPECT_EQ(store.GetInt("Key", -1), 8);
    EXPECT_EQ(store.GetString("Key", "none"), "none");
}

TEST(MemoryPreferenceStoreTest, StartsWithGivenSavedValues) {
    MemoryPreferenceStore store({{"CurrentLevel", 12}, {"UserSettings_Language", "Korean"}});
    EXPECT_EQ(store.GetInt("CurrentLevel", 0), 12);
    EXPECT_EQ(store.GetString("UserSettings_Language"), "Korean");
    // Values given to the constructor count as saved, so there is nothing to flush.
    EXPECT_EQ(store.PendingCount(), 0u);
}

TEST(MemoryPreferenceStoreTest, CountsFlushes) {
    MemoryPreferenceStore store;
    EXPECT_EQ(store.FlushCount(), 0u);
    // A Save with nothing pending still counts as a flush.
    store.Save();
    store.SetInt("A", 1);
    store.Save();
    EXPECT_EQ(store.FlushCount(), 2u);
    EXPECT_EQ(store.FailedFlushCount(), 0u);
}

TEST(MemoryPreferenceStoreTest, ARefusedWriteThrowsAndChangesNothing) {
    MemoryPreferenceStore store;
    store.SetInt("A", 1);
    store.SetRefuseWrites(true);
    ExpectRefused([&] { store.SetInt("A", 2); });
    ExpectRefused([&] { store.SetString("B", "x"); });
    EXPECT_EQ(store.GetInt("A", 0), 1);
    EXPECT_FALSE(store.HasKey("B"));
    // The one pending entry is the first write of A; neither refused call added or altered
    // anything.
    EXPECT_EQ(store.PendingCount(), 1u);
    store.SetRefuseWrites(false);
    store.SetInt("A", 3);
    EXPECT_EQ(store.GetInt("A", 0), 3);
}

TEST(MemoryPreferenceStoreTest, TheLimitsRefuseBadKeysAndLongValues) {
    MemoryPreferenceStore store;
    ExpectRefused([&] { store.SetInt("", 1); });
    // The limits are inclusive: one byte more is refused here, and exactly the maximum is accepted
    // below.
    ExpectRefused([&] { store.SetInt(std::string(engine::kMaxPreferenceKeyBytes + 1, 'k'), 1); });
    ExpectRefused(
        [&] { store.SetString("V", std::string(engine::kMaxPreferenceValueBytes + 1, 'v')); });
    EXPECT_EQ(store.PendingCount(), 0u);
    store.SetInt(std::string(engine::kMaxPreferenceKeyBytes, 'k'), 1);
    store.SetString("V", std::string(engine::kMaxPreferenceValueBytes, 'v'));
    EXPECT_EQ(store.PendingCount(), 2u);
}

TEST(MemoryPreferenceStoreTest, ARefusedSaveThrowsAndKeepsEveryPendingValue) {
    MemoryPreferenceStore store;
    store.SetInt("A", 1);
    store.Save();
    store.SetInt("A", 2);
    store.SetString("B", "b");
    store.SetRefuseSaves(true);
    ExpectRefused([&] { store.Save(); });
    EXPECT_EQ(store.FailedFlushCount(), 1u);
    // The successful save from before; failures have their own counter.
    EXPECT_EQ(store.FlushCount(), 1u);
    EXPECT_EQ(store.PendingCount(), 2u);
    EXPECT_EQ(store.GetInt("A", 0), 2);
    // The saved set still has the old 1 while reads give the pending 2, so a failed save leaves no
    // half-written state.
    EXPECT_EQ(std::get<std::int32_t>(store.SavedValues().at("A")), 1);
    store.SetRefuseSaves(false);
    // The retry needs no new writes, since both values stayed pending.
    store.Save();
    EXPECT_EQ(store.PendingCount(), 0u);
    EXPECT_EQ(std::get<std::int32_t>(store.SavedValues().at("A")), 2);
    EXPECT_EQ(std::get<std::string>(store.SavedValues().at("B")), "b");
}

}  // namespace
