// The text table: which column and font a language gets, the stored choice, lookups,
// the screens' one call, the shipped table against the keys the game uses, and faults
// in the table file.

#include <gmock/gmock.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/FontCatalog.h"
#include "engine/render/TextRenderer.h"
#include "engine/resources/AssetError.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiText.h"
#include "game/localisation/LanguageAsset.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/localisation/LocalizationKeys.h"
#include "game/localisation/UserLanguageService.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::Localization::testing {
namespace {

using engine::DeviceLanguage;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

// One text in every language: its code, so a test sees which column it got.
LocalizationEntry Entry(std::string key, std::string tag = "") {
    // The code goes into every column that Languages() lists, the Japanese one included, so a
    // lookup that returns "ko" proves the Korean column was read. Here the key and the Japanese
    // text differ, unlike in the shipped table, so a text can't be mistaken for its key.
    LocalizationEntry entry;
    entry.keyJa = std::move(key);
    for (const LanguageRow& row : Languages())
        entry.loc.Text(row.column) = std::string(row.code) + tag;
    return entry;
}

// The table comes back uninitialised: a test must call InitLanguage or Startup before a lookup can
// succeed. Each font name differs, so the current font also tells which language group was picked.
// The 空 row has an empty French column, for the case where a key exists but its translation is
// blank.
LocalizationDatabase SmallDatabase() {
    LocalizationDatabase db;
    db.tmp_ja = "NotoSansCJKjp";
    db.tmp_en_es_de_fr_ptBR_ru_it_id = "NotoSans";
    db.tmp_zh_CN = "NotoSansCJKsc";
    db.tmp_zh_TW = "NotoSansCJKtc";
    db.tmp_ko = "NotoSansCJKkr";
    db.tmp_ar = "NotoSansArabic";
    db.tmp_hi = "NotoSansDevanagari";
    db.list.push_back(Entry("はい"));
    db.list.push_back(Entry("はい", " (second)"));  // the same key again: never used
    LocalizationEntry empty = Entry("空");
    empty.loc.fr.clear();
    db.list.push_back(empty);
    return db;
}

// A device of a given language and an empty preference store.
class LanguageTest : public ::testing::Test {
  protected:
    // The raw pointer is taken before the move, because Install takes over the owning one. Tests
    // change the device's language through it while the device is installed.
    void SetUp() override {
        auto device = std::make_unique<engine::HeadlessDeviceQueries>();
        device_ = device.get();
        previous_ = engine::Device::Install(std::move(device));
    }
    // Puts back the device that was there before, so a language set here does not reach other
    // tests. The headless device is given up at this point and device_ must not be used
    // afterwards.
    void TearDown() override { engine::Device::Install(std::move(previous_)); }

