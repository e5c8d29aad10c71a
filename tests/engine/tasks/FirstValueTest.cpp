/*
 * Checks that awaiting the first value of a stream takes exactly one value and then unsubscribes.
 * Values are pushed by hand and resume the waiting task inside the push, so no test steps a frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "TaskFixture.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/tasks/Coroutines.h"

namespace engine {
namespace {

class FirstValueTest : public testing::TaskFixture {};

Task<int> FirstOf(Observable<int> stream) {
    co_return co_await FirstValue(stream);
}

TEST_F(FirstValueTest, PropertyAnswersAtOnceAndIsLetGoOf) {
    ReactiveProperty<int> depth(3);
    Task<int> task = FirstOf(depth);
    // A property hands its current value to a new subscriber, so the task finishes within the
    // call.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 3);
    // The finished wait must no longer be subscribed (ASan would see it touched).
    depth.SetValue(4);
}

TEST_F(FirstValueTest, SubjectAnswersWithItsNextValueOnly) {
    Subject<int> values;
    Task<int> task = FirstOf(values);
    values.OnNext(1);
    // Arrives after the wait has ended and must not replace the 1.
    values.OnNext(2);
    EXPECT_EQ(task.Result(), 1);
    EXPECT_FALSE(values.HasObservers());
}

TEST_F(FirstValueTest, StreamThatEndsWithoutAValueFailsTheWait) {
    Subject<int> values;
    Task<int> waiting = FirstOf(values);
    values.OnCompleted();
    // The failure is stored in the task and thrown when its result is read.
    EXPECT_THROW(waiting.Result(), StreamCompletedException);

    Task<int> late = FirstOf(values);  // already completed: fails at once
    EXPECT_THROW(late.Result(), StreamCompletedException);
}

Task<std::string> FirstEvenAsText(Observable<int> stream) {
    int value = co_await FirstValue(stream.Where([](int v) { return v % 2 == 0; }));
    co_return std::to_string(value);
}

TEST_F(FirstValueTest, WorksOnOperatorChains) {
    Subject<int> values;
    Task<std::string> task = FirstEvenAsText(values);
    // Odd, so the filter drops it and the task goes on waiting until 4.
    values.OnNext(1);
    values.OnNext(4);
    EXPECT_EQ(task.Result(), "4");
}

}  // namespace
}  // namespace engine
