#pragma once
// Engine::KeyframeCurve: a value over time given by keys (Keyframe): between two keys the value follows a cubic Hermite
// segment with the first key's out tangent and the second's in tangent; before the first key and after the last it
// holds their values. An infinite tangent on either side makes the segment a step (the first key's value).
//
// Weights and the weighted mode are kept with each key for callers that read them back, and do not shape the curve.
//
// Keys are kept sorted by time. A key whose time is not finite is refused; a NaN value or tangent counts as 0, so
// Evaluate always gives a finite value for a finite time (NaN time: the first key's value).

#include "engine/base/Enum.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace Engine
{

QB_ENUM(WeightedMode, int, None = 0, In = 1, Out = 2, Both = 3)

struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per second) on each side of the key.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    // Kept, unused (see the file comment).
    float inWeight = 0.0f;
    float outWeight = 0.0f;
    Engine::WeightedMode weightedMode = Engine::WeightedMode::None;

    Keyframe() = default;
    Keyframe(float time_, float value_) : time(time_), value(value_) {}
    Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_)
    {
    }
    Keyframe(float time_, float value_, float inTangent_, float outTangent_, float inWeight_, float outWeight_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_), inWeight(inWeight_),
          outWeight(outWeight_)
    {
    }

    bool operator==(const Keyframe&) const = default;
};

class KeyframeCurve
{
public:
    KeyframeCurve() = default;
    // The keys sorted by time (keys of equal time keep their order); refused keys are left out.
    KeyframeCurve(std::initializer_list<Keyframe> keys);
    explicit KeyframeCurve(std::span<const Keyframe> keys);

    // The value at `time` (see the file comment); 0 for a curve without keys.
    float Evaluate(float time) const;

    // Adds a key in time order; its index, or -1 when a key already has that time or the time is not finite.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces the key at `index` with `key`, moved to its place in time order; the new index, or -1 (nothing changed)
    // for an index out of range, a time another key has, or a time that is not finite.
    int MoveKey(int index, const Keyframe& key);
    // False for an index out of range.
    bool RemoveKey(int index);

    const std::vector<Keyframe>& Keys() const { return m_Keys; }
    void SetKeys(std::span<const Keyframe> keys);
    int Length() const { return static_cast<int>(m_Keys.size()); }
    // The key at `index`; throws IndexOutOfRangeException when out of range.
    const Keyframe& operator[](int index) const;

    bool operator==(const KeyframeCurve&) const = default;

private:
    std::vector<Keyframe> m_Keys;
};

} // namespace Engine
