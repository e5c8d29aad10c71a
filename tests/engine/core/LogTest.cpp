/*
 * Nests a LogCapture inside a custom sink to show that the capture takes lines away from that sink
 * and gives it back at the end of its scope.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(LogTest, CaptureSeesLinesExactlyAsWrittenAndRestoresTheSink) {
    std::vector<std::string> outer;
    auto previous = Log::SetSink([&](LogType, std::string_view text) { outer.emplace_back(text); });
    {
        LogCapture capture;
        Log::Message("ロード失敗:");
        Log::Warning("low memory");
        Log::Error("boom");
        ASSERT_EQ(capture.Entries().size(), 3u);
        EXPECT_EQ(capture.Entries()[0].text, "ロード失敗:") << "no prefix, no level tag";
        EXPECT_EQ(capture.Entries()[1].type, LogType::Warning);
        EXPECT_TRUE(capture.Contains(LogType::Error, "boom"));
        EXPECT_FALSE(capture.Contains(LogType::Message, "boom"));
        EXPECT_EQ(capture.Count(LogType::Error), 1u);
    }
    Log::Message("after");
    // The sink's lambda holds outer by reference, so it must be replaced before outer dies at the
    // end of the test.
    Log::SetSink(std::move(previous));
    EXPECT_EQ(outer, (std::vector<std::string>{"after"}));
}

}  // namespace
}  // namespace engine
