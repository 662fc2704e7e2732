/*
 * Derives an object's type names and default hash from its run-time type and its address.
 * GetFullTypeName asks the type registry first and falls back to the C++ name; GetTypeName then
 * cuts that result down, so registered names are shortened too.
 */
#include "engine/base/RefObject.h"

#include "engine/base/Exception.h"
#include "engine/base/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Engine
{

void detail::ThrowNullReference()
{
    throw NullReferenceException("Object reference not set to an instance of an object");
}

std::string ManagedTypeName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // A failed demangle leaves the raw name. Either way the text is copied before the buffer is
    // freed, and freeing null is harmless.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i)
    {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
        {
            out += '.';
            ++i;
        }
        else
            out += name[i];
    }
    return out;
}

std::string SimpleTypeName(const std::string& fullName)
{
    // Dots inside template arguments are skipped: "A.List<B.C>" gives "List<B.C>", not "C>".
    int depth = 0;
    size_t lastDot = std::string::npos;
    for (size_t i = 0; i < fullName.size(); ++i)
    {
        const char c = fullName[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (c == '.' && depth == 0)
            lastDot = i;
    }
    return lastDot == std::string::npos ? fullName : fullName.substr(lastDot + 1);
}

std::string RefObject::GetFullTypeName() const
{
    if (const TypeInfo* info = TypeRegistry::Find(typeid(*this)))
        return info->fullName;
    return ManagedTypeName(typeid(*this));
}

std::string RefObject::GetTypeName() const { return SimpleTypeName(GetFullTypeName()); }

int32_t RefObject::GetHashCode() const
{
    const auto bits = reinterpret_cast<uintptr_t>(this);
    // Folds the upper half of a 64-bit address into the lower, so both halves affect the hash.
    return static_cast<int32_t>(static_cast<uint32_t>(bits ^ (bits >> 32)));
}

} // namespace Engine
