// The child process runner the program tests stand on, run against the shell.

#include "tests/support/ChildProcess.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// The script is a single argument to sh -c, so redirections, traps and loops are the shell's work,
// and the exit status is the script's own.
RunResult Shell(const std::string& script, ChildProcessOptions options = {}) {
    return RunProgram({"sh", "-c", script}, std::move(options));
}

ChildProcessOptions ErrorsTo(ErrorOutput errors, std::filesystem::path file = {}) {
    ChildProcessOptions options;
    options.errors = errors;
    options.errorFile = std::move(file);
    return options;
}

TEST(ChildProcessTest, RunKeepsTheStreamsTheExitCodeAndTheEnvironmentItWasGiven) {
    ::setenv("DEEPDROP_CHILD_TEST_GONE", "inherited", 1);
    ChildProcessOptions options;
    // The second entry names a variable the parent has just set to "inherited"; the "[]" expected
    // below shows that an empty value hides it from the child. Unset and empty print alike here,
    // so the test does not tell them apart.
    options.environment = {{"DEEPDROP_CHILD_TEST_SET", "given"}, {"DEEPDROP_CHILD_TEST_GONE", ""}};
    const RunResult run = Shell(
        "echo \"$DEEPDROP_CHILD_TEST_SET\"; echo \"[${DEEPDROP_CHILD_TEST_GONE}]\"; echo oops >&2;"
        " exit 3",
        options);
    ::unsetenv("DEEPDROP_CHILD_TEST_GONE");
    EXPECT_TRUE(run.status.exited);
    EXPECT_EQ(run.status.code, 3);
    // OutLines() drops the newlines that echo adds, while err is raw text and keeps its own.
    EXPECT_THAT(run.OutLines(), ElementsAre("given", "[]"));
    EXPECT_EQ(run.err, "oops\n");
    EXPECT_FALSE(run.timedOut);
}

TEST(ChildProcessTest, StderrGoesWhereTheOptionsSay) {
    // The process id keeps test programs running at the same time out of each other's file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("deepdrop-child-" + std::to_string(::getpid()) + ".txt");
    // The stderr line sits between two stdout lines, so the merged text proves their order as well
    // as their arrival.
    const std::string script = "echo one; echo two >&2; echo three";
    const RunResult merged = Shell(script, ErrorsTo(ErrorOutput::IntoStdout));
    EXPECT_EQ(merged.out, "one\ntwo\nthree\n");
    EXPECT_EQ(merged.err, "");
    const RunResult filed = Shell(script, ErrorsTo(ErrorOutput::File, file));
    EXPECT_EQ(filed.out, "one\nthree\n");
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "two\n");
    std::filesystem::remove(file);
    EXPECT_EQ(Shell(script, ErrorsTo(ErrorOutput::Discard)).err, "");
}

TEST(ChildProcessTest, AMissingProgramExits127) {
    const RunResult run = RunProgram({"deepdrop-no-such-program"});
    EXPECT_TRUE(run.status.exited);
    // No shell runs here, so it is the runner that reports 127, the shells' code for a command not
    // found, as an ordinary exit.
    EXPECT_EQ(run.status.code, 127);
}

TEST(ChildProcessTest, RunSignalsAtItsMomentAndKillsAtItsTimeout) {
    // A shell that exits 0 on SIGTERM, as the game does.
    ChildProcessOptions terminate;
    terminate.timeout = std::chrono::seconds(20);
    // The 300 ms give the shell time to set its trap. A shell runs a trap only after its
    // foreground command ends, so the short sleeps in the loop keep the answer prompt.
    terminate.signalAfter = {{std::chrono::milliseconds(300), SIGTERM}};
    const RunResult polite =
        Shell("trap 'echo bye; exit 0' TERM; echo up; while :; do sleep 0.05; done", terminate);
    EXPECT_TRUE(polite.status.Succeeded()) << polite.status;
    EXPECT_THAT(polite.OutLines(), ElementsAre("up", "bye"));

    const auto start = std::chrono::steady_clock::now();
    ChildProcessOptions impatient;
    impatient.timeout = std::chrono::milliseconds(200);
    // exec puts sleep in the shell's place, so the kill hits the sleeping process itself and
    // leaves no child behind.
    const RunResult stuck = Shell("exec sleep 30", impatient);
    EXPECT_TRUE(stuck.timedOut);
    EXPECT_TRUE(stuck.status.KilledBy(SIGKILL)) << stuck.status;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(ChildProcessTest, ALiveChildIsReadLineByLineAndSignalledAtTheTestsMoment) {
    ChildProcess child({"sh", "-c", "echo ready; exec sleep 30"});
    EXPECT_EQ(child.ReadLine(std::chrono::seconds(20)), "ready");
    EXPECT_EQ(child.ReadLine(std::chrono::milliseconds(50)), std::nullopt) << "nothing more yet";
    // A wait that runs out returns nothing and leaves the child running, which the signal below
    // depends on.
    EXPECT_EQ(child.Wait(std::chrono::milliseconds(50)), std::nullopt) << "still running";
    child.Signal(SIGKILL);
    EXPECT_TRUE(child.Wait().KilledBy(SIGKILL));
    EXPECT_TRUE(child.ReadRemainingLines().empty());
}

}  // namespace
}  // namespace engine::testing
