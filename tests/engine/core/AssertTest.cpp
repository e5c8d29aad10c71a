// Its own program: it links the counting operator new, to show that a kept contract
// builds nothing.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "tests/support/CountingAllocator.h"

namespace engine::testing {
namespace {

// A reason that says when it was built, and allocates when it is (longer than a short
// string).
std::string Reason(int& built) {
    ++built;
    return "Pool::Return: the object came from a pool of another type";
}

TEST(AssertTest, AKeptContractEvaluatesItsConditionOnceAndBuildsNothing) {
    int evaluated = 0;
    int built = 0;
    bool kept = false;
    const long allocations =
        AllocationsDuring([&] { kept = DEEPDROP_ASSERT(++evaluated == 1, Reason(built)); });
    EXPECT_TRUE(kept);
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(built, 0) << "the reason is built only for a broken contract";
    EXPECT_EQ(allocations, 0);
}

#ifndef NDEBUG

TEST(AssertDeathTest, ABrokenContractStopsAtTheSpotWithTheReasonAndThePlace) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int built = 0;
    const int cell = -10;
    // File and line of the call, the reason, then the condition as written.
    EXPECT_DEATH(DEEPDROP_ASSERT(cell >= 0, Reason(built)),
                 "AssertTest\\.cpp:[0-9]+: Pool::Return: the object came from a pool of another "
                 "type \\(broken: cell >= 0\\)");
    EXPECT_EQ(built, 0) << "only the dying child built it";
}

#else

TEST(AssertTest, ABrokenContractInReleaseLogsOncePerCallSiteAndReadsFalse) {
    LogCapture capture;
    int evaluated = 0;
    int built = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(DEEPDROP_ASSERT(++evaluated < 0, Reason(built)));
    EXPECT_FALSE(DEEPDROP_ASSERT(evaluated < 0, "another place"));
    EXPECT_EQ(evaluated, 3);
    EXPECT_EQ(capture.Count(LogType::Error), 2u);
    EXPECT_TRUE(capture.Contains(LogType::Error, "AssertTest.cpp"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "(broken: ++evaluated < 0)"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "another place"));
}

#endif

}  // namespace
}  // namespace engine::testing
