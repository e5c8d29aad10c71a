// The field's sounds and haptics on the recording backends: a hit's pitch follows the
// hit points left, a player's trade plays the move sound with a 0.75 pulse, and gravity's
// trades are silent.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio/AudioManager.h"
#include "tests/engine/audio/Signal.h"
#include "tests/game/block_field/FieldFixture.h"

namespace Scripts::BlockSystem::testing {
namespace {

// Runs the field against recording sound and haptic backends and reads back what it played. SetUp
// puts the recorders in place before the base fixture starts, and TearDown takes them out after
// it, so the field never outlives them. Each test builds a small grid, drives BlockManager
// directly, and then compares the recorded events through Shots and Pulses.
class FieldSoundTest : public FieldFixture {
  protected:
    void SetUp() override {
        // Stored preferences are kept in memory and come first, so whatever starts after them
        // reads these and not the machine's own.
        prefs_ = std::make_unique<engine::ScopedMemoryPlayerPrefs>();
        sound_ = std::make_unique<engine::ScopedAudioBackend>(
            std::make_unique<engine::RecordingAudioBackend>());
        haptics_ = std::make_unique<engine::ScopedHapticBackend>(
            std::make_unique<engine::RecordingHapticBackend>());
        FieldFixture::SetUp();
    }
    void TearDown() override {
        FieldFixture::TearDown();
        haptics_.reset();
        sound_.reset();
        prefs_.reset();
    }
    // The result is a copy, so events played later need a new call. The cast is to a reference: it
    // throws std::bad_cast if another backend is current.
    std::vector<engine::AudioEvent> Shots() {
        return dynamic_cast<engine::RecordingAudioBackend&>(
                   engine::AudioSystem::Current().Backend())
            .Sounds();
    }
    const std::vector<engine::HapticEvent>& Pulses() {
        return engine::Haptics::BackendAs<engine::RecordingHapticBackend>()->Events();
    }

    engine::AudioClipPtr hit = engine::testing::ToneClip("hit", 440, 0.2);
    engine::AudioClipPtr move = engine::testing::ToneClip("move", 660, 0.2);

  private:
    std::unique_ptr<engine::ScopedMemoryPlayerPrefs> prefs_;
    std::unique_ptr<engine::ScopedAudioBackend> sound_;
    std::unique_ptr<engine::ScopedHapticBackend> haptics_;
};

TEST_F(FieldSoundTest, AHitsPitchRisesAsTheBlockWeakens) {
    BuildField({". . .", ". 8 .", ". . ."});
    PuzzleBlock& block = At(0, -10);
    // The clip is set before the hit, since the one sound expected below is this block's.
    block.hitClip = hit;
    *block.Data() = MakeBlockRecord(8, 5);
    // Five hit points less 2 leave 3, so the block survives and the call returns false.
    EXPECT_FALSE(BlockManager::TakeDamage(block, 2, block.CenterPosition(), {0, 1, 0}, true));
    std::vector<engine::AudioEvent> shots = Shots();
    ASSERT_EQ(shots.size(), 1u);
    // By this formula a full block would sound at 0.8, and the pitch nears 1.4 as the points run
    // out.
    EXPECT_NEAR(shots[0].pitch, 1.4f - 0.6f * (3.0f / 5.0f), 1e-5f);  // 1.04
}

TEST_F(FieldSoundTest, APlayersTradeSoundsAndPulsesAndAFallIsSilent) {
    BlockManager& field = BuildField({". 8 .", "8 9 .", ". 2 ."}, {.withSwiper = true});
    field.switchBlockClip = move;
    Step(3);  // past the haptic's first rate window
    PuzzleBlock& held = At(-1, -10);
    field.OnSelectBlock(&held);
    // The point rounds to cell (0, -10), so the held 8 trades places with the 9 there.
    field.OnDragBlock(&held, {0.2f, -9.7f, 0});
    ASSERT_EQ(Shots().size(), 1u);
    // A find result of 0 means the name starts with this prefix; what follows it is left open.
    EXPECT_EQ(Shots()[0].channelName.find("constPitchChannel_"), 0u);
    ASSERT_FALSE(Pulses().empty());
    EXPECT_EQ(Pulses().back().kind, engine::HapticEvent::Kind::Pulse);
    EXPECT_EQ(Pulses().back().amplitude, Services::AudioManager::HapticAmplitude(0.75f));
    field.OnReleaseBlock(&held);

    // Counted after the release, so the comparison below covers gravity's step alone.
    const std::size_t before = Shots().size();
    Break(0, -11);
    field.UpdateFromGravity();
    EXPECT_EQ(At(0, -11).Biome(), 8);  // the moved 8 fell into the hole
    EXPECT_EQ(Shots().size(), before);
}

}  // namespace
}  // namespace Scripts::BlockSystem::testing
