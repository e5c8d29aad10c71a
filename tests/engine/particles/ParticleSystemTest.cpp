// The particle system as effects and the counters' attractor use it: bursts with
// overrides, lifetimes and what changes over them, a hard capacity, live access,
// continuous emission, shapes and the two clocks.

#include <gmock/gmock.h>

#include <limits>
#include <set>

#include "engine/camera/Screen.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

// Gives each test a system whose output it can predict: no emission of its own, single start
// values and a point shape. Settings() returns a reference to the live settings, so tests adjust
// them after creation.
class ParticleSystemTest : public SceneFixture {
  protected:
    // A system that only emits when told, with fixed start values.
    ParticleSystem& MakeSystem(Vec3 at = {}) {
        auto& go = GameObject::Create("Effect");
        go.transform().SetPosition(at);
        auto& system = go.AddComponent<ParticleSystem>();
        auto& s = system.Settings();
        // Otherwise the system could start playing by itself once frames run, and the counts would
        // no longer come only from the test.
        s.playOnAwake = false;
        s.rateOverTime = 0;
        s.startLifetime = {1};
        s.startSpeed = {2};
        s.startSize = {0.5f};
        s.startColor = {1, 0, 0, 1};
        s.shape = ParticleShape::Point;
        return system;
    }
};

TEST_F(ParticleSystemTest, EmitOverridesReplaceOnlyTheValuesTheyName) {
    ParticleSystem& system = MakeSystem({3, 4, 0});
    system.Emit(2);
    EmitParams small;
    small.startSize = 0.25f;
    small.startColor = Color{0, 0, 1, 1};
    system.Emit(small, 3);
    EmitParams placed;
    // The system stands at (3, 4, 0), yet the particle is expected at exactly (10, 0, 0): a given
    // position replaces the emitter's and is not added to it.
    placed.position = Vec3{10, 0, 0};
    placed.velocity = Vec3{0, 1, 0};
    placed.startLifetime = 5.0f;
    system.Emit(placed, 1);

    const auto live = system.LiveParticles();
    ASSERT_EQ(live.size(), 6u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(live[i].startColor, (Color{1, 0, 0, 1}));
        EXPECT_FLOAT_EQ(live[i].startSize, 0.5f);
        EXPECT_EQ(live[i].position, (Vec3{3, 4, 0}));
        // Only the speed is checked, because the direction is not what this test is about.
        EXPECT_NEAR(live[i].velocity.Magnitude(), 2, 1e-4);
    }
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(live[i].startColor, (Color{0, 0, 1, 1}));
        EXPECT_FLOAT_EQ(live[i].startSize, 0.25f);
        EXPECT_FLOAT_EQ(live[i].startLifetime, 1);
    }
    EXPECT_EQ(live[5].position, (Vec3{10, 0, 0}));
    EXPECT_EQ(live[5].velocity, (Vec3{0, 1, 0}));
    EXPECT_FLOAT_EQ(live[5].remainingLifetime, 5);
    EXPECT_EQ(live[5].startColor, (Color{1, 0, 0, 1}));
}

TEST_F(ParticleSystemTest, ParticlesAgeMoveAndDieWithTheirLifetime) {
    ParticleSystem& system = MakeSystem();
    auto& s = system.Settings();
    s.gravityModifier = 1;
    s.colorOverLifetime.keys = {{0, Color::White()}, {1, Color{1, 1, 1, 0}}};
    s.sizeOverLifetime.keys = {{0, 1}, {1, 0}};
    EmitParams still;
    // An explicit zero velocity differs from leaving the field unset, which would give the start
    // speed of 2. Any movement below is then due to gravity alone.
    still.velocity = Vec3{};
    system.Emit(still, 1);
    EmitParams longer = still;
    longer.startLifetime = 3.0f;
    system.Emit(longer, 1);

    system.Simulate(0.5f);
    ASSERT_EQ(system.ParticleCount(), 2);
    // Refers into the system's own storage, so it may be used only until the next Simulate, which
    // removes this particle.
    const Particle& p = system.LiveParticles()[0];
    EXPECT_FLOAT_EQ(p.remainingLifetime, 0.5f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-5);  // half way through its life
    EXPECT_NEAR(p.size, 0.25f, 1e-5);    // half of its start size
    // Half a second at about 9.81 units per second squared gives roughly -4.9.
    EXPECT_LT(p.velocity.y, -4.8f);      // falling
    EXPECT_LT(p.position.y, 0);

    system.Simulate(0.5f);
    ASSERT_EQ(system.ParticleCount(), 1) << "the first is gone at the end of its second";
    EXPECT_FLOAT_EQ(system.LiveParticles()[0].startLifetime, 3);
    // The second particle has used 1 of its 3 seconds, so 2.5 more ends it. With no particle left
    // and no playback, the system no longer counts as running.
    system.Simulate(2.5f);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsRunning());
}

