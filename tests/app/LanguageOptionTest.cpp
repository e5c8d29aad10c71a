// --language: the interface's language for one run, by its code.

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace app {
namespace {

TEST(LanguageOptionTest, EveryTablesCodeParsesAndAnythingElseIsRefusedListingThem) {
    struct Case {
        const char* code;
        engine::DeviceLanguage language;
    };
    const Case good[] = {
        {"ja", engine::DeviceLanguage::Japanese},
        {"zh-CN", engine::DeviceLanguage::ChineseSimplified},
        {"zh-TW", engine::DeviceLanguage::ChineseTraditional},
        {"pt-BR", engine::DeviceLanguage::Portuguese},
        {"ar", engine::DeviceLanguage::Arabic},
        {"hi", engine::DeviceLanguage::Hindi},
    };
    for (const Case& c : good) {
        const ParsedCommandLine parsed =
            ParseCommandLine({"--headless", "--frames", "1", "--language", c.code});
        // A fatal check, because the parsed options mean something only when the kind is Run; the
        // parser's own message is printed otherwise.
        ASSERT_EQ(parsed.kind, ParsedCommandLine::Kind::Run) << parsed.error;
        EXPECT_EQ(parsed.run.language, c.language) << c.code;
    }
    // Without the option the language stays an empty optional, so the caller can tell "not asked
    // for" from any chosen language.
    EXPECT_FALSE(ParseCommandLine({}).run.language.has_value());
    // A missing value, an underscore in lower case, a code in upper case and a language's name:
    // codes match exactly, with no case folding and no near misses.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--language"},
                                                 {"--language", "zh_cn"},
                                                 {"--language", "EN"},
                                                 {"--language", "Japanese"}}) {
        const ParsedCommandLine parsed = ParseCommandLine(args);
        EXPECT_EQ(parsed.kind, ParsedCommandLine::Kind::Error);
        // The message must list the accepted codes, starting in this order, so adding a code among
        // the first three means changing this text too.
        EXPECT_NE(parsed.error.find("ja, en, zh-CN"), std::string::npos) << parsed.error;
    }
    EXPECT_NE(HelpText().find("--language CODE"), std::string::npos);
}

}  // namespace
}  // namespace app
