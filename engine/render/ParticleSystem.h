#pragma once
// Engine::ParticleSystem: a seeded particle effect that the window draws. While playing it emits particles at a
// rate and in bursts from its shape; each particle lives for the start lifetime, moving at the start speed (bent by
// gravity), its size and colour going from the start values to the end values over its life.
//
// Playback: Play starts from time 0 with the random generator reset to the seed, so that a play is the same every
// time. A looping system plays until stopped; a non-looping one emits for its duration and keeps playing until its
// last particle died. Stop ends the emission at once (IsPlaying turns false); the particles already out live to
// their end unless the stop clears them. The simulation advances in the late pass by the frame time (scaled unless
// set otherwise) while the system is enabled on an active object. With play-on-awake, enabling it plays it.
//
// Memory: the particle list is reserved at Play for the maximum count; emission beyond it is dropped, and a frame
// allocates nothing.

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector3.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine
{

QB_ENUM(ParticleSystemSimulationSpace, int, Local = 0, World = 1)
QB_ENUM(ParticleSystemShapeType, int, Sphere = 0, Circle = 1, Cone = 2)
QB_ENUM(ParticleSystemStopBehavior, int, StopEmittingAndClear = 0, StopEmitting = 1)

class ParticleSystem : public Renderer
{
public:
    // The largest maximum particle count a system takes; larger values are clamped to it.
    static constexpr int c_MaxParticleLimit = 100000;

    // One live particle. Position and velocity are in the node's space (Local simulation) or in world space (World).
    struct Particle
    {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;      // seconds since emission
        float lifetime = 1.0f; // seconds it lives in all
    };

    ParticleSystem() = default;

    // Settings. Durations in seconds, speeds in units per second, sizes in world units.
    float Duration() const { return m_Duration; }
    void SetDuration(float seconds) { m_Duration = seconds; }
    bool Looping() const { return m_Looping; }
    void SetLooping(bool looping) { m_Looping = looping; }
    bool PlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    float StartLifetime() const { return m_StartLifetime; }
    void SetStartLifetime(float seconds) { m_StartLifetime = seconds; }
    float StartSpeed() const { return m_StartSpeed; }
    void SetStartSpeed(float speed) { m_StartSpeed = speed; }
    float StartSize() const { return m_StartSize; }
    void SetStartSize(float size) { m_StartSize = size; }
    // The size at the end of a particle's life as a multiple of the start size.
    float EndSizeMultiplier() const { return m_EndSizeMultiplier; }
    void SetEndSizeMultiplier(float multiplier) { m_EndSizeMultiplier = multiplier; }
    const Color& StartColor() const { return m_StartColor; }
    void SetStartColor(const Color& color) { m_StartColor = color; }
    const Color& EndColor() const { return m_EndColor; }
    void SetEndColor(const Color& color) { m_EndColor = color; }
    // Particles per second while emitting.
    float EmissionRate() const { return m_EmissionRate; }
    void SetEmissionRate(float rate) { m_EmissionRate = rate; }
    // A burst of `count` particles at `time` seconds into each cycle (times at or past the duration never fire).
    void AddBurst(float time, int count);
    void ClearBursts();
    int MaxParticles() const { return m_MaxParticles; }
    void SetMaxParticles(int count) { m_MaxParticles = count; }
    // Multiplies the world's gravity (0, -9.81, 0) acting on the particles.
    float GravityModifier() const { return m_GravityModifier; }
    void SetGravityModifier(float modifier) { m_GravityModifier = modifier; }
    ParticleSystemSimulationSpace SimulationSpace() const { return m_SimulationSpace; }
    void SetSimulationSpace(ParticleSystemSimulationSpace space) { m_SimulationSpace = space; }
    // Multiplies the frame time the simulation advances by.
    float SimulationSpeed() const { return m_SimulationSpeed; }
    void SetSimulationSpeed(float speed) { m_SimulationSpeed = speed; }
    bool UseUnscaledTime() const { return m_UseUnscaledTime; }
    void SetUseUnscaledTime(bool unscaled) { m_UseUnscaledTime = unscaled; }
    // Emission shape: Sphere (any direction, from within the radius), Circle (directions in the node's xy plane),
    // Cone (within `ShapeAngle` degrees of the node's up axis, from a disc of the radius).
    ParticleSystemShapeType ShapeType() const { return m_ShapeType; }
    void SetShapeType(ParticleSystemShapeType type) { m_ShapeType = type; }
    float ShapeRadius() const { return m_ShapeRadius; }
    void SetShapeRadius(float radius) { m_ShapeRadius = radius; }
    float ShapeAngle() const { return m_ShapeAngle; }
    void SetShapeAngle(float degrees) { m_ShapeAngle = degrees; }
    uint32_t RandomSeed() const { return m_RandomSeed; }
    void SetRandomSeed(uint32_t seed) { m_RandomSeed = seed; }

    // Playback. `withChildren` does the same to every particle system below this one's object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes every live particle (the playback state is kept).
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not (within the maximum count).
    void Emit(int count);
    // Advances the simulation by `seconds` (what each frame does).
    void Simulate(float seconds);

    bool IsPlaying() const { return m_Playing; }
    bool IsEmitting() const { return m_Playing && m_Emitting; }
    // Playing, or particles still alive; with children, any system below counts too.
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float Time() const { return m_Time; }
    int ParticleCount() const { return static_cast<int>(m_Particles.size()); }
    // The live particles, oldest first. Valid until the next simulation step or playback call.
    std::span<const Particle> Particles() const { return m_Particles; }
    // A particle's current size and colour.
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;

    // The box around the live particles in the node's space; a zero box when none lives.
    Engine::Bounds LocalBounds() const override;
    std::string_view DefaultShaderName() const override { return Shader::c_ParticleDefault; }

    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    friend void RegisterRenderTypes();
    template <class F>
    void ForEachSystem(bool withChildren, F f);
    // Emits one particle that has lived `age` seconds already (emitted that long before the end of the step).
    void EmitOne(float age);
    // Emission for cycle times [from, to), the step ending `after` seconds after `to`.
    void EmitOver(float from, float to, float after);
    float NextRandom();
    int CheckedMaxParticles() const;

    float m_Duration = 5.0f;
    bool m_Looping = true;
    bool m_PlayOnAwake = true;
    float m_StartLifetime = 5.0f;
    float m_StartSpeed = 5.0f;
    float m_StartSize = 1.0f;
    float m_EndSizeMultiplier = 1.0f;
    Color m_StartColor = Color::White();
    Color m_EndColor = Color::White();
    float m_EmissionRate = 10.0f;
    std::vector<float> m_BurstTimes;
    std::vector<int> m_BurstCounts;
    int m_MaxParticles = 1000;
    float m_GravityModifier = 0.0f;
    ParticleSystemSimulationSpace m_SimulationSpace = ParticleSystemSimulationSpace::Local;
    float m_SimulationSpeed = 1.0f;
    bool m_UseUnscaledTime = false;
    ParticleSystemShapeType m_ShapeType = ParticleSystemShapeType::Cone;
    float m_ShapeRadius = 1.0f;
    float m_ShapeAngle = 25.0f;
    uint32_t m_RandomSeed = 0;

    bool m_Playing = false;
    bool m_Emitting = false;
    float m_Time = 0.0f;
    float m_EmissionDebt = 0.0f;
    uint32_t m_Random = 1;
    std::vector<Particle> m_Particles;
};

} // namespace Engine
