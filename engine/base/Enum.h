#pragma once
// Enumerations with reflection: member names and values, parse and print as the managed runtime does.
//
//   QB_ENUM(EMap, int, MapMenu = 0, Basilique = 1, Count)         // at namespace scope
//   QB_NESTED_ENUM(EQueue, int, Clear, Push)                      // inside a class body
//
// Member values may be integer literals (decimal, hex, negative), earlier member names, and '|' or '<<' of those.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine
{

struct EnumMember
{
    std::string name;
    int64_t value = 0;
};

// Reflection data of one enumeration; one instance per enumeration type for the whole process.
struct EnumInfo
{
    std::string name;       // "EMap"
    std::string fullName;   // "VUDaza.Const.EMap"
    std::string underlying; // "System.Int32"
    std::vector<EnumMember> members; // declaration order

    // The first declared member with this value, or nullptr.
    const EnumMember* FindByValue(int64_t value) const;
    const EnumMember* FindByName(std::string_view name, bool ignoreCase) const;
    // The member name, or the number in decimal for an undefined value.
    std::string NameOf(int64_t value) const;
    // The runtime's Enum.TryParse: a number (any value), a member name, or names joined with ',' (values or-ed).
    bool TryParse(std::string_view text, bool ignoreCase, int64_t& out) const;
};

namespace detail
{
EnumInfo MakeEnumInfo(const std::type_info& type, const char* source, const char* underlyingName);

template <class U>
constexpr const char* UnderlyingName()
{
    if constexpr (std::is_same_v<U, uint8_t>)
        return "System.Byte";
    else if constexpr (std::is_same_v<U, int8_t>)
        return "System.SByte";
    else if constexpr (std::is_same_v<U, int16_t>)
        return "System.Int16";
    else if constexpr (std::is_same_v<U, uint16_t>)
        return "System.UInt16";
    else if constexpr (std::is_same_v<U, uint32_t>)
        return "System.UInt32";
    else if constexpr (sizeof(U) == 8 && std::is_signed_v<U>)
        return "System.Int64";
    else if constexpr (sizeof(U) == 8)
        return "System.UInt64";
    else
        return "System.Int32";
}
} // namespace detail

// An enumeration declared with QB_ENUM or QB_NESTED_ENUM.
template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires(E* e) {
    {
        QbEnumSource(e)
    } -> std::convertible_to<const char*>;
};

template <ReflectedEnum E>
const EnumInfo& EnumInfoOf()
{
    static const EnumInfo info = detail::MakeEnumInfo(
        typeid(E), QbEnumSource(static_cast<E*>(nullptr)), detail::UnderlyingName<std::underlying_type_t<E>>());
    return info;
}

template <ReflectedEnum E>
std::string EnumName(E value)
{
    return EnumInfoOf<E>().NameOf(static_cast<int64_t>(value));
}

template <ReflectedEnum E>
bool EnumTryParse(std::string_view text, bool ignoreCase, E& out)
{
    int64_t v = 0;
    if (!EnumInfoOf<E>().TryParse(text, ignoreCase, v))
        return false;
    out = static_cast<E>(v);
    return true;
}

template <ReflectedEnum E>
bool EnumIsDefined(E value)
{
    return EnumInfoOf<E>().FindByValue(static_cast<int64_t>(value)) != nullptr;
}

// Every member in declaration order.
template <ReflectedEnum E>
std::vector<E> EnumValues()
{
    std::vector<E> values;
    for (const auto& m : EnumInfoOf<E>().members)
        values.push_back(static_cast<E>(m.value));
    return values;
}

} // namespace Engine

#define QB_ENUM(Name, Underlying, ...)                                                                                 \
    enum class Name : Underlying                                                                                       \
    {                                                                                                                  \
        __VA_ARGS__                                                                                                    \
    };                                                                                                                 \
    [[maybe_unused]] inline constexpr const char* QbEnumSource(Name*) { return #__VA_ARGS__; }

#define QB_NESTED_ENUM(Name, Underlying, ...)                                                                          \
    enum class Name : Underlying                                                                                       \
    {                                                                                                                  \
        __VA_ARGS__                                                                                                    \
    };                                                                                                                 \
    friend constexpr const char* QbEnumSource(Name*) { return #__VA_ARGS__; }