    engine::HeadlessDeviceQueries* device_ = nullptr;
    std::unique_ptr<engine::DeviceQueries> previous_;
    engine::ScopedMemoryPlayerPrefs prefs_;
};

TEST_F(LanguageTest, TheDeviceAndTheStoredChoicePickTheColumnAndTheFont) {
    struct Case {
        const char* what;
        DeviceLanguage device;
        const char* stored;  // null: nothing stored
        const char* text;
        const char* font;
    };
    // The rows trace one order of choice. A stored text counts if it is an exact language name or
    // wholly a decimal: "41" selects zh-TW, while "korean" and "22x" are rejected and the device's
    // language is used. A language that was accepted but has no column gives English, so "99" on a
    // Japanese device ends at "en" and not at "ja".
    const Case cases[] = {
        {"a French device", DeviceLanguage::French, nullptr, "fr", "NotoSans"},
        {"plain Chinese is neither kind", DeviceLanguage::Chinese, nullptr, "en", "NotoSans"},
        {"a language without a column", DeviceLanguage::Thai, nullptr, "en", "NotoSans"},
        {"a stored choice wins", DeviceLanguage::Japanese, "Korean", "ko", "NotoSansCJKkr"},
        {"names are case-sensitive", DeviceLanguage::Japanese, "korean", "ja", "NotoSansCJKjp"},
        {"a decimal is the value itself", DeviceLanguage::English, "41", "zh-TW", "NotoSansCJKtc"},
        {"a value outside the list", DeviceLanguage::Japanese, "99", "en", "NotoSans"},
        {"Unknown is a name", DeviceLanguage::Japanese, "Unknown", "en", "NotoSans"},
        {"a decimal with junk", DeviceLanguage::Hindi, "22x", "hi", "NotoSansDevanagari"},
        {"an empty text", DeviceLanguage::Arabic, "", "ar", "NotoSansArabic"},
        {"simplified Chinese", DeviceLanguage::German, "ChineseSimplified", "zh-CN",
         "NotoSansCJKsc"},
        {"Brazilian Portuguese", DeviceLanguage::Portuguese, nullptr, "pt-BR", "NotoSans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case, so a choice stored by one row can't decide the next. The rows
        // with a null choice depend on it.
        engine::ScopedMemoryPlayerPrefs prefs;
        // Null and empty are different cases: null writes nothing, while "" is stored and must
        // still fall back to the device's language.
        if (c.stored)
            engine::PlayerPrefs::SetString(UserLanguageService::kLanguageKey, c.stored);
        device_->language = c.device;
        // The table has to be installed before Startup, which is static and works on the installed
        // one. The stored choice and the device's language are set before it too, since that is
        // when they are read.
        ScopedLocalizationDatabase scoped(SmallDatabase());
        LocalizationDatabase::Startup();
        EXPECT_EQ(scoped.Database().GetText("はい"), c.text);
        EXPECT_EQ(scoped.Database().GetCurrentFont(), c.font);
    }
}

TEST_F(LanguageTest, TheFirstEntryOfAKeyWinsAndASecondInitKeepsEarlierKeys) {
    LocalizationDatabase db = SmallDatabase();
    db.InitLanguage(DeviceLanguage::German);
    EXPECT_EQ(db.GetText("はい"), "de");
    EXPECT_EQ(db.GetText("空"), "de");
    // A row added to the list is not yet in the map that lookups use; the second InitLanguage puts
    // it there. That call also replaces the font, so afterwards the German text of はい stands
    // beside the Korean font. Changing language on a live table therefore gives a mixture, not a
    // full switch.
    db.list.push_back(Entry("新しい"));
    db.InitLanguage(DeviceLanguage::Korean);
    EXPECT_EQ(db.GetText("はい"), "de") << "a key already in the map keeps its text";
    EXPECT_EQ(db.GetText("新しい"), "ko") << "only keys new to the map take the new language";
    EXPECT_EQ(db.GetCurrentFont(), "NotoSansCJKkr");

    // A fresh table is needed here, as db already holds 空 in German and would keep it. The lookup
    // returns the blank text and does not throw: an error means the key is absent, not that its
    // translation is empty.
    LocalizationDatabase french = SmallDatabase();
    french.InitLanguage(DeviceLanguage::French);
    EXPECT_EQ(french.GetText("空"), "") << "an empty translation is an empty text";
}

TEST_F(LanguageTest, AKeyTheTableLacksIsALookupErrorNamingIt) {
    LocalizationDatabase db = SmallDatabase();
    db.InitLanguage(DeviceLanguage::English);
    // Caught by hand because the test looks inside the error: Key() gives the bare key, while the
    // message quotes it and names the table's file. If GetText returns normally, FAIL ends the
    // test.
    try {
        db.GetText("ない");
        FAIL() << "no error";
    } catch (const LocalizationKeyError& error) {
        EXPECT_EQ(error.Key(), "ない");
        EXPECT_THAT(error.what(), HasSubstr("\"ない\""));
        EXPECT_THAT(error.what(), HasSubstr("LocalizationDB.json"));
    }
    // Before any InitLanguage every key is missing.
    EXPECT_THROW(SmallDatabase().GetText("はい"), LocalizationKeyError);
}

TEST_F(LanguageTest, GetAllValuesGivesTheFourteenInColumnOrderEmptyOnesIncluded) {
    LocalizationData data = Entry("x").loc;
    // A blank column must keep its place, or those after it would shift. Counting from zero, ko
    // stays at 9 and ar at 12.
    data.ko.clear();
    const auto values = data.GetAllValues();
    std::vector<std::string> codes;
    for (const auto& [code, text] : values)
        codes.push_back(code);
    EXPECT_THAT(codes, ElementsAre("ja", "en", "zh-CN", "zh-TW", "es", "de", "fr", "pt-BR", "ru",
                                   "ko", "it", "id", "ar", "hi"));
    EXPECT_THAT(values[9], Pair("ko", ""));
    EXPECT_THAT(values[12], Pair("ar", "ar"));
}

TEST_F(LanguageTest, SavingTheChoiceStoresItsNameAndFlushesAtOnceAndTakesEffectNextStart) {
    device_->language = DeviceLanguage::Japanese;
    EXPECT_EQ(UserLanguageService::LoadLanguageString(), "Japanese");
    // Counted after the load, so the difference of one belongs to SaveLanguage alone.
    const std::size_t flushes = prefs_.Store().FlushCount();
    UserLanguageService::SaveLanguage("Italian");
    EXPECT_EQ(prefs_.Store().FlushCount(), flushes + 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString(UserLanguageService::kLanguageKey), "Italian");
    EXPECT_EQ(UserLanguageService::LoadLanguageEnum(), DeviceLanguage::Italian);

    // The running table is not rebuilt: the old language stays until the next start.
    ScopedLocalizationDatabase scoped(SmallDatabase());
    scoped.Database().InitLanguage(DeviceLanguage::Japanese);
    UserLanguageService::SaveLanguage("French");
    EXPECT_EQ(scoped.Database().GetText("はい"), "ja");

    // A store that refuses the flush says so to the caller.
    prefs_.Store().SetRefuseSaves(true);
    EXPECT_THROW(UserLanguageService::SaveLanguage("German"), engine::PreferenceStoreException);
}

TEST_F(LanguageTest, NumbersUseEnglishWhateverTheDeviceOrTheChoice) {
    // The device and the stored choice both say Japanese, so English can have come from neither of
    // them.
    device_->language = DeviceLanguage::Japanese;
    UserLanguageService::SaveLanguage("Japanese");
    EXPECT_EQ(LanguageAsset::Instance().CurrentSelectLanguage(), DeviceLanguage::English);
}

TEST_F(LanguageTest, TheForcedLanguageOfARunIsUsedAndNotStored) {
    engine::PlayerPrefs::SetString(UserLanguageService::kLanguageKey, "German");
    ScopedLocalizationDatabase scoped(SmallDatabase());
    // The argument goes ahead of the stored German, which is read back afterwards to show that a
    // forced run leaves the player's choice as it was.
    LocalizationDatabase::Startup(DeviceLanguage::Arabic);
    EXPECT_EQ(scoped.Database().GetText("はい"), "ar");
    EXPECT_EQ(engine::PlayerPrefs::GetString(UserLanguageService::kLanguageKey), "German");
}

TEST_F(LanguageTest, ALanguageWhoseFontIsNotInstalledShowsEnglishWithOneWarning) {
    engine::LogCapture log;
    LocalizationDatabase db = SmallDatabase();
    db.tmp_en_es_de_fr_ptBR_ru_it_id = "NotoSans";
    // Only the Japanese font is made unknown. The fallback has to move the text and the font
    // together: changing the font alone would draw Japanese text with a font chosen for other
    // languages.
    db.tmp_ja = "NoSuchFontAnywhere";
    ScopedLocalizationDatabase scoped(std::move(db));
    LocalizationDatabase::Startup(DeviceLanguage::Japanese);
    EXPECT_EQ(scoped.Database().GetText("はい"), "en");
    EXPECT_EQ(scoped.Database().GetCurrentFont(), "NotoSans");
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "NoSuchFontAnywhere"));
}

