/*
 * Simulates particles on the CPU. Each late frame calls Simulate, which ages and moves the live
 * particles, removes the expired ones, then hands the elapsed part of the cycle to EmitOver. That
 * turns bursts and the emission rate into EmitOne calls, each with the age the particle has
 * reached by the end of the step. Play resets the clock, the emission debt and the random state
 * that these steps share. Settings are stored raw and made finite or clamped where the simulation
 * uses them.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/base/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace Engine
{

namespace
{
// Keeps the cycle length above zero, which the cycle loop and the fmod in Simulate need.
constexpr float c_MinDuration = 0.05f;
const Vector3 c_Gravity(0.0f, -9.81f, 0.0f);

// Replaces NaN and infinity, which would otherwise spread into every position computed from the
// setting.
float Finite(float v, float fallback)
{
    return std::isfinite(v) ? v : fallback;
}
} // namespace

// The two lists run in parallel: entry i of both describes one burst, so they must grow and shrink
// together. Times need no order, as EmitOver scans them all.
void ParticleSystem::AddBurst(float time, int count)
{
    m_BurstTimes.push_back(time);
    m_BurstCounts.push_back(count);
}

void ParticleSystem::ClearBursts()
{
    m_BurstTimes.clear();
    m_BurstCounts.clear();
}

// The setter stores any value, so users of the limit go through this: -5 gives 0 and 200000 gives
// 100000.
int ParticleSystem::CheckedMaxParticles() const
{
    return Mathf::Clamp(m_MaxParticles, 0, c_MaxParticleLimit);
}

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F f)
{
    // This system is handled first and skipped in the search result, so f runs on it once. Without
    // an owner there is nothing more to search.
    f(*this);
    if (!withChildren || !Owner()) return;
    for (const auto& system : Owner()->GetComponentsInChildren<ParticleSystem>(true))
        if (system.Get() != this) f(*system.Get());
}

void ParticleSystem::Play(bool withChildren)
{
    ForEachSystem(withChildren,
                  [](ParticleSystem& s)
                  {
                      if (s.m_Playing && s.m_Emitting) return; // already playing: goes on
                      // Also reached by a non-looping system whose emission ended while particles
                      // live: it restarts, and those particles stay.
                      s.m_Playing = true;
                      s.m_Emitting = true;
                      s.m_Time = 0.0f;
                      s.m_EmissionDebt = 0.0f;
                      // An xorshift state of 0 would stay 0 for ever, so seed 0 is replaced by a
                      // fixed non-zero value.
                      s.m_Random = s.m_RandomSeed != 0 ? s.m_RandomSeed : 0x9E3779B9u;
                      s.m_Particles.reserve(static_cast<size_t>(s.CheckedMaxParticles()));
                  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior)
{
    ForEachSystem(withChildren,
                  [behavior](ParticleSystem& s)
                  {
                      // Particles left alive still move and expire, because Simulate ages them
                      // whether or not the system plays.
                      s.m_Playing = false;
                      s.m_Emitting = false;
                      if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) s.m_Particles.clear();
                  });
}

void ParticleSystem::Clear(bool withChildren)
{
    ForEachSystem(withChildren, [](ParticleSystem& s) { s.m_Particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const
{
    if (m_Playing || !m_Particles.empty()) return true;
    if (!withChildren || !Owner()) return false;
    for (const auto& system : Owner()->GetComponentsInChildren<ParticleSystem>(true))
        if (system.Get() != this && (system->m_Playing || !system->m_Particles.empty())) return true;
    return false;
}

float ParticleSystem::NextRandom()
{
    // xorshift32: a small generator of our own, so that a seed gives the same effect everywhere.
    uint32_t x = m_Random;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    m_Random = x;
    // The upper 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to
    // 1. An x >> 8 of 8388608 gives 0.5.
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count; ++i)
        EmitOne(0.0f);
}

void ParticleSystem::EmitOne(float age)
{
    // A full system returns before any random number is drawn. The order of the draws below
    // decides what a seed looks like, so reordering them changes existing effects.
    if (m_Particles.size() >= static_cast<size_t>(CheckedMaxParticles())) return;
    const float radius = Mathf::Max(Finite(m_ShapeRadius, 0.0f), 0.0f);
    Vector3 direction;
    Vector3 position;
    switch (m_ShapeType)
    {
    case ParticleSystemShapeType::Sphere:
    {
        // A uniform height z with a uniform angle phi spreads directions evenly over the sphere.
        // For z = 0.6 the ring radius r is 0.8; the Max guards the root against rounding below
        // zero.
        const float z = NextRandom() * 2.0f - 1.0f;
        const float phi = NextRandom() * 2.0f * Mathf::PI;
        const float r = Mathf::Sqrt(Mathf::Max(0.0f, 1.0f - z * z));
        direction = Vector3(r * Mathf::Cos(phi), r * Mathf::Sin(phi), z);
        position = direction * (radius * NextRandom());
        break;
    }
    case ParticleSystemShapeType::Circle:
    {
        const float phi = NextRandom() * 2.0f * Mathf::PI;
        direction = Vector3(Mathf::Cos(phi), Mathf::Sin(phi), 0.0f);
        position = direction * (radius * NextRandom());
        break;
    }
    case ParticleSystemShapeType::Cone:
    default:
    {
        const float theta = Mathf::Clamp(Finite(m_ShapeAngle, 0.0f), 0.0f, 90.0f) * Mathf::Deg2Rad * NextRandom();
        const float phi = NextRandom() * 2.0f * Mathf::PI;
        direction =
            Vector3(Mathf::Sin(theta) * Mathf::Cos(phi), Mathf::Cos(theta), Mathf::Sin(theta) * Mathf::Sin(phi));
        // The square root spreads the points evenly over the disc: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the area. Sharing phi with the direction makes
        // particles lean outward from where they start.
        const float at = radius * Mathf::Sqrt(NextRandom());
        position = Vector3(at * Mathf::Cos(phi), 0.0f, at * Mathf::Sin(phi));
        break;
    }
    }
    Particle p;
    p.position = position;
    p.velocity = direction * Finite(m_StartSpeed, 0.0f);
    p.lifetime = Mathf::Max(Finite(m_StartLifetime, 0.0f), 0.0f);
    if (age >= p.lifetime && age > 0) return; // born and gone within the step
    p.age = age;
    // Catches up the missed time in one step, velocity before position as in Simulate. At speed 5
    // straight up, gravity modifier 1 and age 0.1, the velocity becomes 4.019 and the height
    // 0.4019.
    p.velocity += c_Gravity * (Finite(m_GravityModifier, 0.0f) * age);
    p.position += p.velocity * age;
    if (m_SimulationSpace == ParticleSystemSimulationSpace::World && Owner())
    {
        // World particles are converted once, at birth; later movement of the node does not carry
        // them along.
        const Matrix4x4 m = GetNode().LocalToWorldMatrix();
        p.position = m.MultiplyPoint3x4(p.position);
        p.velocity = m.MultiplyVector(p.velocity);
    }
    m_Particles.push_back(p);
}

void ParticleSystem::EmitOver(float from, float to, float after)
{
    // Bursts whose time lies in [from, to), then the rate for the time between; each particle is as old as the
    // time left in the step since its emission.
    for (size_t i = 0; i < m_BurstTimes.size() && i < m_BurstCounts.size(); ++i)
        if (m_BurstTimes[i] >= from && m_BurstTimes[i] < to)
            for (int n = 0; n < m_BurstCounts[i] && n < CheckedMaxParticles(); ++n)
                EmitOne(to - m_BurstTimes[i] + after);
    const float rate = Mathf::Max(Finite(m_EmissionRate, 0.0f), 0.0f);
    if (rate <= 0.0f) return;
    // The debt from before this step places the emissions in time. At rate 10 over [0, 0.25) with
    // no debt, particles are born at 0.1 and 0.2 and 0.5 stays owed. The next step then emits
    // first at 0.25 + (1 - 0.5) / 10 = 0.3.
    const float owed = m_EmissionDebt;
    m_EmissionDebt += rate * (to - from);
    // At most the maximum count per step: a huge rate cannot loop for ever.
    int budget = CheckedMaxParticles();
    for (int k = 1; m_EmissionDebt >= 1.0f && budget-- > 0; ++k)
    {
        m_EmissionDebt -= 1.0f;
        const float at = from + (static_cast<float>(k) - owed) / rate;
        EmitOne(Mathf::Max(0.0f, to - at) + after);
    }
    // Whole particles still owed after the budget ran out are dropped, so they do not pour out in
    // later steps.
    if (m_EmissionDebt >= 1.0f) m_EmissionDebt = 0.0f;
}

void ParticleSystem::Simulate(float seconds)
{
    // A negative or non-finite step becomes 0 and leaves the system untouched.
    const float dt = Mathf::Max(Finite(seconds * m_SimulationSpeed, 0.0f), 0.0f);
    if (dt <= 0.0f) return;
    const float duration = Mathf::Max(Finite(m_Duration, c_MinDuration), c_MinDuration);

    // Particles already out age first, so that new ones start at age 0.
    const Vector3 gravity = c_Gravity * Finite(m_GravityModifier, 0.0f);
    // Survivors are moved to the front in place, in their old order. The write position never
    // passes the read position, and shrinking the list allocates nothing.
    size_t kept = 0;
    for (size_t i = 0; i < m_Particles.size(); ++i)
    {
        Particle p = m_Particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        m_Particles[kept++] = p;
    }
    m_Particles.resize(kept);

    if (m_Playing && m_Emitting)
    {
        float from = m_Time;
        float to = m_Time + dt;
        if (m_Looping)
        {
            // Cycle by cycle; a step longer than several cycles only runs the last few.
            int cycles = 0;
            while (to >= duration && cycles++ < 4)
            {
                // With duration 5, time 4.9 and a step of 0.3, this emits over [4.9, 5) with 0.2
                // seconds still to go, then the call after the loop covers [0, 0.2).
                to -= duration;
                EmitOver(from, duration, to);
                from = 0.0f;
            }
            // Whole cycles beyond the four are skipped and only the position in the cycle is kept:
            // 2.5 with duration 1 becomes 0.5.
            if (to >= duration) to = std::fmod(to, duration);
            EmitOver(from, to, 0.0f);
            m_Time = to;
        }
        else
        {
            // Emission stops at the duration, but the rest of the step still counts towards the
            // age of the new particles.
            EmitOver(from, Mathf::Min(to, duration), Mathf::Max(0.0f, to - duration));
            m_Time = Mathf::Min(to, duration);
            if (to >= duration) m_Emitting = false;
        }
    }
    // A non-looping system plays until its emission ended and its last particle died.
    if (m_Playing && !m_Emitting && m_Particles.empty()) m_Playing = false;
}

float ParticleSystem::SizeOf(const Particle& particle) const
{
    // A lifetime of 0 counts as the end of life, which avoids a division by zero. Halfway through
    // life, a start size of 2 with end multiplier 0.5 gives 1.5.
    const float t = particle.lifetime > 0 ? Mathf::Clamp01(particle.age / particle.lifetime) : 1.0f;
    return m_StartSize * Mathf::Lerp(1.0f, m_EndSizeMultiplier, t);
}

Color ParticleSystem::ColorOf(const Particle& particle) const
{
    const float t = particle.lifetime > 0 ? Mathf::Clamp01(particle.age / particle.lifetime) : 1.0f;
    return Color::Lerp(m_StartColor, m_EndColor, t);
}

Engine::Bounds ParticleSystem::LocalBounds() const
{
    if (m_Particles.empty()) return Engine::Bounds();
    const bool world = m_SimulationSpace == ParticleSystemSimulationSpace::World && Owner();
    // World particles are brought back into the node's space, because the caller expects local
    // bounds.
    const Matrix4x4 toLocal = world ? GetNode().WorldToLocalMatrix() : Matrix4x4::Identity();
    auto local = [&](const Particle& p) { return world ? toLocal.MultiplyPoint3x4(p.position) : p.position; };
    Engine::Bounds b(local(m_Particles.front()), Vector3(0, 0, 0));
    float largest = 0.0f;
    for (const Particle& p : m_Particles)
    {
        b.Encapsulate(local(p));
        largest = Mathf::Max(largest, SizeOf(p));
    }
    // The box so far holds only particle positions, so it grows by the largest current size.
    b.Expand(largest);
    return b;
}

void ParticleSystem::OnEnable()
{
    Renderer::OnEnable();
    // Plays this system alone; systems below it start from their own OnEnable.
    if (m_PlayOnAwake) Play(false);
}

void ParticleSystem::OnDisable()
{
    Renderer::OnDisable();
    // Clearing here means that enabling the system again begins without leftover particles.
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::OnLateFrame()
{
    // Runs while stopped too, so that remaining particles can finish their lives.
    Simulate(m_UseUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

} // namespace Engine
