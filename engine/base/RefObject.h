#pragma once
// Base of every reference-type object of the managed model (framework objects, engine objects, tuning rows).
// Objects are always owned by std::shared_ptr (make them with Engine::New<T>()), so that a Value or an Engine::Ptr can
// refer to them and `this` can be turned back into a shared reference.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

namespace Engine
{

class RefObject : public std::enable_shared_from_this<RefObject>
{
public:
    RefObject() = default;
    RefObject(const RefObject&) : std::enable_shared_from_this<RefObject>() {}
    RefObject& operator=(const RefObject&) { return *this; }
    virtual ~RefObject() = default;

    // Namespace-qualified type name with '.' separators ("QBTools.QBObject"); registered types give their registered
    // name, others their demangled C++ name.
    virtual std::string GetFullTypeName() const;
    // The part of the full type name after the last '.' (template arguments kept).
    std::string GetTypeName() const;
    // The runtime's default text of an object is its full type name.
    virtual std::string ToString() const { return GetFullTypeName(); }
    // Equality with nothing: a destroyed engine object says true, as the engine's overloaded equality does.
    virtual bool EqualsNull() const { return false; }
    // Identity unless a type overrides it (with GetHashCode to match), as the runtime's Equals.
    virtual bool Equals(const RefObject& other) const { return this == &other; }
    // Identity hash, stable for the object's life.
    virtual int32_t GetHashCode() const;

protected:
    template <class T>
    std::shared_ptr<T> SharedFromThisAs()
    {
        return std::static_pointer_cast<T>(shared_from_this());
    }
};

// Demangled C++ type name with "::" written as "." ("VUDaza::Const::EMap" -> "VUDaza.Const.EMap").
std::string ManagedTypeName(const std::type_info& type);
// The part after the last '.' that is not inside template brackets.
std::string SimpleTypeName(const std::string& fullName);

// Creates a reference object owned by a shared_ptr.
template <class T, class... Args>
std::shared_ptr<T> New(Args&&... args)
{
    return std::make_shared<T>(std::forward<Args>(args)...);
}

} // namespace Engine
