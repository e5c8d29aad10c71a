/*
 * Checks the storing of typed values as JSON text in the player preferences, and the change flag
 * that decides whether Save flushes. SetData encodes and writes a value and raises the flag, even
 * when it fails; Save flushes while the flag is up and clears it once the flush succeeds. The flag
 * belongs to the process and not to a store, so the fixture clears it before giving each test a
 * fresh in-memory store. GetData answers unreadable content with the caller's default.
 */
#include "game/kit/PrefsSerializer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using VelmoraKit::Common::PrefsSerializer;

struct Progress {
    int level = 0;
    std::string name;
    std::vector<int> items;
    bool operator==(const Progress&) const = default;
};
// Generates the JSON conversions from the listed fields, using the member names as keys. A field
// added to the struct must be added here too, or it is neither written nor read.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Progress, level, name, items)

const Progress kDefault{-1, "default", {}};

class PrefsSerializerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The change flag lives for the process; start each test with it clear.
        {
            // A flag left up by an earlier test is flushed into this scratch store, which is gone
            // before the test's own store is made; the flush counts below therefore start at zero.
            engine::ScopedMemoryPlayerPrefs scratch;
            PrefsSerializer::Save();
        }
        prefs_.emplace();
    }
    engine::MemoryPreferenceStore& Store() { return prefs_->Store(); }

    // Optional so that its construction can wait until SetUp has cleared the flag.
    std::optional<engine::ScopedMemoryPlayerPrefs> prefs_;
};

TEST_F(PrefsSerializerTest, StartsWithNoChange) {
    EXPECT_FALSE(PrefsSerializer::HasChange());
    PrefsSerializer::Save();
    EXPECT_EQ(Store().FlushCount(), 0u);
}

TEST_F(PrefsSerializerTest, AValueReadsBackAsWritten) {
    Progress progress{12, "Velmora", {1, 2, 3}};
    EXPECT_TRUE(PrefsSerializer::SetData("Progress", progress));
    EXPECT_EQ(PrefsSerializer::GetData("Progress", kDefault), progress);
    EXPECT_TRUE(PrefsSerializer::SetData("Number", 42));
    EXPECT_EQ(PrefsSerializer::GetData("Number", 0), 42);
}

TEST_F(PrefsSerializerTest, ARecordIsStoredAsAJsonObjectWithOneMemberPerField) {
    PrefsSerializer::SetData("Progress", Progress{3, "a", {7}});
    auto json = nlohmann::json::parse(engine::PlayerPrefs::GetString("Progress"));
    ASSERT_TRUE(json.is_object());
    // Exactly three members, so nothing besides the fields, such as a type name or version, gets
    // into the stored text.
    EXPECT_EQ(json.size(), 3u);
    EXPECT_EQ(json.at("level"), 3);
    EXPECT_EQ(json.at("name"), "a");
    EXPECT_EQ(json.at("items"), nlohmann::json::array({7}));
}

TEST_F(PrefsSerializerTest, AKeyNeverWrittenReadsAsTheDefault) {
    EXPECT_EQ(PrefsSerializer::GetData("Missing", kDefault), kDefault);
}

TEST_F(PrefsSerializerTest, AnEmptyStringReadsAsTheDefault) {
    engine::PlayerPrefs::SetString("Progress", "");
    EXPECT_EQ(PrefsSerializer::GetData("Progress", kDefault), kDefault);
}

