/*
 * Checks how locale names and environment variables turn into a DeviceLanguage, and how languages
 * turn into names and back. The environment tests change variables of the whole process, so a
 * guard object saves them first and restores them when it goes out of scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/device/DeviceLanguage.h"

namespace engine {
namespace {

TEST(DeviceLanguageTest, LocaleNamesGiveTheirLanguage) {
    // The rows vary one part at a time. Charsets and modifiers are ignored, the region or script
    // matters for Chinese, "iw" is the older code for Hebrew, and "ID_id" shows that letter case
    // does not matter.
    const struct {
        const char* locale;
        DeviceLanguage language;
    } cases[] = {
        {"ja_JP.UTF-8", DeviceLanguage::Japanese},
        {"en_US", DeviceLanguage::English},
        {"de", DeviceLanguage::German},
        {"pt_BR.UTF-8", DeviceLanguage::Portuguese},
        {"zh_CN.GB18030", DeviceLanguage::ChineseSimplified},
        {"zh_SG", DeviceLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", DeviceLanguage::ChineseTraditional},
        {"zh_HK", DeviceLanguage::ChineseTraditional},
        {"zh-Hant", DeviceLanguage::ChineseTraditional},
        {"zh", DeviceLanguage::Chinese},
        {"ko_KR.EUC-KR", DeviceLanguage::Korean},
        {"nb_NO", DeviceLanguage::Norwegian},
        {"sr_RS.UTF-8@latin", DeviceLanguage::SerboCroatian},
        {"he_IL", DeviceLanguage::Hebrew},
        {"iw_IL", DeviceLanguage::Hebrew},
        {"hi_IN", DeviceLanguage::Hindi},
        {"ar_EG.UTF-8", DeviceLanguage::Arabic},
        {"ID_id", DeviceLanguage::Indonesian},
        {"C", DeviceLanguage::Unknown},
        {"POSIX", DeviceLanguage::Unknown},
        {"tlh_KX", DeviceLanguage::Unknown},
        {"", DeviceLanguage::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(LanguageFromLocale(c.locale), c.language);
    }
}

TEST(DeviceLanguageTest, NamesRoundTripExactlyAsSpelled) {
    // Walks the values 0 to 43 by number, so a name that is missing or shared by two languages
    // breaks the round trip. A language added past 43 needs this bound raised.
    for (int v = 0; v <= 43; ++v) {
        const auto language = static_cast<DeviceLanguage>(v);
        EXPECT_EQ(ParseDeviceLanguageName(DeviceLanguageName(language)), language);
    }
    EXPECT_EQ(DeviceLanguageName(DeviceLanguage::ChineseSimplified), "ChineseSimplified");
    // Fixes the number itself, so inserting a value earlier in the enum is noticed.
    EXPECT_EQ(static_cast<int>(DeviceLanguage::Hindi), 42);
    EXPECT_EQ(ParseDeviceLanguageName("japanese"), std::nullopt) << "case matters";
    // A number outside the enum gets a name too, instead of reading past a table.
    EXPECT_EQ(DeviceLanguageName(static_cast<DeviceLanguage>(99)), "Unknown");
}

// Sets the locale variables for a test and puts the old ones back.
class LocaleEnvironment {
  public:
    // Starts from a clean slate, so the language of the machine running the tests cannot leak in.
    LocaleEnvironment() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // Copies the text, because the pointer from getenv may not survive the unsetenv that
            // follows. nullopt marks a variable that was not set, which differs from one set to an
            // empty text.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    // Runs even when a test leaves early. Variables that did not exist before are removed again,
    // not left behind empty.
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                ::setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                ::unsetenv(kNames[i]);
        }
    }
    void Set(const char* name, const char* value) { ::setenv(name, value, 1); }

  private:
    // saved_ follows this order index by index, so the two must stay in step.
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST(DeviceLanguageTest, TheEnvironmentIsReadInGettextsOrder) {
    LocaleEnvironment env;
    EXPECT_EQ(LanguageFromEnvironment(), DeviceLanguage::Unknown);
    // Variables are added from weakest to strongest, and each new one must win over those already
    // set.
    env.Set("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(LanguageFromEnvironment(), DeviceLanguage::French);
    env.Set("LC_MESSAGES", "it_IT");
    EXPECT_EQ(LanguageFromEnvironment(), DeviceLanguage::Italian);
    // LC_ALL outranks LC_MESSAGES but is passed over here, so the search goes on to it_IT instead
    // of stopping at Unknown.
    env.Set("LC_ALL", "C.UTF-8");
    EXPECT_EQ(LanguageFromEnvironment(), DeviceLanguage::Italian) << "C names no language";
    env.Set("LC_ALL", "es_ES");
    EXPECT_EQ(LanguageFromEnvironment(), DeviceLanguage::Spanish);
    // LANGUAGE holds a list separated by colons and outranks even LC_ALL, which is still es_ES at
    // this point.
    env.Set("LANGUAGE", "ja:en_GB:en");
    EXPECT_EQ(LanguageFromEnvironment(), DeviceLanguage::Japanese) << "the first entry";
    env.Set("LANGUAGE", "");
    EXPECT_EQ(LanguageFromEnvironment(), DeviceLanguage::Spanish);
}

}  // namespace
}  // namespace engine
