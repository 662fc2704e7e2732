#pragma once
// Engine::TypeRegistry: every type that is created or read by name. Each entry has the type's simple and full names,
// its base type, a factory and its serialised fields (name, type, getter and setter on Value, in declaration order).
// Scene and template files create components through it, tuning rows are filled through it, and lookups of a type by
// name use it. The platform's basic types ("System.Int32", "System.String", "System.Collections.Hashtable"...) are
// there from the start, found by full name only and never created. Registration is explicit (each library's
// Register...Types() at start-up):
//
//   TypeRegistry::Register<Main, MobileMain>("VUDaza.Main").Field("m_Speed", &Main::m_Speed);

#include "engine/base/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine
{

struct TypeInfo;
class Component;
class SceneObject;

// The declared type of a serialised field, so readers can turn outside data into the right Value.
struct FieldType
{
    ValueKind kind = ValueKind::None;
    const EnumInfo* enumInfo = nullptr;            // kind Enum
    const std::type_info* objectType = nullptr;    // kind Object: the referenced class
    bool (*accepts)(const RefObject&) = nullptr;   // kind Object: is this object an instance of that class?
    std::shared_ptr<const FieldType> element;      // kind List of a typed vector: the item type
    bool typedList = false;                        // std::vector<T> rather than ArrayList
    bool sceneReference = false;                   // kind Object: a scene object or a component (not a resource)

    // "Int", "Enum VUDaza.Const.EMap", "Object Engine.Sprite", "List<Float>".
    std::string Describe() const;
};

struct FieldInfo
{
    std::string name;
    FieldType type;
    std::function<Value(const RefObject&)> get;
    // Stores the value when it has exactly the field's type; false (field unchanged) otherwise.
    std::function<bool(RefObject&, const Value&)> set;
};

// A method that files can name (click bindings of the UI toolkit): no parameter, or one of a serialisable type.
struct MethodInfo
{
    std::string name;
    FieldType parameter; // kind None: no parameter
    // Calls the method on an instance of the type; false (nothing called) when the argument does not fit.
    std::function<bool(RefObject&, const Value&)> invoke;
};

struct TypeInfo
{
    std::string name;     // "Main"
    std::string fullName; // "VUDaza.Main"
    const TypeInfo* base = nullptr;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<RefObject>()> factory; // empty for abstract types
    std::vector<FieldInfo> fields;                       // this type's own fields, declaration order
    std::vector<MethodInfo> methods;                     // this type's own named methods

    std::shared_ptr<RefObject> Create() const { return factory ? factory() : nullptr; }
    // Own and inherited fields, base type's first.
    std::vector<const FieldInfo*> AllFields() const;
    // A field of this type or a base, or nullptr.
    const FieldInfo* FindField(std::string_view fieldName) const;
    // A named method of this type or a base (the most derived first), or nullptr.
    const MethodInfo* FindMethod(std::string_view methodName) const;
    // True for this type and every type derived from `other`.
    bool IsSubclassOf(const TypeInfo& other) const;
};

namespace detail
{
template <class M, class = void>
struct FieldTraits;
}

template <class T>
class TypeBuilder
{
public:
    explicit TypeBuilder(TypeInfo& info) : m_Info(info) {}

    // A data member serialised under `name`.
    template <class M>
    TypeBuilder& Field(std::string name, M T::*member)
    {
        using Traits = detail::FieldTraits<M>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = Traits::Type();
        f.get = [member](const RefObject& o) { return Traits::ToValue(static_cast<const T&>(o).*member); };
        f.set = [member](RefObject& o, const Value& v) { return Traits::FromValue(v, static_cast<T&>(o).*member); };
        m_Info.fields.push_back(std::move(f));
        return *this;
    }

    // A member of a data member (`&Button::m_OnClickCalls, &PersistentCalls::targets`) serialised under `name`.
    template <class S, class M>
    TypeBuilder& Field(std::string name, S T::*outer, M S::*inner)
    {
        using Traits = detail::FieldTraits<M>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = Traits::Type();
        f.get = [outer, inner](const RefObject& o) { return Traits::ToValue(static_cast<const T&>(o).*outer.*inner); };
        f.set = [outer, inner](RefObject& o, const Value& v)
        { return Traits::FromValue(v, static_cast<T&>(o).*outer.*inner); };
        m_Info.fields.push_back(std::move(f));
        return *this;
    }

    // A value read and written through the type's own accessors, so that setting it keeps the object's invariants.
    template <class M, class Arg>
    TypeBuilder& Property(std::string name, M (T::*getter)() const, void (T::*setter)(Arg))
    {
        using Traits = detail::FieldTraits<std::decay_t<M>>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = Traits::Type();
        f.get = [getter](const RefObject& o) { return Traits::ToValue((static_cast<const T&>(o).*getter)()); };
        f.set = [setter](RefObject& o, const Value& v)
        {
            std::decay_t<M> m{};
            if (!Traits::FromValue(v, m)) return false;
            (static_cast<T&>(o).*setter)(std::move(m));
            return true;
        };
        m_Info.fields.push_back(std::move(f));
        return *this;
    }

    // A method without parameter that files can name.
    TypeBuilder& Method(std::string name, void (T::*method)())
    {
        MethodInfo m;
        m.name = std::move(name);
        m.invoke = [method](RefObject& o, const Value&)
        {
            (static_cast<T&>(o).*method)();
            return true;
        };
        m_Info.methods.push_back(std::move(m));
        return *this;
    }
    // A method with one parameter of a serialisable type (a number, a text, a flag, a vector, an object reference).
    template <class A>
    TypeBuilder& Method(std::string name, void (T::*method)(A))
    {
        using P = std::decay_t<A>;
        using Traits = detail::FieldTraits<P>;
        MethodInfo m;
        m.name = std::move(name);
        m.parameter = Traits::Type();
        m.invoke = [method](RefObject& o, const Value& v)
        {
            P p{};
            if (!Traits::FromValue(v, p)) return false;
            (static_cast<T&>(o).*method)(p);
            return true;
        };
        m_Info.methods.push_back(std::move(m));
        return *this;
    }

    const TypeInfo& Info() const { return m_Info; }

private:
    TypeInfo& m_Info;
};

class TypeRegistry
{
public:
    // Registers T (again: replaces the earlier entry's data) with its base type, which must be registered first
    // unless it is RefObject itself.
    template <class T, class Base = RefObject>
    static TypeBuilder<T> Register(std::string fullName)
    {
        static_assert(std::is_base_of_v<RefObject, T> && std::is_base_of_v<Base, T>);
        TypeInfo& info = Add(typeid(T), std::move(fullName), std::is_same_v<Base, RefObject> ? nullptr : &typeid(Base));
        info.fields.clear();
        info.methods.clear();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.factory = [] { return std::static_pointer_cast<RefObject>(std::make_shared<T>()); };
        else
            info.factory = nullptr;
        return TypeBuilder<T>(info);
    }

    // By namespace-qualified name, then by simple name (the first registered with that name).
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* FindByFullName(std::string_view fullName);
    static const TypeInfo* FindBySimpleName(std::string_view simpleName);
    static const TypeInfo* Find(const std::type_info& type);
    template <class T>
    static const TypeInfo* Find()
    {
        return Find(typeid(T));
    }
    // Every registered type in registration order.
    static std::vector<const TypeInfo*> All();
    // Creates an instance of a registered type by name, or nullptr.
    static std::shared_ptr<RefObject> Create(std::string_view name);

    // Tests only: forget every registration but the basic types.
    static void ResetForTests();

private:
    static TypeInfo& Add(const std::type_info& type, std::string fullName, const std::type_info* base);
};

namespace detail
{

template <class M>
struct ScalarTraits
{
    static FieldType Type()
    {
        FieldType t;
        t.kind = Value(M{}).Kind();
        return t;
    }
    static Value ToValue(const M& m) { return Value(m); }
    static bool FromValue(const Value& v, M& m) { return v.TryGet(m); }
};

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_arithmetic_v<M> && !std::is_same_v<M, char>>> : ScalarTraits<M>
{
};
template <>
struct FieldTraits<std::string> : ScalarTraits<std::string>
{
};
template <>
struct FieldTraits<Vector2> : ScalarTraits<Vector2>
{
};
template <>
struct FieldTraits<Vector3> : ScalarTraits<Vector3>
{
};
template <>
struct FieldTraits<Quaternion> : ScalarTraits<Quaternion>
{
};
template <>
struct FieldTraits<Color> : ScalarTraits<Color>
{
};
template <>
struct FieldTraits<StringUtf16> : ScalarTraits<StringUtf16>
{
};

template <class M>
struct FieldTraits<M, std::enable_if_t<ReflectedEnum<M>>>
{
    static FieldType Type()
    {
        FieldType t;
        t.kind = ValueKind::Enum;
        t.enumInfo = &EnumInfoOf<M>();
        return t;
    }
    static Value ToValue(const M& m) { return Value(m); }
    static bool FromValue(const Value& v, M& m) { return v.TryGet(m); }
};

template <class M, ValueKind K>
struct HandleTraits
{
    static FieldType Type()
    {
        FieldType t;
        t.kind = K;
        return t;
    }
    static Value ToValue(const M& m) { return Value(m); }
    static bool FromValue(const Value& v, M& m)
    {
        if (v.IsNone())
        {
            m = M(nullptr);
            return true;
        }
        if (v.Kind() != K)
            return false;
        if constexpr (K == ValueKind::List || K == ValueKind::Table)
            m = v.As<M>();
        else
            m = std::get<M>(v.Raw());
        return true;
    }
};
template <>
struct FieldTraits<Hashtable> : HandleTraits<Hashtable, ValueKind::Table>
{
};
template <>
struct FieldTraits<ArrayList> : HandleTraits<ArrayList, ValueKind::List>
{
};
template <>
struct FieldTraits<ByteArray> : HandleTraits<ByteArray, ValueKind::ByteArray>
{
};
template <>
struct FieldTraits<IntArray> : HandleTraits<IntArray, ValueKind::IntArray>
{
};
template <>
struct FieldTraits<FloatArray> : HandleTraits<FloatArray, ValueKind::FloatArray>
{
};

template <class U>
struct ObjectTraitsBase
{
    static FieldType Type()
    {
        FieldType t;
        t.kind = ValueKind::Object;
        t.objectType = &typeid(U);
        t.accepts = [](const RefObject& o) { return dynamic_cast<const U*>(&o) != nullptr; };
        t.sceneReference = std::is_same_v<U, SceneObject> || std::is_base_of_v<Component, U>;
        return t;
    }
};
template <class U>
struct FieldTraits<Ptr<U>> : ObjectTraitsBase<U>
{
    static Value ToValue(const Ptr<U>& m) { return Value(m); }
    static bool FromValue(const Value& v, Ptr<U>& m)
    {
        if (v.IsNone())
        {
            m = nullptr;
            return true;
        }
        return v.TryGet(m);
    }
};
template <class U>
struct FieldTraits<std::shared_ptr<U>> : ObjectTraitsBase<U>
{
    static Value ToValue(const std::shared_ptr<U>& m) { return Value(m); }
    static bool FromValue(const Value& v, std::shared_ptr<U>& m)
    {
        if (v.IsNone())
        {
            m = nullptr;
            return true;
        }
        return v.TryGet(m);
    }
};

template <class X>
struct FieldTraits<std::vector<X>>
{
    static FieldType Type()
    {
        FieldType t;
        t.kind = ValueKind::List;
        t.typedList = true;
        t.element = std::make_shared<const FieldType>(FieldTraits<X>::Type());
        return t;
    }
    static Value ToValue(const std::vector<X>& m)
    {
        ArrayList list;
        for (const auto& x : m)
            list.Add(FieldTraits<X>::ToValue(x));
        return Value(list);
    }
    static bool FromValue(const Value& v, std::vector<X>& m)
    {
        if (v.IsNone())
        {
            m.clear();
            return true;
        }
        if (v.Kind() != ValueKind::List)
            return false;
        std::vector<X> items;
        for (const Value& item : v.As<ArrayList>())
        {
            X x{};
            if (!FieldTraits<X>::FromValue(item, x))
                return false;
            items.push_back(std::move(x));
        }
        m = std::move(items);
        return true;
    }
};

} // namespace detail

} // namespace Engine