TEST_F(ParticleSystemTest, EmissionBeyondTheCapacityIsDroppedSilently) {
    ParticleSystem& system = MakeSystem();
    system.SetCapacity(10);
    system.Emit(7);
    // Only 3 of these 7 fit, as the first call already filled 7 of 10 places.
    system.Emit(7);
    EXPECT_EQ(system.ParticleCount(), 10);
    system.Settings().bursts = {{0, 50}};
    system.Play();
    // The step is far shorter than the lifetime of 1 second, so no particle dies and frees a place
    // for the burst.
    system.Simulate(0.1f);
    EXPECT_EQ(system.ParticleCount(), 10);
    // A smaller capacity keeps the oldest that fit.
    system.SetCapacity(4);
    EXPECT_EQ(system.ParticleCount(), 4);
}

TEST_F(ParticleSystemTest, LiveParticlesCanBeReadSteeredAndEnded) {
    ParticleSystem& system = MakeSystem();
    system.Emit(5);
    // Larger than needed on purpose: the returned count, not the size of the buffer, says how many
    // entries are valid.
    std::vector<Particle> buffer(1024);
    const int count = system.GetParticles(buffer);
    ASSERT_EQ(count, 5);
    std::set<std::uint32_t> seeds;
    for (int i = 0; i < count; ++i)
        seeds.insert(buffer[i].randomSeed);
    EXPECT_EQ(seeds.size(), 5u) << "every particle can be told apart by its seed";

    // Pull every particle onto a target, end the last one, write them back.
    for (int i = 0; i < count; ++i) {
        buffer[i].position = {7, 7, 0};
        buffer[i].velocity = {};
    }
    // A particle is ended by using up its lifetime; it leaves the list in the next Simulate.
    buffer[4].remainingLifetime = 0;
    // Hands back only the entries that were filled. The whole buffer would pass over a thousand
    // default particles as live ones.
    system.SetParticles(std::span(buffer.data(), static_cast<std::size_t>(count)));
    system.Simulate(0.1f);
    ASSERT_EQ(system.ParticleCount(), 4);
    for (const Particle& p : system.LiveParticles()) {
        EXPECT_EQ(p.position, (Vec3{7, 7, 0}));
        EXPECT_NE(p.randomSeed, buffer[4].randomSeed);
    }
    // In place works the same, and a short buffer gets only what fits.
    system.LiveParticles()[0].position = {1, 2, 3};
    std::vector<Particle> two(2);
    EXPECT_EQ(system.GetParticles(two), 2);
    EXPECT_EQ(two[0].position, (Vec3{1, 2, 3}));
}

TEST_F(ParticleSystemTest, PlayingEmitsByRateAndBurstsUntilStopped) {
    ParticleSystem& system = MakeSystem();
    auto& s = system.Settings();
    // Longer than the whole test, so nothing dies and the count equals everything emitted so far.
    s.startLifetime = {100};
    s.rateOverTime = 10;
    s.duration = 1;
    s.looping = true;
    s.bursts = {{0.5f, 20}};
    system.Play();
    for (int i = 0; i < 60; ++i)
        system.Simulate(1.0f / 60);
    // The tolerance of 1 allows for sixty rounded steps of 1/60 not adding up to exactly one
    // second.
    EXPECT_NEAR(system.ParticleCount(), 30, 1);  // ten by rate, twenty in the burst
    for (int i = 0; i < 60; ++i)
        system.Simulate(1.0f / 60);
    EXPECT_NEAR(system.ParticleCount(), 60, 1) << "the loop fires the burst again";

    // A plain Stop ends emission but leaves live particles alone, so the system still counts as
    // running until they are cleared or die.
    system.Stop();
    const int before = system.ParticleCount();
    system.Simulate(1);
    EXPECT_EQ(system.ParticleCount(), before);
    EXPECT_TRUE(system.IsRunning());
    system.Stop(StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system.ParticleCount(), 0);

    // Not looping: one cycle, then it stops by itself.
    s.looping = false;
    system.Play();
    // 2.5 seconds pass the one-second cycle, so playback ends, although the particles with their
    // lifetime of 100 seconds are still there.
    system.Simulate(2.5f);
    EXPECT_FALSE(system.IsPlaying());
}

