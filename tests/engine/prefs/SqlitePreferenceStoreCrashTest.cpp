// A child process saves in a loop and is killed with SIGKILL at random moments; after
// every kill each key must hold its value of the last save that began before the kill,
// or of the one before (the previous or the new value), never anything else, and the
// file must open without being taken for damaged.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/CrashPattern.h"
#include "tests/engine/prefs/PrefsHelper.h"
#include "tests/engine/prefs/TestFiles.h"

namespace {

using namespace prefs_test;
using engine::LogCapture;
using engine::SqlitePreferenceStore;
using std::chrono::milliseconds;

constexpr int kKills = 36;

// The sequence number every key holds, -1 when nothing was ever saved. Fails the test
// when the keys disagree or a value is not exactly what its save wrote.
std::int32_t ReadConsistentSequence(const std::filesystem::path& file) {
    LogCapture log;
    SqlitePreferenceStore store(file);
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
    std::int32_t sequence = store.GetInt(CrashIntKey(0), -1);
    for (int key = 0; key < kCrashKeys; ++key) {
        if (sequence < 0) {
            EXPECT_FALSE(store.HasKey(CrashIntKey(key)));
            EXPECT_FALSE(store.HasKey(CrashStringKey(key)));
            continue;
        }
        EXPECT_EQ(store.GetInt(CrashIntKey(key), -1), sequence) << "key " << key;
        std::string value = store.GetString(CrashStringKey(key));
        EXPECT_TRUE(value == CrashValue(sequence, key))
            << "key " << key << " at sequence " << sequence << " holds " << value.size()
            << " bytes starting " << value.substr(0, 40);
    }
    return sequence;
}

TEST(SqlitePreferenceStoreCrashTest, AKilledSaveLeavesEveryKeyAtItsPreviousOrItsNewValue) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    const auto seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    std::int32_t stored = -1;  // what the file held before this round
    int roundsWithSaves = 0;
    int killsMidSave = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        std::optional<std::int32_t> lastAcknowledged;
        {
            ChildProcess child({HelperPath(), file.string(), "crash-loop"});
            // Most kills land in the running save loop; some in the first save after
            // opening (which also replays or checkpoints the journal), some while the
            // child starts and opens (or creates) the file.
            auto wait = [&](int maxMicroseconds) {
                std::this_thread::sleep_for(std::chrono::microseconds(
                    std::uniform_int_distribution<int>(0, maxMicroseconds)(random)));
            };
            switch (kill % 6) {
                case 5:
                    wait(25000);
                    break;
                case 4: {
                    auto ready = child.ReadLine(std::chrono::seconds(20));
                    ASSERT_EQ(ready, "ready " + std::to_string(stored + 1));
                    wait(15000);
                    break;
                }
                default: {
                    auto ready = child.ReadLine(std::chrono::seconds(20));
                    ASSERT_EQ(ready, "ready " + std::to_string(stored + 1));
                    auto first = child.ReadLine(std::chrono::seconds(20));
                    ASSERT_EQ(first, "saved " + std::to_string(stored + 1));
                    lastAcknowledged = stored + 1;
                    wait(15000);
                    break;
                }
            }
            child.Signal(SIGKILL);
            const ExitStatus status = child.Wait();
            ASSERT_TRUE(status.KilledBy(SIGKILL)) << "the child ended on its own: " << status;
            for (const auto& line : child.ReadRemainingLines())
                if (line.rfind("saved ", 0) == 0)
                    lastAcknowledged = std::stoi(line.substr(6));
        }

        std::int32_t now = ReadConsistentSequence(file);
        if (HasFailure())
            return;
        // A save that returned is kept; the one under way may or may not have landed.
        std::int32_t previous = lastAcknowledged.value_or(stored);
        EXPECT_TRUE(now == previous || now == previous + 1)
            << "held " << now << ", last acknowledged save " << previous;
        roundsWithSaves += lastAcknowledged.has_value();
        killsMidSave += now == previous + 1;
        stored = now;
    }
    for (const auto& name : dir.Entries())
        EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
    // Most kills must have hit a working save loop, not only start-ups.
    EXPECT_GE(roundsWithSaves, kKills * 2 / 3);
    RecordProperty("saves", stored + 1);
    RecordProperty("killsAfterAnUnacknowledgedCommit", killsMidSave);
}

}  // namespace
