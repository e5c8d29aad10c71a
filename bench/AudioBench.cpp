// Cost of the game's sound requests on the real backend (OpenAL Soft on its silent
// "null" device): a burst of 100 Play calls of one clip in one frame, of which the
// rate limit lets one be heard, and the mixer's work per frame with 24 voices busy
// while the master fades. Heap allocations are counted (bench/AllocationCounter); a
// Play once its clip's channel exists must make none.
//   build/release/bench/audio_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "bench/AllocationCounter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioMixerManager.h"
#include "game/kit/PoolManager.h"

namespace {

using Scripts::Services::AudioManager;
using Scripts::Services::AudioMixerManager;
using Scripts::Services::HapticType;

// Counts what reaches the device, and passes it on.
class CountingBackend final : public engine::AudioBackend {
  public:
    explicit CountingBackend(std::unique_ptr<engine::AudioBackend> inner)
        : inner_(std::move(inner)) {}
    std::size_t oneShots = 0;
    engine::AudioBackend& Inner() { return *inner_; }

    void OpenChannel(engine::ChannelId c) override { inner_->OpenChannel(c); }
    void CloseChannel(engine::ChannelId c) override { inner_->CloseChannel(c); }
    void SetVolume(engine::ChannelId c, float v) override { inner_->SetVolume(c, v); }
    void SetOutputGain(engine::ChannelId c, float g) override { inner_->SetOutputGain(c, g); }
    void SetPitch(engine::ChannelId c, float p) override { inner_->SetPitch(c, p); }
    void SetLoop(engine::ChannelId c, bool l) override { inner_->SetLoop(c, l); }
    void Play(engine::ChannelId c, std::string_view n, const engine::AudioClip& clip,
              bool loop) override {
        inner_->Play(c, n, clip, loop);
    }
    void PlayOneShot(engine::ChannelId c, std::string_view n, const engine::AudioClip& clip,
                     float scale) override {
        ++oneShots;
        inner_->PlayOneShot(c, n, clip, scale);
    }
    void Pause(engine::ChannelId c) override { inner_->Pause(c); }
    void Resume(engine::ChannelId c) override { inner_->Resume(c); }
    void Stop(engine::ChannelId c) override { inner_->Stop(c); }
    bool IsPlaying(engine::ChannelId c) const override { return inner_->IsPlaying(c); }
    void MixerValueChanged(std::string_view m, std::string_view p, float d) override {
        inner_->MixerValueChanged(m, p, d);
    }
    void Update(double t) override { inner_->Update(t); }
    bool HasDevice() const override { return inner_->HasDevice(); }

  private:
    std::unique_ptr<engine::AudioBackend> inner_;
};

engine::AudioClipPtr Tone(double hz, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * 44100);
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(
            8000 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / 44100));
    return engine::AudioClip::FromSamples("tone", 44100, 1, std::move(samples));
}

// An engine with the game's audio on OpenAL, as a scene would set it up.
struct AudioScene {
    engine::ScopedMemoryPlayerPrefs prefs;
    engine::ScopedAudioBackend backend{
        std::make_unique<CountingBackend>(std::make_unique<engine::OpenAlAudioBackend>())};
    engine::Engine engine{std::make_unique<engine::ManualClock>()};
    std::shared_ptr<engine::AudioMixer> mixer = engine::AudioMixer::Create(
        "bench", {{{"Master", "", 0.0f}, {"SE", "Master", 0.0f}, {"BGM", "Master", 0.0f}},
                  {{"MasterVolume", "Master"}}});
    AudioManager* audio = nullptr;
    AudioMixerManager* access = nullptr;

    AudioScene() {
        VelmoraKit::Common::AddManager<VelmoraKit::Common::PoolManager>();
        engine::World::SuspendAwakening();
        auto& object = engine::GameObject::Create("AudioManager");
        access = &object.AddComponent<AudioMixerManager>();
        access->SetMixer(mixer);
        audio = &object.AddComponent<AudioManager>();
        audio->master = access;
        audio->defaultGroup = mixer->FindGroup("SE");
        audio->bgmGroup = mixer->FindGroup("BGM");
        engine::World::ResumeAwakening();
        AudioManager::Register(*audio);
        engine.RunFrames(40, 1.0 / 60.0);  // past the fade-in
    }
    CountingBackend& Counter() { return dynamic_cast<CountingBackend&>(backend.Backend()); }
};

void BM_HundredPlaysOfOneClipInOneFrame(benchmark::State& state) {
    AudioScene scene;
    auto clip = Tone(440, 0.2);
    scene.audio->Play(clip, 0.025f, 1.0f, 1.0f, HapticType::None);  // makes its channel
    std::size_t allocations = 0;
    std::size_t plays = 0;
    const std::size_t shotsBefore = scene.Counter().oneShots;
    for (auto _ : state) {
        state.PauseTiming();
        scene.engine.RunFrames(2, 1.0 / 60.0);  // the last window is over
        state.ResumeTiming();
        const bench::AllocationScope scope;
        for (int i = 0; i < 100; ++i)
            scene.audio->Play(clip, 0.025f, 1.0f, 1.0f + i * 0.001f, HapticType::None);
        allocations += scope.Allocations();
        plays += 100;
    }
    state.counters["allocs_per_play"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(plays));
    state.counters["audible_per_frame"] =
        benchmark::Counter(static_cast<double>(scene.Counter().oneShots - shotsBefore) /
                           static_cast<double>(state.iterations()));
    state.SetItemsProcessed(static_cast<std::int64_t>(plays));
}
BENCHMARK(BM_HundredPlaysOfOneClipInOneFrame);

void BM_MixerFrameWith24BusyVoices(benchmark::State& state) {
    AudioScene scene;
    std::vector<engine::AudioClipPtr> loops;
    for (int i = 0; i < 24; ++i) {
        loops.push_back(Tone(220 + 20 * i, 1.0));
        scene.audio->PlayBGM(loops.back(), 0.5f);
    }
    auto& openal = dynamic_cast<engine::OpenAlAudioBackend&>(scene.Counter().Inner());
    std::size_t allocations = 0;
    float level = 1.0f;
    for (auto _ : state) {
        const bench::AllocationScope scope;
        // One frame of a master fade: the new value reaches every routed voice, then the
        // backend's frame update (finished voices, the device).
        level = level > 0.05f ? level - 0.01f : 1.0f;
        scene.access->SetVolume(AudioManager::kMasterVolume, level);
        engine::AudioSystem::Current().Update();
        allocations += scope.Allocations();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["busy_voices"] = benchmark::Counter(openal.BusyVoiceCount());
    state.counters["device"] = benchmark::Counter(openal.HasDevice() ? 1 : 0);
}
BENCHMARK(BM_MixerFrameWith24BusyVoices);

}  // namespace

int main(int argc, char** argv) {
    // The silent device: the real backend without a sound card.
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
