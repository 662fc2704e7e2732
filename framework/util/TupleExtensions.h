#pragma once
// Conversions between pairs and triples and the engine's 2D and 3D vectors: PairExtensions, IntPairExtensions and
// TripleExtensions. Every conversion to integer members widens the component to double and rounds it to the nearest
// integer, ties to the even one (2.5 -> 2, -3.5 -> -4); NaN gives 0 and values beyond the int range clamp to it.

#include "engine/base/Number.h"
#include "engine/base/Ptr.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "framework/util/IntPair.h"
#include "framework/util/Pair.h"
#include "framework/util/Triple.h"

#include <cmath>
#include <cstdint>

namespace QBTools
{

namespace TupleRounding
{
inline int32_t ToNearestEven(float component)
{
    return Engine::Number::ToInt32(std::nearbyint(static_cast<double>(component)));
}
} // namespace TupleRounding

class PairExtensions
{
public:
    static Engine::Vector2 ToVector2(const Pair<int32_t, int32_t>& pair)
    {
        return {static_cast<float>(pair.A()), static_cast<float>(pair.B())};
    }
    static Engine::Vector2 ToVector2(const Pair<float, float>& pair) { return {pair.A(), pair.B()}; }
    static Engine::Ptr<Pair<int32_t, int32_t>> ToPairIntInt(const Engine::Vector2& v)
    {
        return Engine::Ptr<Pair<int32_t, int32_t>>(
            Engine::New<Pair<int32_t, int32_t>>(TupleRounding::ToNearestEven(v.x), TupleRounding::ToNearestEven(v.y)));
    }
    static Engine::Ptr<Pair<float, float>> ToPairFloatFloat(const Engine::Vector2& v)
    {
        return Engine::Ptr<Pair<float, float>>(Engine::New<Pair<float, float>>(v.x, v.y));
    }
};

class IntPairExtensions
{
public:
    static Engine::Vector2 ToVector2(const IntPair& pair)
    {
        return {static_cast<float>(pair.A()), static_cast<float>(pair.B())};
    }
    static Engine::Ptr<IntPair> ToIntPair(const Engine::Vector2& v)
    {
        return Engine::Ptr<IntPair>(
            Engine::New<IntPair>(TupleRounding::ToNearestEven(v.x), TupleRounding::ToNearestEven(v.y)));
    }
};

class TripleExtensions
{
public:
    static Engine::Vector3 ToVector3(const Triple<int32_t, int32_t, int32_t>& triple)
    {
        return {static_cast<float>(triple.A), static_cast<float>(triple.B), static_cast<float>(triple.C)};
    }
    static Engine::Vector3 ToVector3(const Triple<float, float, float>& triple)
    {
        return {triple.A, triple.B, triple.C};
    }
    static Engine::Ptr<Triple<int32_t, int32_t, int32_t>> ToIntTriple(const Engine::Vector3& v)
    {
        return Engine::Ptr<Triple<int32_t, int32_t, int32_t>>(Engine::New<Triple<int32_t, int32_t, int32_t>>(
            TupleRounding::ToNearestEven(v.x), TupleRounding::ToNearestEven(v.y), TupleRounding::ToNearestEven(v.z)));
    }
    static Engine::Ptr<Triple<float, float, float>> ToFloatTriple(const Engine::Vector3& v)
    {
        return Engine::Ptr<Triple<float, float, float>>(Engine::New<Triple<float, float, float>>(v.x, v.y, v.z));
    }
};

} // namespace QBTools
