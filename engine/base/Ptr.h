#pragma once
// Engine::Ptr<T>: a checked reference. `->` and `*` throw NullReferenceException on a null target or on a destroyed
// engine object, instead of crashing, so the frame guards that catch errors still catch them. `if (ptr)` is false for
// null and for a destroyed engine object (the engine's "== null"). Memory lives as long as any Ptr does, so a stale
// reference is never a dangling one.
//
// Engine::WeakPtr<T> is the non-owning form used for links back to a parent, root or owner.

#include "engine/base/Exception.h"
#include "engine/base/RefObject.h"

#include <memory>
#include <type_traits>

namespace Engine
{

namespace detail
{
[[noreturn]] void ThrowNullReference();

template <class T>
bool IsDestroyedTarget(const T* p)
{
    if constexpr (std::is_base_of_v<RefObject, T>)
        return p->EqualsNull();
    else
        return false;
}
} // namespace detail

template <class T>
class Ptr
{
public:
    Ptr() noexcept = default;
    Ptr(std::nullptr_t) noexcept {}
    Ptr(std::shared_ptr<T> p) noexcept : m_Ptr(std::move(p)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ptr(std::shared_ptr<U> p) noexcept : m_Ptr(std::move(p))
    {
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ptr(const Ptr<U>& p) noexcept : m_Ptr(p.Shared())
    {
    }

    // A Ptr to an object owned by a shared_ptr (made with Engine::New); null for an object not owned that way.
    static Ptr FromThis(T* object)
    {
        if (!object)
            return {};
        auto owner = object->weak_from_this().lock();
        return owner ? Ptr(std::static_pointer_cast<T>(std::move(owner))) : Ptr();
    }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    // The raw target without any check (may be null or destroyed).
    T* Get() const noexcept { return m_Ptr.get(); }
    const std::shared_ptr<T>& Shared() const noexcept { return m_Ptr; }

    // False for null and for a destroyed engine object.
    explicit operator bool() const { return m_Ptr && !detail::IsDestroyedTarget(m_Ptr.get()); }
    bool IsNull() const noexcept { return !m_Ptr; }
    // Not null but destroyed.
    bool IsDestroyed() const { return m_Ptr && detail::IsDestroyedTarget(m_Ptr.get()); }

    // Dynamic cast: a null Ptr when the target is not a U.
    template <class U>
    Ptr<U> As() const
    {
        return Ptr<U>(std::dynamic_pointer_cast<U>(m_Ptr));
    }

    void Reset() noexcept { m_Ptr.reset(); }

    template <class U>
    friend bool operator==(const Ptr& a, const Ptr<U>& b) noexcept
    {
        return static_cast<const void*>(a.Get()) == static_cast<const void*>(b.Get());
    }
    // The engine's null test: true for null and for a destroyed engine object.
    friend bool operator==(const Ptr& a, std::nullptr_t) { return !a; }

private:
    T& Checked() const
    {
        if (!m_Ptr || detail::IsDestroyedTarget(m_Ptr.get()))
            detail::ThrowNullReference();
        return *m_Ptr;
    }

    std::shared_ptr<T> m_Ptr;
};

template <class T>
class WeakPtr
{
public:
    WeakPtr() noexcept = default;
    WeakPtr(std::nullptr_t) noexcept {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    WeakPtr(const Ptr<U>& p) noexcept : m_Ptr(std::shared_ptr<T>(p.Shared()))
    {
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    WeakPtr(const std::shared_ptr<U>& p) noexcept : m_Ptr(std::shared_ptr<T>(p))
    {
    }

    // The target while it is alive, else null.
    Ptr<T> Lock() const noexcept { return Ptr<T>(m_Ptr.lock()); }
    // The raw target when alive (no ownership taken), else nullptr.
    T* Get() const noexcept { return m_Ptr.expired() ? nullptr : m_Ptr.lock().get(); }
    bool Expired() const noexcept { return m_Ptr.expired(); }
    void Reset() noexcept { m_Ptr.reset(); }

private:
    std::weak_ptr<T> m_Ptr;
};

} // namespace Engine
