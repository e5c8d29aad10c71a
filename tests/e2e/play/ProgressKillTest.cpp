// Killing the real game at random moments: whatever the moment, the store holds the
// progress from before a level or from after it, never a mix (the level passed with its
// star or coins lost, the power reset with the level not passed). The bot plays levels 0
// and 1 of a fresh store; each run is killed (SIGKILL) at a random moment of its run time
// and what it left is compared with the states of runs that finished one or two levels.
//
// The suite kills a few dozen runs; the full check runs by hand:
//   DEEPDROP_KILL_RUNS=1000 DEEPDROP_KILL_WORKERS=8
//       build/debug/tests/e2e/play/e2e_play_tests --gtest_filter='ProgressKillTest.*'

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/scenes/AdsUi.h"
#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::ChildProcess;
using engine::testing::ChildProcessOptions;
using engine::testing::ErrorOutput;
using engine::testing::ExitStatus;
using engine::testing::RunProgram;
using Clock = std::chrono::steady_clock;

int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::max(1, std::atoi(text)) : fallback;
}

// What a level leaves in the store.
struct Progress {
    int level = 0;
    int stars = 0;
    int coins = 0;
    int gems = 0;
    int power = 1;
    bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Progress& p) {
    return out << "{level " << p.level << ", stars " << p.stars << ", coins " << p.coins
               << ", gems " << p.gems << ", power " << p.power << "}";
}

Progress Read(const fs::path& data) {
    const fs::path file = data / engine::SqlitePreferenceStore::kFileName;
    if (!fs::exists(file))
        return {};  // killed before the store was made
    engine::SqlitePreferenceStore store(file);
    return {store.GetInt("CurrentLevel", 0), store.GetInt("General_StarCount", 0),
            store.GetInt("Ball_CoinCount", 0), store.GetInt("General_GemCount", 0),
            store.GetInt("General_GemCount_Power", 1)};
}

bool HasDamagedCopy(const fs::path& data) {
    if (!fs::exists(data))
        return false;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            return true;
    return false;
}

class ProgressKillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("deepdrop_kill_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::vector<std::string> Play(int levels, const fs::path& data) const {
        return {DEEPDROP_BINARY,        "play",   "--level", "0",      "--levels",
                std::to_string(levels), "--seed", "5",       "--json", "--data-dir",
                data.string()};
    }

    fs::path dir_;
};

TEST_F(ProgressKillTest, AKillAtAnyMomentLeavesTheStateBeforeALevelOrAfterItNeverAMix) {
    // The states there may be: nothing played, level 0 done, levels 0 and 1 done; and how
    // long the runs take on this machine.
    std::vector<Progress> states{Progress{}};
    double runSeconds[3] = {0, 0, 0};
    for (int levels : {1, 2}) {
        const fs::path data = dir_ / ("reference" + std::to_string(levels));
        const auto start = Clock::now();
        ChildProcessOptions options;
        options.errors = ErrorOutput::Discard;
        const auto run = RunProgram(Play(levels, data), std::move(options));
        runSeconds[levels] = std::chrono::duration<double>(Clock::now() - start).count();
        ASSERT_TRUE(run.status.Succeeded()) << run.status;
        ASSERT_NE(run.out.find("\"complete\":" + std::to_string(levels)), std::string::npos)
            << "the bot completes the levels: " << run.out;
        states.push_back(Read(data));
    }
    ASSERT_EQ(states[1].level, 1);
    ASSERT_EQ(states[1].stars, 1) << "the level's star is kept";
    ASSERT_GT(states[1].coins, 0) << "and its coins";
    ASSERT_EQ(states[2].level, 2);
    ASSERT_EQ(states[2].stars, 2);
    // Between the levels the player watches the result screen's reward ad: its coins are
    // saved on their own, after the level's batch, so level 0 done with the reward is a
    // whole state too.
    Progress rewarded = states[1];
    rewarded.coins += Scenes::kRewardCoins;
    states.push_back(rewarded);

    const int runs = FromEnvironment("DEEPDROP_KILL_RUNS", 24);
    const int workers = FromEnvironment("DEEPDROP_KILL_WORKERS", 4);
    std::mt19937 random(20260101u);
    struct Slot {
        std::unique_ptr<ChildProcess> child;
        Clock::time_point killAt;
        fs::path data;
        double after = 0;
    };
    std::vector<Slot> slots(static_cast<std::size_t>(workers));
    int started = 0;
    int finished = 0;
    int seen[4] = {0, 0, 0, 0};
    const auto check = [&](Slot& slot) {
        slot.child->Signal(SIGKILL);
        const ExitStatus status = slot.child->Wait();
        slot.child.reset();
        ++finished;
        EXPECT_FALSE(HasDamagedCopy(slot.data)) << "killed after " << slot.after << " s";
        const Progress left = Read(slot.data);
        const auto match = std::find(states.begin(), states.end(), left);
        if (match == states.end()) {
            ADD_FAILURE() << "a torn level: " << left << " after a kill at " << slot.after << " s ("
                          << status << ")";
        } else {
            ++seen[match - states.begin()];
        }
        fs::remove_all(slot.data);
    };
    while (finished < runs) {
        for (Slot& slot : slots) {
            if (slot.child && Clock::now() >= slot.killAt)
                check(slot);
            if (!slot.child && started < runs) {
                const int levels = 1 + started % 2;
                slot.after =
                    std::uniform_real_distribution<double>(0, runSeconds[levels] * 1.1)(random);
                slot.data = dir_ / ("run" + std::to_string(started));
                ChildProcessOptions options;
                options.errors = ErrorOutput::Discard;
                slot.child = std::make_unique<ChildProcess>(Play(levels, slot.data), options);
                slot.killAt = Clock::now() +
                              std::chrono::microseconds(static_cast<long long>(slot.after * 1e6));
                ++started;
            }
        }
        // Reading keeps the children's pipes drained while they wait for their moment.
        for (Slot& slot : slots)
            if (slot.child)
                slot.child->Wait(std::chrono::milliseconds(0));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::cout << runs << " runs killed at random moments: " << seen[0] << " before any level, "
              << seen[1] << " after level 0, " << seen[3] << " after level 0 and its reward, "
              << seen[2] << " after level 1; none torn\n";
    EXPECT_GT(seen[0] + seen[1] + seen[2] + seen[3], 0);
}

}  // namespace