class ScreenTextTest : public engine::testing::SceneFixture {
  protected:
    // Keeps the stored language in memory and empty, so a table that starts itself during a test
    // finds no choice and follows the device.
    engine::ScopedMemoryPlayerPrefs prefs_;
};

TEST_F(ScreenTextTest, TheOneCallSetsTheFontThenTheTextOfALabelOrAWorldText) {
    LocalizationDatabase db = SmallDatabase();
    // The row's texts are the code followed by " {0}", so Russian holds "ru {0}" and the value
    // "12" makes it "ru 12". The key contains {0} as well, but it is looked up as written, before
    // any filling.
    db.list.push_back(Entry("レベル {0}", " {0}"));
    ScopedLocalizationDatabase scoped(std::move(db));
    scoped.Database().InitLanguage(DeviceLanguage::Russian);

    auto& label = engine::GameObject::Create("Label").AddComponent<engine::UiText>();
    // A half-transparent colour is set first, so that a call which replaced the whole style, and
    // not just its font, would show up as a changed alpha.
    label.SetColor({1, 0, 0, 0.5f});
    SetLanguageText("はい", label);
    EXPECT_EQ(label.Text(), "ru");
    EXPECT_EQ(label.Style().font, "NotoSans");
    EXPECT_EQ(label.GetColor().a, 0.5f) << "only the font changes in the style";
    SetLanguageText("レベル {0}", label, {"12"});
    EXPECT_EQ(label.Text(), "ru 12");

    auto& world = engine::GameObject::Create("World").AddComponent<engine::TextRenderer>();
    SetLanguageText("はい", world);
    EXPECT_EQ(world.Text(), "ru");
    EXPECT_EQ(world.Style().font, "NotoSans");
}

