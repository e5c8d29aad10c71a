#pragma once
// A CPU particle system: particles born from a shape at the object, flying with a
// speed, gravity and drag, changing colour and size over their life, dying when their
// lifetime runs out. It emits continuously (rateOverTime), in timed bursts, and on
// request (Emit, with per-call overrides of the start values).
//
// Capacity is fixed (SetCapacity, 1000 by default): the particles live in one buffer
// made when the capacity is set, and a running system allocates nothing. Emission
// beyond the capacity drops the extra particles without a word.
//
// Time: the game's scaled time, or real time when settings.useUnscaledTime. The system
// simulates in its Update; read or steer particles after that (in LateUpdate), before
// the frame is drawn.
//
// Live access: LiveParticles() is the live buffer itself (read and write in place);
// GetParticles/SetParticles copy out and back. Set a particle's remaining lifetime to 0
// to end it.
//
// Drawn by a ParticleSystemRenderer on the same object.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/particles/Particle.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ParticleShape {
    Point,   // from the object's position, in every direction
    Circle,  // from a circle in the object's x-y plane, outward
    Cone,    // along the object's forward axis (+z), spread by an angle, from a disc
};

enum class SimulationSpace { World, Local };

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
};

struct ParticleSettings {
    // --- main ---
    float duration = 5;  // one cycle, seconds
    bool looping = true;
    bool playOnAwake = true;  // plays from the component's Start
    FloatRange startLifetime{5};
    FloatRange startSpeed{5};
    FloatRange startSize{1};
    FloatRange startRotation{0};    // degrees
    FloatRange angularVelocity{0};  // degrees per second
    Color startColor = Color::White();
    std::optional<Color> startColorMax;  // set: each particle picks between the two
    float gravityModifier = 0;           // times 9.81 units per second squared, down
    float drag = 0;                      // share of its speed a particle loses per second
    SimulationSpace simulationSpace = SimulationSpace::World;
    bool useUnscaledTime = false;
    // --- emission ---
    float rateOverTime = 10;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    // --- shape ---
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;  // circle and cone base
    float shapeAngle = 25;  // cone, degrees from the axis
    float shapeArc = 360;   // circle, degrees
    bool randomizeDirection = false;
    // --- over lifetime ---
    LifetimeGradient colorOverLifetime;
    LifetimeCurve sizeOverLifetime;
};

// Per-call overrides of Emit; unset fields take the system's settings.
struct EmitParams {
    std::optional<Vec3> position;  // in the simulation space; replaces the shape's point
    std::optional<Vec3> velocity;
    std::optional<float> startSize;
    std::optional<Color> startColor;
    std::optional<float> startLifetime;
    std::optional<float> rotation;
};

enum class StopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem final : public Component {
  public:
    ParticleSystem();

    ParticleSettings& Settings() { return settings_; }
    const ParticleSettings& Settings() const { return settings_; }
    // Makes room for `capacity` particles (at least 1), dropping any beyond it.
    void SetCapacity(int capacity);
    int Capacity() const { return static_cast<int>(particles_.size()); }

    void Play();
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear() { count_ = 0; }
    bool IsPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool IsRunning() const { return playing_ || count_ > 0; }
    float Time() const { return time_; }

    // Emits now, at the object, whether playing or not.
    void Emit(int count);
    void Emit(const EmitParams& params, int count);

    int ParticleCount() const { return count_; }
    std::span<Particle> LiveParticles() {
        return {particles_.data(), static_cast<std::size_t>(count_)};
    }
    std::span<const Particle> LiveParticles() const {
        return {particles_.data(), static_cast<std::size_t>(count_)};
    }
    // Copies up to out.size() live particles; returns how many.
    int GetParticles(std::span<Particle> out) const;
    // Replaces the live particles with these (up to the capacity).
    void SetParticles(std::span<const Particle> particles);

    // Advances by `seconds` (what Update does with the frame's time); for tests and
    // prewarming. Any step returns at once: a huge or infinite one ends every particle
    // and emits at most what fills the system; a NaN or negative one does nothing.
    void Simulate(float seconds);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void EmitOne(const EmitParams* params);
    float Random01();
    void StepEmission(float dt);
    void StepParticles(float dt);

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    int count_ = 0;
    bool playing_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
    std::uint32_t rng_ = 0x9e3779b9u;
    std::uint32_t nextSeed_ = 1;
};

}  // namespace engine
