#pragma once
// Engine::Delegate<R(Args...)>: one callback with an identity, so that an event can remove it again.
//  - Bind(object, &Type::Method): equal to any other delegate bound to the same object and method.
//  - a free function pointer: equal to another made from the same function.
//  - Delegate(token, callable): equal to any delegate made with the same token.
//  - Delegate(callable): a fresh identity; equal only to its own copies.

#include "engine/base/Exception.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeinfo>

namespace Engine
{

namespace detail
{
struct DelegateIdentity
{
    const void* object = nullptr;
    const std::type_info* type = nullptr;
    unsigned char method[2 * sizeof(void*)] = {};
    uint64_t serial = 0;

    friend bool operator==(const DelegateIdentity& a, const DelegateIdentity& b)
    {
        return a.object == b.object && a.serial == b.serial &&
               (a.type == b.type || (a.type && b.type && *a.type == *b.type)) &&
               std::memcmp(a.method, b.method, sizeof a.method) == 0;
    }
};
uint64_t NextDelegateSerial();
} // namespace detail

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)>
{
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A callable with a fresh identity.
    template <class F>
        requires(std::is_invocable_r_v<R, F&, Args...> && !std::is_same_v<std::decay_t<F>, Delegate> &&
                 !std::is_pointer_v<std::decay_t<F>>)
    Delegate(F f) : m_Fn(std::move(f))
    {
        m_Id.serial = detail::NextDelegateSerial();
    }
    // A callable that compares by the token it was given.
    template <class F>
    Delegate(const void* token, F f) : m_Fn(std::move(f))
    {
        m_Id.object = token;
        m_Id.type = &typeid(void);
    }
    // A free function; compares by the function.
    Delegate(R (*fn)(Args...)) : m_Fn(fn)
    {
        m_Id.type = &typeid(fn);
        std::memcpy(m_Id.method, &fn, sizeof fn);
    }

    template <class T>
    static Delegate Bind(T* object, R (T::*method)(Args...))
    {
        Delegate d;
        d.m_Fn = [object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); };
        d.SetMethodIdentity(object, method);
        return d;
    }
    template <class T>
    static Delegate Bind(const T* object, R (T::*method)(Args...) const)
    {
        Delegate d;
        d.m_Fn = [object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); };
        d.SetMethodIdentity(object, method);
        return d;
    }

    // Calls the target; an empty delegate throws NullReferenceException, as calling a null delegate does.
    R operator()(Args... args) const
    {
        if (!m_Fn)
            throw NullReferenceException("Object reference not set to an instance of an object");
        return m_Fn(std::forward<Args>(args)...);
    }
    R Invoke(Args... args) const { return (*this)(std::forward<Args>(args)...); }

    explicit operator bool() const { return static_cast<bool>(m_Fn); }
    friend bool operator==(const Delegate& a, const Delegate& b)
    {
        if (!a.m_Fn || !b.m_Fn)
            return !a.m_Fn && !b.m_Fn;
        return a.m_Id == b.m_Id;
    }
    // The bound object (Bind) or token, nullptr otherwise.
    const void* Target() const { return m_Id.object; }

private:
    template <class T, class M>
    void SetMethodIdentity(const T* object, M method)
    {
        static_assert(sizeof(M) <= sizeof(m_Id.method), "member function pointer too large");
        m_Id.object = object;
        m_Id.type = &typeid(T);
        std::memcpy(m_Id.method, &method, sizeof method);
    }

    std::function<R(Args...)> m_Fn;
    detail::DelegateIdentity m_Id;
};

} // namespace Engine