TEST_F(ScreenTextTest, AMissingKeyShowsTheKeyAndLogsOnceInsteadOfEndingTheScreen) {
    ScopedLocalizationDatabase scoped(SmallDatabase());
    scoped.Database().InitLanguage(DeviceLanguage::English);
    engine::LogCapture log;
    auto& label = engine::GameObject::Create("Label").AddComponent<engine::UiText>();
    // The key itself stands in for the missing text and its places are still filled, so {0}
    // becomes 3. The same call is made twice because a screen may repeat it often, and the error
    // must be logged a single time.
    SetLanguageText("存在しないキー {0}", label, {"3"});
    SetLanguageText("存在しないキー {0}", label, {"3"});
    EXPECT_EQ(label.Text(), "存在しないキー 3");
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "存在しないキー"));
}

TEST_F(ScreenTextTest, AScreenBuiltBeforeTheStartUpStartsTheTableItself) {
    ScopedLocalizationDatabase scoped(SmallDatabase());
    engine::LogCapture log;  // the small table lacks the game's keys, and says so
    // Guards the premise: if the table were already started, the lookup below would pass without
    // showing that SetLanguageText starts it.
    ASSERT_FALSE(scoped.Database().IsInitialised());
    auto& label = engine::GameObject::Create("Label").AddComponent<engine::UiText>();
    SetLanguageText("はい", label);
    EXPECT_EQ(label.Text(), "en");  // the headless device speaks English
}

TEST(FillPlaceholdersTest, NumberedPlacesTakeTheirValuesAndOthersStay) {
    EXPECT_EQ(FillPlaceholders("Level {0}", {"7"}), "Level 7");
    EXPECT_EQ(FillPlaceholders("{1} of {0}", {"a", "b"}), "b of a");
    // With one value, {2} is past the end, {x} is not a number and the last brace is never closed.
    // All three stay as they are, so a faulty text shows its fault and causes no failure.
    EXPECT_EQ(FillPlaceholders("{0} {2} {x} {", {"a"}), "a {2} {x} {");
    EXPECT_EQ(FillPlaceholders("no places", {"a"}), "no places");
}

// --- the shipped table ---

const LocalizationDatabase& Shipped() {
    return engine::Resources::Load<LocalizationDatabase>(LocalizationDatabase::kAssetName);
}

TEST(ShippedTableTest, EveryKeyTheGameUsesHasATextInEveryLanguage) {
    const LocalizationDatabase& db = Shipped();
    for (std::string_view key : Keys::kAll) {
        SCOPED_TRACE(std::string(key));
        // Takes the first row with the key, the same one a lookup would use.
        const auto entry = std::find_if(db.list.begin(), db.list.end(),
                                        [&](const LocalizationEntry& e) { return e.keyJa == key; });
        // This must be an ASSERT: entry is dereferenced below, and the end iterator must not be.
        // It also ends the test, so keys after the first missing one go unchecked in that run.
        ASSERT_NE(entry, db.list.end()) << "the table lacks the key";
        for (const auto& [code, text] : entry->loc.GetAllValues())
            EXPECT_FALSE(text.empty()) << code;
        EXPECT_EQ(entry->loc.ja, key) << "the Japanese column is the source text";
        // A place the code fills is in every translation.
        if (key.find("{0}") != std::string_view::npos) {
            for (const auto& [code, text] : entry->loc.GetAllValues())
                EXPECT_THAT(text, HasSubstr("{0}")) << code;
        }
    }
    // Looks at all rows, also those whose key is not in kAll. Since the first row of a key wins,
    // an edit to a second one would have no effect on screen.
    std::set<std::string> keys;
    for (const LocalizationEntry& e : db.list) {
        EXPECT_TRUE(keys.insert(e.keyJa).second)
            << "a second row for " << e.keyJa << " is never used";
    }
}

TEST(ShippedTableTest, EveryLanguagesFontIsAnInstalledFont) {
    const LocalizationDatabase& db = Shipped();
    for (const LanguageRow& row : Languages()) {
        SCOPED_TRACE(std::string(row.code));
        const std::string& font = db.FontOf(row.font);
        // An empty file name means the font was not found. The regular and the bold face are
        // looked up separately, as one can be installed without the other.
        EXPECT_FALSE(engine::LocateFont(font, false).file.empty()) << font;
        EXPECT_FALSE(engine::LocateFont(font, true).file.empty()) << font << " bold";
    }
}