// Simulate with a huge or infinite time looped for ever (a float that big does not move
// when a cycle is taken off); with NaN every particle outlived its lifetime.
TEST_F(ParticleSystemTest, AnyStepReturnsAndNaNAgesNothing) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    for (const float step : {1e30f, kInf, 3e38f}) {
        SCOPED_TRACE(step);
        ParticleSystem& system = MakeSystem();
        auto& s = system.Settings();
        s.rateOverTime = 1e30f;
        s.duration = 1;
        s.looping = true;
        s.bursts = {{0.5f, 20}};
        // Keeps the enormous rate within bounds: however many particles a step calls for, at most
        // 64 can exist.
        system.SetCapacity(64);
        system.Play();
        system.Emit(5);
        system.Simulate(step);
        EXPECT_EQ(system.ParticleCount(), 0) << "a step that long ends every particle";
        EXPECT_TRUE(system.IsPlaying());
        // An ordinary step after the huge one shows that the playback clock is still usable and
        // was not left at infinity or NaN.
        system.Simulate(0.5f);
        EXPECT_GT(system.ParticleCount(), 0) << "and the system plays on";
        EXPECT_LE(system.ParticleCount(), 64);
    }
    ParticleSystem& aging = MakeSystem();
    aging.Emit(3);
    aging.Simulate(kNaN);
    EXPECT_EQ(aging.ParticleCount(), 3);
    // Longer than the lifetime of 1 second. Had the NaN got into the remaining lifetime, no
    // comparison with it would hold and the particles might never end.
    aging.Simulate(1.5f);
    EXPECT_EQ(aging.ParticleCount(), 0) << "NaN did not make them immortal";
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimTheirParticles) {
    ParticleSystem& circle = MakeSystem({1, 1, 0});
    circle.Settings().shape = ParticleShape::Circle;
    circle.Settings().shapeRadius = 2;
    circle.Emit(200);
    for (const Particle& p : circle.LiveParticles()) {
        const Vec3 offset = p.position - Vec3{1, 1, 0};
        // The radius is 2; the small excess allows for float rounding on the rim.
        EXPECT_LE(offset.Magnitude(), 2.0001f);
        EXPECT_FLOAT_EQ(offset.z, 0);
        EXPECT_FLOAT_EQ(p.velocity.z, 0) << "a circle emits in its plane";
    }

    // A cone faces where its object faces: turned to look along +x.
    ParticleSystem& cone = MakeSystem();
    cone.transform().SetLocalEulerAngles({0, 90, 0});
    cone.Settings().shape = ParticleShape::Cone;
    cone.Settings().shapeAngle = 20;
    // With no radius all particles start at one point, and only the angle spreads them.
    cone.Settings().shapeRadius = 0;
    cone.Emit(200);
    for (const Particle& p : cone.LiveParticles()) {
        const Vec3 d = p.velocity.Normalized();
        // For a unit vector, x is the cosine of its angle to the x axis, so within 20 degrees it
        // stays above cos 20. The extra half degree absorbs rounding.
        EXPECT_GE(d.x, std::cos(20.5f * kDeg2Rad));
    }
}

TEST_F(ParticleSystemTest, LocalSystemsMoveTheirParticlesWithThemAndDrawThere) {
    ParticleSystem& system = MakeSystem({0, 0, 0});
    system.Settings().simulationSpace = SimulationSpace::Local;
    EmitParams still;
    still.velocity = Vec3{};
    system.Emit(still, 1);
    system.gameObject().AddComponent<ParticleSystemRenderer>();
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().SetOrthographicSize(5);
    // An orthographic size of 5 is half the visible height, so 10 units fill 100 pixels.
    Screen::SetSize(100, 100);
    NullRenderBackend backend({100, 100});
    RenderPipeline pipeline(backend);

    // Moved only after the emission: the particle's stored position must stay at zero while the
    // drawn one follows the object.
    system.transform().SetPosition({2, 0, 0});
    pipeline.RenderFrame();
    EXPECT_EQ(system.LiveParticles()[0].position, (Vec3{0, 0, 0}));
    const auto& vertices = pipeline.LastDrawList().Vertices();
    ASSERT_EQ(vertices.size(), 4u);
    // Ten pixels a unit: the particle's middle is 20 pixels right of the centre.
    EXPECT_NEAR((vertices[0].x + vertices[1].x) * 0.5f, 70, 1);
}

TEST_F(ParticleSystemTest, UnscaledSystemsKeepGoingWhileTheGameIsPaused) {
    ParticleSystem& scaled = MakeSystem();
    ParticleSystem& real = MakeSystem();
    real.Settings().useUnscaledTime = true;
    scaled.Emit(1);
    real.Emit(1);
    Time::SetTimeScale(0);
    // Thirty frames of 1/60 s make half a second of real time, while the scaled clock stands
    // still.
    Step(30);
    EXPECT_FLOAT_EQ(scaled.LiveParticles()[0].remainingLifetime, 1);
    EXPECT_NEAR(real.LiveParticles()[0].remainingLifetime, 0.5f, 1e-3);
}

TEST_F(ParticleSystemTest, AWarmUpdateAllocatesNothing) {
    ParticleSystem& system = MakeSystem();
    auto& s = system.Settings();
    s.startLifetime = {0.2f, 2};
    s.rateOverTime = 500;
    s.bursts = {{0.1f, 30}};
    s.colorOverLifetime.keys = {{0, Color::White()}, {1, Color::Clear()}};
    s.sizeOverLifetime.keys = {{0, 1}, {1, 0}};
    system.SetCapacity(1000);
    system.Play();
    // Half a second of warm-up passes the burst at 0.1 s, so buffers that are sized on first use
    // have been made before the counting starts.
    for (int i = 0; i < 30; ++i)
        system.Simulate(1.0f / 60);
    EXPECT_EQ(AllocationsDuring([&] {
                  for (int i = 0; i < 120; ++i) {
                      system.Simulate(1.0f / 60);
                      // Direct emission is counted together with the updates, so both paths have
                      // to manage with the room already there.
                      system.Emit(5);
                  }
              }),
              0);
    // Proves that the system was busy; an idle one would allocate nothing either.
    EXPECT_GT(system.ParticleCount(), 100);
}

}  // namespace
}  // namespace engine::testing
