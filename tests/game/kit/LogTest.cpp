/*
 * Checks two loggers that both end in the engine's log, which LogCapture records. The kit's Log
 * filters by one shared level, while the game's ::Log::Debug takes a type and a flag with each
 * call and pays no heed to that level. Because the kit level is shared, a test that changes it has
 * to put it back.
 */
#include "game/kit/Log.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Log.h"
#include "game/kit/GameLog.h"

namespace {

using engine::LogCapture;
using engine::LogType;
using KitLog = VelmoraKit::Common::Log;
using VelmoraKit::Common::LogLevel;

// The level is static and outlives a test, so it is saved and restored around each one; without
// that, a test leaving Suppress behind would silence the next.
class KitLogTest : public ::testing::Test {
  protected:
    void SetUp() override { saved_ = KitLog::LogLevel(); }
    void TearDown() override { KitLog::SetLogLevel(saved_); }
    LogLevel saved_{};
};

// The numbers matter as well as the names: a message prints when the level is at or above its own
// number, so reordering the values would change what is filtered.
TEST_F(KitLogTest, TheLevelStartsAsDebugInOneByte) {
    EXPECT_EQ(KitLog::LogLevel(), LogLevel::Debug);
    static_assert(sizeof(LogLevel) == 1);
    EXPECT_EQ(static_cast<int>(LogLevel::Suppress), 0);
    EXPECT_EQ(static_cast<int>(LogLevel::Error), 1);
    EXPECT_EQ(static_cast<int>(LogLevel::Warn), 2);
    EXPECT_EQ(static_cast<int>(LogLevel::Info), 3);
    EXPECT_EQ(static_cast<int>(LogLevel::Debug), 4);
    EXPECT_EQ(static_cast<int>(LogLevel::Verbose), 5);
}

TEST_F(KitLogTest, EachMethodPrintsFromItsLevelUp) {
    struct Method {
        const char* text;
        void (*call)(std::string_view);
        int level;
        LogType type;
    };
    const Method methods[] = {
        {"verbose text", [](std::string_view m) { KitLog::Verbose(m); }, 5, LogType::Message},
        {"debug text", [](std::string_view m) { KitLog::Debug(m); }, 4, LogType::Message},
        {"info text", [](std::string_view m) { KitLog::Info(m); }, 3, LogType::Message},
        {"warn text", [](std::string_view m) { KitLog::Warn(m); }, 2, LogType::Warning},
        {"error text", [](std::string_view m) { KitLog::Error(m); }, 1, LogType::Error},
    };
    for (int level = 0; level <= 5; ++level) {
        KitLog::SetLogLevel(static_cast<LogLevel>(level));
        for (const auto& method : methods) {
            // A fresh capture for each call keeps the count to that call. At level 2, for
            // instance, Warn (2) and Error (1) give one entry each and Info (3) none.
            LogCapture log;
            method.call(method.text);
            auto entries = log.Entries();
            if (level >= method.level) {
                ASSERT_EQ(entries.size(), 1u) << method.text << " at level " << level;
                EXPECT_EQ(entries[0].type, method.type) << method.text;
                EXPECT_EQ(entries[0].text, method.text);  // no prefix, stamp or tag
            } else {
                EXPECT_TRUE(entries.empty()) << method.text << " at level " << level;
            }
        }
    }
}

TEST_F(KitLogTest, SuppressSilencesEvenErrors) {
    KitLog::SetLogLevel(LogLevel::Suppress);
    LogCapture log;
    KitLog::Error("boom");
    KitLog::Warn("careful");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(KitLogTest, TheDefaultLevelPrintsAllButVerbose) {
    KitLog::SetLogLevel(LogLevel::Debug);
    LogCapture log;
    KitLog::Verbose("v");
    KitLog::Debug("d");
    KitLog::Info("i");
    KitLog::Warn("w");
    KitLog::Error("e");
    ASSERT_EQ(log.Entries().size(), 4u);
    EXPECT_FALSE(log.Contains("v"));
}

struct Cell {
    int x, y;
};
// Lets the logger turn a Cell into text. It is found through Cell's own namespace, so it has to
// stay beside the type.
std::ostream& operator<<(std::ostream& out, const Cell& cell) {
    return out << "(" << cell.x << ", " << cell.y << ")";
}

TEST_F(KitLogTest, AnyPrintableValueIsPrintedAsItsText) {
    // No level is set here: the test counts on the starting Debug level, which drops the Verbose
    // call and leaves two entries.
    LogCapture log;
    KitLog::Debug(42);
    KitLog::Error(Cell{1, -2});
    KitLog::Verbose(Cell{3, 4});  // filtered at Debug
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].text, "42");
    EXPECT_EQ(log.Entries()[1].text, "(1, -2)");
    EXPECT_EQ(log.Entries()[1].type, LogType::Error);
}

TEST(GameLogTest, WritesNothingWhenTheFlagIsOff) {
    LogCapture log;
    for (int type : {0, 1, 2, 7})
        ::Log::Debug("hidden", static_cast<::Log::LogType>(type), false);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(GameLogTest, WritesByTypeWhenTheFlagIsOn) {
    EXPECT_EQ(static_cast<int>(::Log::LogType::Message), 0);
    EXPECT_EQ(static_cast<int>(::Log::LogType::Warning), 1);
    EXPECT_EQ(static_cast<int>(::Log::LogType::Error), 2);
    // The two LogType names differ: type is the game's own enum and printedAs the engine's. The
    // value 7 has no enumerator and is printed as a plain message.
    struct Case {
        ::Log::LogType type;
        LogType printedAs;
    };
    for (Case c : {Case{::Log::LogType::Message, LogType::Message},
                   Case{::Log::LogType::Warning, LogType::Warning},
                   Case{::Log::LogType::Error, LogType::Error},
                   Case{static_cast<::Log::LogType>(7), LogType::Message}}) {
        LogCapture log;
        ::Log::Debug("ロード失敗:", c.type, true);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].type, c.printedAs);
        EXPECT_EQ(log.Entries()[0].text, "ロード失敗:");
    }
}

TEST(GameLogTest, IgnoresTheKitLevel) {
    KitLog::SetLogLevel(LogLevel::Suppress);
    LogCapture log;
    ::Log::Debug("shown", ::Log::LogType::Message, true);
    // This test has no fixture to restore the level, so it sets Debug, the starting level, back
    // itself.
    KitLog::SetLogLevel(LogLevel::Debug);
    EXPECT_EQ(log.Entries().size(), 1u);
}

}  // namespace
