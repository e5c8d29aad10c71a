/*
 * Runs a particle effect in a fixed buffer whose first count_ entries are the live particles. Each
 * update goes through Simulate, which first emits what the rate and the bursts call for, then
 * ages, moves and removes particles. Emission writes at the end of the live range and stops when
 * the buffer is full, while removal packs the survivors to the front. Stopping ends emission only,
 * so particles already out live on unless they are cleared.
 */
#include "engine/particles/ParticleSystem.h"

#include <cmath>

#include <algorithm>
#include <limits>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

constexpr int kDefaultCapacity = 1000;
constexpr float kGravity = 9.81f;

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

ParticleSystem::ParticleSystem() {
    particles_.resize(kDefaultCapacity);
}

void ParticleSystem::Awake() {
    // Seeded from the game's generator, so that a seeded run repeats its effects.
    rng_ = static_cast<std::uint32_t>(Random::Range(1, std::numeric_limits<int>::max()));
}

void ParticleSystem::Start() {
    // At Start rather than Awake: a system made in code is set up after AddComponent.
    if (settings_.playOnAwake)
        Play();
}

// The buffer's size is the capacity, and it is kept at 1 or more. Shrinking keeps the front of the
// live range: with 30 alive, a capacity of 10 keeps the first 10.
void ParticleSystem::SetCapacity(int capacity) {
    const auto size = static_cast<std::size_t>(std::max(1, capacity));
    if (size == particles_.size())
        return;
    // A buffer of exactly the capacity: a smaller one would otherwise keep the default
    // thousand particles' room.
    std::vector<Particle> particles(size);
    std::copy_n(particles_.begin(), std::min(size, particles_.size()), particles.begin());
    particles_.swap(particles);
    count_ = std::min(count_, Capacity());
}

// Calling this while playing changes nothing; after a stop it starts the timeline again from 0,
// without touching particles still alive.
void ParticleSystem::Play() {
    if (playing_)
        return;
    playing_ = true;
    time_ = 0;
    emitDebt_ = 0;
}

void ParticleSystem::Stop(StopBehavior behavior) {
    playing_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear)
        Clear();
}

float ParticleSystem::Random01() {
    // xorshift32: small, fast, and no allocation.
    rng_ ^= rng_ << 13;
    // The state must not be 0, since these shifts would then yield 0 for ever; Awake therefore
    // draws its seed from 1 upwards.
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && count_ < Capacity(); ++i)
        EmitOne(nullptr);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
    for (int i = 0; i < count && count_ < Capacity(); ++i)
        EmitOne(&params);
}

// Needs a free slot, which both Emit overloads check before each call.
void ParticleSystem::EmitOne(const EmitParams* params) {
    const ParticleSettings& s = settings_;
    Vec3 local{};
    Vec3 direction{0, 0, 1};
    auto randomDirection = [this] {
        // A uniform height z with a uniform angle spreads directions evenly over the sphere; two
        // uniform angles would crowd them at the poles.
        const float z = Random01() * 2 - 1;
        const float a = Random01() * 2 * 3.14159265f;
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        return Vec3{r * std::cos(a), r * std::sin(a), z};
    };
    switch (s.shape) {
        case ParticleShape::Point:
            direction = randomDirection();
            break;
        case ParticleShape::Circle: {
            const float a = Random01() * s.shapeArc * kDeg2Rad;
            // The square root spreads particles evenly over the disc: a draw of 0.25 gives half
            // the radius, and the inner half of the radius holds a quarter of the area.
            const float r = s.shapeRadius * std::sqrt(Random01());
            direction = {std::cos(a), std::sin(a), 0};
            local = direction * r;
            break;
        }
        case ParticleShape::Cone: {
            const float a = Random01() * 2 * 3.14159265f;
            const float spread = std::sqrt(Random01());
            // The same spread sets both offset and tilt, so a particle at the centre flies
            // straight along z and one at the rim leans by the full shape angle.
            const float theta = s.shapeAngle * kDeg2Rad * spread;
            local = Vec3{std::cos(a), std::sin(a), 0} * (s.shapeRadius * spread);
            direction = {std::sin(theta) * std::cos(a), std::sin(theta) * std::sin(a),
                         std::cos(theta)};
            break;
        }
    }
    if (s.randomizeDirection)
        direction = randomDirection();
    // In world space the placement is fixed at birth, so particles already out do not follow the
    // object when it moves.
    if (s.simulationSpace == SimulationSpace::World) {
        const Transform& t = transform();
        local = t.TransformPoint(local);
        direction = t.TransformDirection(direction);
    }

    // The slot may still hold a dead particle, so every field is written below. A position or
    // velocity from params is taken as it is, already in simulation space.
    Particle& p = particles_[static_cast<std::size_t>(count_++)];
    p.position = params && params->position ? *params->position : local;
    // Drawn even when params gives a velocity, whereas lifetime, size and rotation use a random
    // number only when params leaves them out.
    const float speed = s.startSpeed.At(Random01());
    p.velocity = params && params->velocity ? *params->velocity : direction * speed;
    p.startLifetime =
        std::max(1e-4f, params && params->startLifetime ? *params->startLifetime
                                                        : s.startLifetime.At(Random01()));
    p.remainingLifetime = p.startLifetime;
    p.startSize = params && params->startSize ? *params->startSize : s.startSize.At(Random01());
    p.rotation = params && params->rotation ? *params->rotation : s.startRotation.At(Random01());
    p.angularVelocity = s.angularVelocity.At(Random01());
    if (params && params->startColor)
        p.startColor = *params->startColor;
    else if (s.startColorMax)
        p.startColor = Color::Lerp(s.startColor, *s.startColorMax, Random01());
    else
        p.startColor = s.startColor;
    // Set here even for empty curves, because StepParticles then never touches colour or size
    // again.
    p.color = Multiply(p.startColor, s.colorOverLifetime.Evaluate(0));
    p.size = p.startSize * s.sizeOverLifetime.Evaluate(0);
    p.randomSeed = nextSeed_++;
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const std::size_t n = std::min(out.size(), static_cast<std::size_t>(count_));
    std::copy_n(particles_.begin(), n, out.begin());
    return static_cast<int>(n);
}