// A file that can't be opened gives an empty text and no error, so callers notice it through their
// own checks: ReadEdited fails to find its text, and the key scan counts no names.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The table check above covers every key only if every key is a name in kAll and no
// call passes a literal: these scans keep it so.
TEST(ShippedTableTest, KeysAreNamedOnceAndNoCallPassesALiteral) {
    const std::filesystem::path source = DEEPDROP_SOURCE_DIR;
    const std::string keys = ReadFile(source / "game/localisation/LocalizationKeys.h");
    const std::regex constant(R"(inline constexpr std::string_view (k\w+) =)");
    std::size_t named = 0;
    for (auto it = std::sregex_iterator(keys.begin(), keys.end(), constant);
         it != std::sregex_iterator(); ++it, ++named) {
        const std::string name = (*it)[1];
        // The search starts at the list, because every name also occurs earlier at its own
        // declaration. If the list is not found, the search starts at npos, finds nothing and the
        // check fails.
        const auto all = keys.find("kAll{");
        EXPECT_NE(keys.find(name, all), std::string::npos) << name << " is not in kAll";
    }
    // The loop catches a constant left out of the list; equal counts also catch a list entry
    // without a matching constant, or one listed twice.
    EXPECT_EQ(named, Keys::kAll.size());

    // Matches a call whose first argument opens with a quote, with or without u8 and leading
    // spaces: GetText("x") is caught, GetText(Keys::kRetry) is not.
    const std::regex literalCall(R"((SetLanguageText|GetText|HasText)\(\s*(u8)?")");
    // The tests are not scanned, since they pass literal keys on purpose.
    for (const char* folder : {"game", "app"}) {
        for (const auto& file : std::filesystem::recursive_directory_iterator(source / folder)) {
            const auto extension = file.path().extension();
            if (extension != ".cpp" && extension != ".h")
                continue;
            const std::string text = ReadFile(file.path());
            EXPECT_FALSE(std::regex_search(text, literalCall))
                << file.path() << " passes a literal key: name it in LocalizationKeys.h";
        }
    }
}

// --- faults in the table file ---

class TableFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test runs that go on at the same time from writing to, or deleting,
        // each other's folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("deepdrop-localization-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The shipped file with `from` replaced by `to`, read as the table.
    void ReadEdited(const std::string& from, const std::string& to) {
        std::string text =
            ReadFile(engine::Resources::SettingsFile(LocalizationDatabase::kAssetName));
        const auto at = text.find(from);
        // Stops here if the shipped file no longer contains the text to edit. Otherwise an
        // unchanged file would be read and the failure would look like a missing check in the
        // reader.
        ASSERT_NE(at, std::string::npos) << from;
        // Replaces the first occurrence only, which is why an edit of a column name is reported
        // for list[0].
        text.replace(at, from.size(), to);
        const auto file = folder_ / "LocalizationDB.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read back.
        std::ofstream(file) << text;
        engine::ReadAssetFile<LocalizationDatabase>(file);
    }

    std::filesystem::path folder_;
};

TEST_F(TableFileTest, AMisspeltMissingOrEmptyColumnIsAnErrorNamingTheRowAndTheField) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    // Messages start with the path of the fault, with rows counted from zero: list[2] is the third
    // row. A misspelt column is reported under the name found in the file, so it can be searched
    // for there.
    const Case cases[] = {
        {"\"pt-BR\":", "\"pt_BR\":", "list[0].pt_BR: not a column of the table"},
        {"\"keyJa\": \"タップしてスタート\", ", "", "list[0].keyJa: missing field"},
        {"\"keyJa\": \"次へ\"", "\"keyJa\": \"\"", "list[2].keyJa: the key"},
        {"\"tmp_ar\": \"NotoSansArabic\",", "", "tmp_ar: missing field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        try {
            ReadEdited(c.from, c.to);
            ADD_FAILURE() << "no error";
        } catch (const engine::AssetError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
            EXPECT_THAT(error.what(), HasSubstr("LocalizationDB.json"));
        }
    }
}

TEST_F(TableFileTest, AMissingTableIsLoggedAndEveryLookupFails) {
    // The new root is an empty folder. Clearing the cache and uninstalling the current table are
    // both needed, or Instance() could answer with a table loaded earlier.
    engine::SetAssetRoot(folder_);
    engine::Resources::ClearCache();
    auto previous = LocalizationDatabase::Install(nullptr);
    engine::LogCapture log;
    LocalizationDatabase& db = LocalizationDatabase::Instance();
    db.InitLanguage(DeviceLanguage::English);
    EXPECT_THROW(db.GetText(Keys::kRetry), LocalizationKeyError);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "LocalizationDB.json"));
    // Undone in full, since the root, the cache and the installed table outlive this test. The
    // checks above are EXPECTs, which carry on after a failure, so these lines are still reached.
    LocalizationDatabase::Install(std::move(previous));
    engine::SetAssetRoot(std::nullopt);
    engine::Resources::ClearCache();
}

}  // namespace
}  // namespace Scripts::Localization::testing
