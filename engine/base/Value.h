#pragma once
// Engine::Value: the one dynamic value of the managed model (a boxed object).
//
// A Value keeps the exact type it was made with: an int is not a long, a float is not a double, and an enumeration
// value keeps its enumeration (equal numbers of two enumerations are different values). Lists, tables, arrays and
// objects are held by reference: a copy of a Value holding a table is the same table. Equality is value equality for
// scalars, text, vectors and enumeration values (NaN equals NaN, 0 equals -0, as the runtime's Equals), and the
// object's own Equals for references (identity unless the type overrides it). A StringUtf16 is a reference too: it
// equals itself and a plain string of the same text (in either order, with the same hash), never another wrapper.
// ToString() and TypeName() give the runtime's texts.

#include "engine/base/Array.h"
#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Exception.h"
#include "engine/base/Ptr.h"
#include "engine/base/Quaternion.h"
#include "engine/base/RefObject.h"
#include "engine/base/StringUtf16.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Engine
{

class Hashtable;
class ArrayList;
class HashtableData;
class ArrayListData;
template <class T>
class Ptr;

enum class ValueKind : uint8_t
{
    None,
    Bool,
    Byte,
    Short,
    Int,
    UInt,
    Long,
    Float,
    Double,
    String,
    StringUtf16,
    Vector2,
    Vector3,
    Quaternion,
    Color,
    Enum,
    ByteArray,
    IntArray,
    FloatArray,
    List,
    Table,
    Object,
};

// An enumeration member held in a Value: its number and its enumeration.
struct EnumValue
{
    int64_t value = 0;
    const EnumInfo* info = nullptr;
    friend bool operator==(const EnumValue& a, const EnumValue& b) { return a.value == b.value && a.info == b.info; }
};

class Value
{
public:
    Value() noexcept = default;
    Value(std::nullptr_t) noexcept {}
    Value(bool v) : m_Data(v) {}
    // Integers map by size and sign: uint8 Byte, int16 Short, int32 Int, uint32 UInt, 64-bit signed Long.
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
    Value(I v)
    {
        if constexpr (std::is_same_v<I, uint8_t>)
            m_Data = v;
        else if constexpr (std::is_same_v<I, int16_t>)
            m_Data = v;
        else if constexpr (sizeof(I) <= 4 && std::is_signed_v<I>)
            m_Data = static_cast<int32_t>(v);
        else if constexpr (sizeof(I) <= 4)
            m_Data = static_cast<uint32_t>(v);
        else
        {
            static_assert(std::is_signed_v<I>, "unsigned 64-bit values have no Value form");
            m_Data = static_cast<int64_t>(v);
        }
    }
    Value(float v) : m_Data(v) {}
    Value(double v) : m_Data(v) {}
    Value(const char* v) : m_Data(std::string(v)) {}
    Value(std::string v) : m_Data(std::move(v)) {}
    Value(std::string_view v) : m_Data(std::string(v)) {}
    Value(Engine::StringUtf16 v) : m_Data(std::move(v)) {}
    Value(const Engine::Vector2& v) : m_Data(v) {}
    Value(const Engine::Vector3& v) : m_Data(v) {}
    Value(const Engine::Quaternion& v) : m_Data(v) {}
    Value(const Engine::Color& v) : m_Data(v) {}
    template <ReflectedEnum E>
    Value(E v) : m_Data(EnumValue{static_cast<int64_t>(v), &EnumInfoOf<E>()})
    {
    }
    Value(EnumValue v) : m_Data(v) {}
    // Null arrays, lists and tables make a None value, as boxing a null reference does.
    Value(const ByteArray& v);
    Value(const IntArray& v);
    Value(const FloatArray& v);
    Value(const ArrayList& v);
    Value(const Hashtable& v);
    Value(std::shared_ptr<RefObject> object);
    template <class T>
        requires std::is_base_of_v<RefObject, T>
    Value(std::shared_ptr<T> object) : Value(std::static_pointer_cast<RefObject>(std::move(object)))
    {
    }
    template <class T>
    Value(const Ptr<T>& object) : Value(object.Shared())
    {
    }

    ValueKind Kind() const { return static_cast<ValueKind>(m_Data.index()); }
    bool IsNone() const { return m_Data.index() == 0; }
    explicit operator bool() const = delete; // ambiguous: test IsNone() or read the bool

    // Exact-type test and unboxing cast: As<T>() throws InvalidCastException when the value is not exactly a T.
    // T may be a scalar, std::string, a vector type, a reflected enumeration, an array, ArrayList, Hashtable,
    // std::shared_ptr<RefObject-derived> or Ptr<RefObject-derived> (object casts accept subclasses).
    template <class T>
    bool Is() const;
    template <class T>
    T As() const;
    // As<T>() that answers false (and leaves `out` as it was) instead of throwing.
    template <class T>
    bool TryGet(T& out) const;

    bool IsNumber() const; // Byte, Short, Int, UInt, Long, Float, Double
    // Any number kind, or an enumeration's number, widened to double; nullopt otherwise.
    std::optional<double> ToDouble() const;
    // Integer kinds and enumeration numbers widened to 64 bits; nullopt otherwise.
    std::optional<int64_t> ToInt64() const;

    const EnumValue* AsEnum() const { return std::get_if<EnumValue>(&m_Data); }
    // The referenced object for Object values, nullptr otherwise.
    std::shared_ptr<RefObject> AsObject() const;
    // The identity of a reference value (list, table, array, object, StringUtf16); nullptr for other kinds.
    const void* Identity() const;

    // The runtime's text form: "True"/"False", invariant numbers, enum member names, the text itself, the engine's
    // vector forms, the type name for collections, the object's ToString(); empty for None.
    std::string ToString() const;
    // Text with a format specifier, as String.Format applies "{0:format}" (numbers take numeric formats).
    std::string ToString(std::string_view format) const;
    // Namespace-qualified runtime type name ("System.Int32", "VUDaza.Const.EMap"); empty for None.
    std::string TypeName() const;
    // The simple type name ("Int32", "EMap").
    std::string SimpleTypeName() const;

    bool Equals(const Value& other) const;
    int32_t GetHashCode() const;
    friend bool operator==(const Value& a, const Value& b) { return a.Equals(b); }

    // Replaces the value by a T, one of the Storage alternatives (std::string, int32_t, float,
    // std::shared_ptr<HashtableData>...), built in place from `args`; for readers that build trees without moving
    // values around. Returns the new content.
    template <class T, class... Args>
    T& Emplace(Args&&... args)
    {
        return m_Data.template emplace<T>(std::forward<Args>(args)...);
    }

    using Storage = std::variant<std::monostate, bool, uint8_t, int16_t, int32_t, uint32_t, int64_t, float, double,
                                 std::string, Engine::StringUtf16, Engine::Vector2, Engine::Vector3,
                                 Engine::Quaternion, Engine::Color, EnumValue, ByteArray, IntArray, FloatArray,
                                 std::shared_ptr<ArrayListData>, std::shared_ptr<HashtableData>,
                                 std::shared_ptr<RefObject>>;
    const Storage& Raw() const { return m_Data; }

private:
    [[noreturn]] void ThrowCast(std::string_view target) const;

    Storage m_Data;
};

// Name of a ValueKind ("Int", "Table"...), for error lines.
std::string_view ValueKindName(ValueKind kind);

} // namespace Engine

