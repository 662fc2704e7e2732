#pragma once
// The member rules shared by Pair and Triple: how one member hashes, compares and prints.
//  - integers hash as themselves and compare by value;
//  - floats hash as their IEEE bits read as a signed integer, with +0 and -0 both 0 and every NaN 0x7F800000, and
//    compare equal when their values are equal or both are NaN;
//  - 3D vectors hash as h(x) ^ (h(y) << 2) ^ (h(z) >> 2) (arithmetic shift) and compare component by component as
//    floats, without tolerance;
//  - references (Ptr, shared_ptr, Value) use the referenced object's own Equals and GetHashCode; an empty reference
//    hashes as 0 and equals only an empty reference;
//  - texts compare by content and hash by a fixed FNV-1a of their bytes (stable from run to run).
// A member prints in its ordinary text form; a 3D vector with two decimals per component.

#include "engine/base/Number.h"
#include "engine/base/Ptr.h"
#include "engine/base/Value.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

namespace QBTools::TupleMembers
{

inline int32_t HashFloat(float f)
{
    if (f == 0.0f) return 0;
    if (std::isnan(f)) return 0x7F800000;
    int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

inline bool EqualFloats(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

template <class T>
struct IsReference : std::false_type
{
};
template <class T>
struct IsReference<Engine::Ptr<T>> : std::true_type
{
};
template <class T>
struct IsReference<std::shared_ptr<T>> : std::true_type
{
};

template <class T>
auto* Raw(const Engine::Ptr<T>& reference)
{
    return reference.Get();
}
template <class T>
auto* Raw(const std::shared_ptr<T>& reference)
{
    return reference.get();
}

template <class T>
int32_t Hash(const T& member)
{
    if constexpr (std::is_same_v<T, float>)
        return HashFloat(member);
    else if constexpr (std::is_same_v<T, bool>)
        return member ? 1 : 0;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return static_cast<int32_t>(member);
    else if constexpr (std::is_same_v<T, Engine::Vector3>)
        return static_cast<int32_t>(static_cast<uint32_t>(HashFloat(member.x)) ^
                                    (static_cast<uint32_t>(HashFloat(member.y)) << 2) ^
                                    static_cast<uint32_t>(HashFloat(member.z) >> 2));
    else if constexpr (std::is_same_v<T, Engine::Vector2>)
        return static_cast<int32_t>(static_cast<uint32_t>(HashFloat(member.x)) ^
                                    (static_cast<uint32_t>(HashFloat(member.y)) << 2));
    else if constexpr (std::is_same_v<T, std::string>)
    {
        uint32_t h = 2166136261u;
        for (const char c : member)
            h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
        return static_cast<int32_t>(h);
    }
    else if constexpr (std::is_same_v<T, Engine::Value>)
        return member.IsNone() ? 0 : member.GetHashCode();
    else if constexpr (IsReference<T>::value)
        return Raw(member) ? Raw(member)->GetHashCode() : 0;
    else
        return member.GetHashCode();
}

template <class T>
bool Equal(const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, float>)
        return EqualFloats(a, b);
    else if constexpr (std::is_same_v<T, Engine::Vector3>)
        return EqualFloats(a.x, b.x) && EqualFloats(a.y, b.y) && EqualFloats(a.z, b.z);
    else if constexpr (std::is_same_v<T, Engine::Vector2>)
        return EqualFloats(a.x, b.x) && EqualFloats(a.y, b.y);
    else if constexpr (std::is_same_v<T, Engine::Value>)
        return a.Equals(b);
    else if constexpr (IsReference<T>::value)
    {
        if (!Raw(a) || !Raw(b)) return !Raw(a) && !Raw(b);
        return Raw(a)->Equals(*Raw(b));
    }
    else
        return a == b;
}

template <class T>
std::string Text(const T& member)
{
    if constexpr (std::is_same_v<T, bool>)
        return member ? "True" : "False";
    else if constexpr (Engine::ReflectedEnum<T>)
        return Engine::EnumName(member);
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double> ||
                       (std::is_integral_v<T> && sizeof(T) >= 4))
        return Engine::Number::ToString(member);
    else if constexpr (std::is_integral_v<T>)
        return Engine::Number::ToString(static_cast<int32_t>(member));
    else if constexpr (std::is_same_v<T, Engine::Vector3> || std::is_same_v<T, Engine::Vector2>)
        return member.ToString("F2");
    else if constexpr (std::is_same_v<T, std::string>)
        return member;
    else if constexpr (std::is_same_v<T, Engine::Value>)
        return member.ToString();
    else if constexpr (IsReference<T>::value)
        return Raw(member) ? Raw(member)->ToString() : std::string();
    else
        return member.ToString();
}

} // namespace QBTools::TupleMembers
