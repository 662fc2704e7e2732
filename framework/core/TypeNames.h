#pragma once
// How the framework prints a type in its log lines: the namespace-qualified name ("QBTools.Uninput"), taken from the
// type registry when the type is registered and from the demangled C++ name otherwise.

#include <string>
#include <typeinfo>

namespace QBTools
{

std::string FullTypeName(const std::type_info& type);
// The part after the last '.' ("Uninput").
std::string SimpleTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName()
{
    return FullTypeName(typeid(T));
}
template <class T>
std::string SimpleTypeName()
{
    return SimpleTypeName(typeid(T));
}

} // namespace QBTools