// Replaces the whole live set; entries beyond the capacity are dropped.
void ParticleSystem::SetParticles(std::span<const Particle> in) {
    const std::size_t n = std::min(in.size(), particles_.size());
    std::copy_n(in.begin(), n, particles_.begin());
    count_ = static_cast<int>(n);
}

void ParticleSystem::Update() {
    Simulate(settings_.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::Simulate(float seconds) {
    // NaN is no time at all: it would keep every particle alive for ever.
    if (!(seconds >= 0))
        return;
    if (playing_)
        StepEmission(seconds);
    // Runs even when not playing, so remaining particles finish their lives. Particles emitted
    // just above are also advanced by the full step.
    StepParticles(seconds);
}

void ParticleSystem::StepEmission(float dt) {
    const ParticleSettings& s = settings_;
    // More than fills the system is as good as a full system: a huge step emits that.
    const double capacity = static_cast<double>(Capacity());
    // The fraction of a particle still owed carries over: at 10 per second and steps of 0.016,
    // each step adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
    const double debt = std::min(
        static_cast<double>(emitDebt_) + std::max(0.0, static_cast<double>(s.rateOverTime)) * dt,
        capacity + 1);
    const int due = static_cast<int>(debt);
    emitDebt_ = static_cast<float>(debt - due);
    Emit(due);

    const double duration = std::max(1e-3f, s.duration);
    double from = time_;
    double to = static_cast<double>(time_) + dt;
    // The start is included and the end is not, so a burst on the boundary between two steps fires
    // once, in the later one.
    auto burstsIn = [&](double a, double b) {
        for (const ParticleBurst& burst : s.bursts)
            if (burst.time >= a && burst.time < b)
                Emit(burst.count);
    };
    // A one-shot system fires the bursts left before its end and stops emitting; its particles are
    // still stepped afterwards.
    if (to >= duration && !s.looping) {
        burstsIn(from, duration);
        playing_ = false;
        time_ = static_cast<float>(duration);
        return;
    }
    if (to >= duration) {
        // Whole loops, each with its bursts; past a capacity's worth of loops every
        // further one only emits into a full system, so the count stops there and a
        // huge or infinite step ends at once.
        burstsIn(from, duration);
        // With a duration of 2, a time of 1.5 and a step of 5, the end is 6.5: the first loop is
        // finished above, two whole ones follow, and the last call covers 0 to 0.5.
        const double loops = std::floor(to / duration);
        const double more = std::min(loops - 1, capacity);
        for (double i = 0; i < more; ++i)
            burstsIn(0, duration);
        // The remainder of an infinite time is not a number, so such a step restarts at 0.
        to = std::isfinite(to) ? std::fmod(to, duration) : 0.0;
        from = 0;
    }
    burstsIn(from, to);
    time_ = static_cast<float>(to);
}

void ParticleSystem::StepParticles(float dt) {
    const ParticleSettings& s = settings_;
    const Vec3 gravityStep{0, -kGravity * s.gravityModifier * dt, 0};
    // Clamped so that strong drag stops a particle instead of reversing it: a drag of 2 keeps 0.8
    // of the velocity over 0.1 seconds and none over a whole second.
    const float keep = std::max(0.0f, 1 - s.drag * dt);
    const bool colourChanges = !s.colorOverLifetime.keys.empty();
    const bool sizeChanges = !s.sizeOverLifetime.keys.empty();
    Particle* particles = particles_.data();
    int write = 0;
    for (int i = 0; i < count_; ++i) {
        Particle& p = particles[i];
        p.remainingLifetime -= dt;
        // Skipping without advancing write leaves a gap that the next survivor fills.
        if (p.remainingLifetime <= 0)
            continue;
        // Velocity changes before position, so gravity and drag already affect this step's
        // movement.
        p.velocity = (p.velocity + gravityStep) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        if (colourChanges || sizeChanges) {
            const float age = p.Age01();
            if (colourChanges)
                p.color = Multiply(p.startColor, s.colorOverLifetime.Evaluate(age));
            if (sizeChanges)
                p.size = p.startSize * s.sizeOverLifetime.Evaluate(age);
        }
        // Survivors close ranks in order, so the oldest stay first.
        if (write != i)
            particles[write] = p;
        ++write;
    }
    count_ = write;
}

}  // namespace engine