TEST_F(PrefsSerializerTest, TextThatIsNotJsonForTheTypeReadsAsTheDefault) {
    engine::LogCapture log;
    // Broken syntax, an array, a field of the wrong type, null and a bare number: each fails at a
    // different point of parsing or conversion, yet all must give the whole default and no
    // half-filled record.
    for (const char* text : {"{not json", "[1, 2]", "{\"level\": \"high\"}", "null", "12"}) {
        engine::PlayerPrefs::SetString("Progress", text);
        EXPECT_EQ(PrefsSerializer::GetData("Progress", kDefault), kDefault) << text;
    }
    engine::PlayerPrefs::SetInt("Progress", 5);  // an integer, not text
    EXPECT_EQ(PrefsSerializer::GetData("Progress", kDefault), kDefault);
    // Falling back is silent: unreadable data leaves no log entry.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PrefsSerializerTest, SaveFlushesOnceAfterAWriteAndNotAgain) {
    PrefsSerializer::SetData("Progress", Progress{});
    EXPECT_TRUE(PrefsSerializer::HasChange());
    EXPECT_EQ(Store().FlushCount(), 0u);  // SetData does not flush
    PrefsSerializer::Save();
    EXPECT_EQ(Store().FlushCount(), 1u);
    EXPECT_FALSE(PrefsSerializer::HasChange());
    PrefsSerializer::Save();
    EXPECT_EQ(Store().FlushCount(), 1u);
}

TEST_F(PrefsSerializerTest, WritesOutsideTheSerializerDoNotMakeItFlush) {
    engine::PlayerPrefs::SetInt("CurrentLevel", 2);
    PrefsSerializer::Save();
    // The flag follows SetData and not the store's content, so a direct PlayerPrefs write has to
    // be flushed by whoever made it.
    EXPECT_EQ(Store().FlushCount(), 0u);
}

TEST_F(PrefsSerializerTest, AFailedStoreReturnsFalseAndStillMakesTheNextSaveFlush) {
    Store().SetRefuseWrites(true);
    EXPECT_FALSE(PrefsSerializer::SetData("Progress", Progress{1, "x", {}}));
    Store().SetRefuseWrites(false);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Progress"));
    // The flag goes up although nothing was stored, so a change reported here does not prove that
    // a value was written.
    EXPECT_TRUE(PrefsSerializer::HasChange());
    PrefsSerializer::Save();
    EXPECT_EQ(Store().FlushCount(), 1u);
}

TEST_F(PrefsSerializerTest, AKeyTheStoreRefusesReturnsFalse) {
    EXPECT_FALSE(PrefsSerializer::SetData("", 1));
    EXPECT_TRUE(PrefsSerializer::HasChange());
}

TEST_F(PrefsSerializerTest, AFailedEncodingReturnsFalseKeepsTheOldValueAndStillFlushes) {
    PrefsSerializer::SetData("Progress", Progress{1, "old", {}});
    PrefsSerializer::Save();
    // Not UTF-8: the JSON writer refuses it.
    EXPECT_FALSE(PrefsSerializer::SetData("Progress", Progress{2, "\xFF\xFE", {}}));
    // The failed encoding must not touch the stored text, so the earlier record still reads back
    // complete.
    EXPECT_EQ(PrefsSerializer::GetData("Progress", kDefault).name, "old");
    PrefsSerializer::Save();
    // One flush belongs to the first Save, the other to the Save after the failed write.
    EXPECT_EQ(Store().FlushCount(), 2u);
}

TEST_F(PrefsSerializerTest, AFailedFlushPropagatesAndKeepsTheChangeForTheNextSave) {
    PrefsSerializer::SetData("Progress", Progress{});
    Store().SetRefuseSaves(true);
    try {
        PrefsSerializer::Save();
        // Records the failure without leaving the test, so the checks after the catch still run.
        ADD_FAILURE() << "the flush did not fail";
    } catch (const engine::PreferenceStoreException& error) {
        EXPECT_STREQ(error.what(), "Could not store preference value");
    }
    EXPECT_TRUE(PrefsSerializer::HasChange());
    Store().SetRefuseSaves(false);
    PrefsSerializer::Save();  // the lock was released by the failed one
    // The refused flush is not counted; the one counted is the retry, which also clears the flag.
    EXPECT_EQ(Store().FlushCount(), 1u);
    EXPECT_FALSE(PrefsSerializer::HasChange());
}

}  // namespace
