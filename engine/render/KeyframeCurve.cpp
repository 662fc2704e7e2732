/*
 * Keeps a list of keys sorted by time and interpolates between neighbours. Keys enter through
 * SetKeys, AddKey or MoveKey, which all pass them through Sanitize and preserve the order.
 * Evaluate relies on both: its binary search needs sorted times, and its arithmetic needs finite
 * times and values.
 */
#include "engine/render/KeyframeCurve.h"

#include "engine/base/Exception.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine
{

namespace
{

// A key the curve can hold: a finite time; NaN values and tangents become 0 (infinite tangents are steps).
bool Sanitize(Keyframe& key)
{
    if (!std::isfinite(key.time)) return false;
    // An infinite value becomes 0 as well, while an infinite tangent is kept because Evaluate
    // reads it as a step.
    if (!std::isfinite(key.value)) key.value = 0.0f;
    if (std::isnan(key.inTangent)) key.inTangent = 0.0f;
    if (std::isnan(key.outTangent)) key.outTangent = 0.0f;
    return true;
}

bool Earlier(const Keyframe& a, const Keyframe& b)
{
    return a.time < b.time;
}

} // namespace

KeyframeCurve::KeyframeCurve(std::initializer_list<Keyframe> keys)
    : KeyframeCurve(std::span<const Keyframe>(keys.begin(), keys.size()))
{
}

KeyframeCurve::KeyframeCurve(std::span<const Keyframe> keys)
{
    SetKeys(keys);
}

// Unlike AddKey, this accepts several keys of equal time; the stable sort keeps them in the order
// given.
void KeyframeCurve::SetKeys(std::span<const Keyframe> keys)
{
    m_Keys.clear();
    m_Keys.reserve(keys.size());
    for (Keyframe key : keys)
        if (Sanitize(key)) m_Keys.push_back(key);
    std::stable_sort(m_Keys.begin(), m_Keys.end(), &Earlier);
}

float KeyframeCurve::Evaluate(float time) const
{
    if (m_Keys.empty()) return 0.0f;
    const Keyframe& first = m_Keys.front();
    const Keyframe& last = m_Keys.back();
    if (std::isnan(time) || time <= first.time) return first.value;
    if (time >= last.time) return last.value;
    // first.time < time < last.time: the segment [a, b] with a.time <= time < b.time exists and has a length.
    const auto next =
        std::upper_bound(m_Keys.begin(), m_Keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    // With keys at 0, 1, 1 and 2, time 1 finds the key at 2 as next and the later key at 1 as a,
    // so the span is never zero.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights for s from 0 to 1. Tangents are slopes per second, hence the factor span
    // below. Keys (0, 0) and (2, 10) with flat tangents give s = 0.25 and h01 = 0.15625 at time
    // 0.5, so the value is 1.5625.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    const float value = h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
    if (std::isfinite(value)) return value;
    // Tangents too steep for a float: the straight line between the keys.
    const float line = a.value + (b.value - a.value) * s;
    // The difference of two huge values can itself overflow; the first key's value is finite.
    return std::isfinite(line) ? line : a.value;
}

int KeyframeCurve::AddKey(const Keyframe& key)
{
    Keyframe added = key;
    if (!Sanitize(added)) return -1;
    const auto at = std::lower_bound(m_Keys.begin(), m_Keys.end(), added, &Earlier);
    // lower_bound gives the first key not earlier than the new one, so a key of the same time can
    // only start here.
    if (at != m_Keys.end() && at->time == added.time) return -1;
    const auto inserted = m_Keys.insert(at, added);
    return static_cast<int>(inserted - m_Keys.begin());
}

int KeyframeCurve::MoveKey(int index, const Keyframe& key)
{
    if (index < 0 || index >= Length()) return -1;
    Keyframe moved = key;
    if (!Sanitize(moved)) return -1;
    // Checked before the erase, so a refused move leaves the curve untouched.
    for (int i = 0; i < Length(); ++i)
        if (i != index && m_Keys[static_cast<size_t>(i)].time == moved.time) return -1;
    m_Keys.erase(m_Keys.begin() + index);
    // The place is searched after the erase, so the index fits the final list: moving key 0 of
    // times 0, 1, 2 to 1.5 returns 1.
    const auto at = std::lower_bound(m_Keys.begin(), m_Keys.end(), moved, &Earlier);
    const auto inserted = m_Keys.insert(at, moved);
    return static_cast<int>(inserted - m_Keys.begin());
}

bool KeyframeCurve::RemoveKey(int index)
{
    if (index < 0 || index >= Length()) return false;
    m_Keys.erase(m_Keys.begin() + index);
    return true;
}

const Keyframe& KeyframeCurve::operator[](int index) const
{
    if (index < 0 || index >= Length())
        throw IndexOutOfRangeException("Index " + std::to_string(index) + " is outside the curve's " +
                                       std::to_string(Length()) + " keys.");
    return m_Keys[static_cast<size_t>(index)];
}

} // namespace Engine