template <>
struct std::hash<Engine::Value>
{
    size_t operator()(const Engine::Value& v) const noexcept { return static_cast<uint32_t>(v.GetHashCode()); }
};

#include "engine/base/ValueCollections.h"

namespace Engine
{

namespace detail
{
// std::shared_ptr<T> and Ptr<T> of objects: the forms an object Value unboxes to.
template <class T>
struct ObjectHandle : std::false_type
{
};
template <class T>
struct ObjectHandle<std::shared_ptr<T>> : std::true_type
{
    using Element = T;
};
template <class T>
struct ObjectHandle<Ptr<T>> : std::true_type
{
    using Element = T;
};
} // namespace detail

template <class T>
bool Value::Is() const
{
    if constexpr (std::is_same_v<T, Value>)
        return true;
    else if constexpr (ReflectedEnum<T>)
    {
        const EnumValue* e = AsEnum();
        return e && e->info == &EnumInfoOf<T>();
    }
    else if constexpr (std::is_same_v<T, ArrayList>)
        return Kind() == ValueKind::List;
    else if constexpr (std::is_same_v<T, Hashtable>)
        return Kind() == ValueKind::Table;
    else if constexpr (detail::ObjectHandle<T>::value)
    {
        using E = typename detail::ObjectHandle<T>::Element;
        auto* obj = std::get_if<std::shared_ptr<RefObject>>(&m_Data);
        return obj && dynamic_cast<E*>(obj->get()) != nullptr;
    }
    else if constexpr (std::is_same_v<T, int>)
        return std::holds_alternative<int32_t>(m_Data);
    else if constexpr (std::is_same_v<T, long long>)
        return std::holds_alternative<int64_t>(m_Data);
    else
        return std::holds_alternative<T>(m_Data);
}

template <class T>
T Value::As() const
{
    if constexpr (std::is_same_v<T, Value>)
        return *this;
    else if constexpr (ReflectedEnum<T>)
    {
        if (!Is<T>())
            ThrowCast(EnumInfoOf<T>().fullName);
        return static_cast<T>(AsEnum()->value);
    }
    else if constexpr (std::is_same_v<T, ArrayList>)
    {
        if (!Is<T>())
            ThrowCast("System.Collections.ArrayList");
        return ArrayList(std::get<std::shared_ptr<ArrayListData>>(m_Data));
    }
    else if constexpr (std::is_same_v<T, Hashtable>)
    {
        if (!Is<T>())
            ThrowCast("System.Collections.Hashtable");
        return Hashtable(std::get<std::shared_ptr<HashtableData>>(m_Data));
    }
    else if constexpr (detail::ObjectHandle<T>::value)
    {
        using E = typename detail::ObjectHandle<T>::Element;
        if (IsNone())
            return T(nullptr);
        if (!Is<T>())
            ThrowCast(ManagedTypeName(typeid(E)));
        return T(std::dynamic_pointer_cast<E>(std::get<std::shared_ptr<RefObject>>(m_Data)));
    }
    else if constexpr (std::is_same_v<T, int>)
    {
        if (auto* p = std::get_if<int32_t>(&m_Data))
            return *p;
        ThrowCast("System.Int32");
    }
    else if constexpr (std::is_same_v<T, long long>)
    {
        if (auto* p = std::get_if<int64_t>(&m_Data))
            return *p;
        ThrowCast("System.Int64");
    }
    else
    {
        if (auto* p = std::get_if<T>(&m_Data))
            return *p;
        ThrowCast(ManagedTypeName(typeid(T)));
    }
}

template <class T>
bool Value::TryGet(T& out) const
{
    if constexpr (detail::ObjectHandle<T>::value)
    {
        if (IsNone() || !Is<T>())
            return false;
    }
    else if (!Is<T>())
        return false;
    out = As<T>();
    return true;
}

} // namespace Engine
