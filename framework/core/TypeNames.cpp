/*
 * The short name is cut from the full one, so both follow the same lookup, and an unregistered
 * type still gets a name.
 */
#include "framework/core/TypeNames.h"

#include "engine/base/RefObject.h"
#include "engine/base/TypeRegistry.h"

namespace QBTools
{

std::string FullTypeName(const std::type_info& type)
{
    if (const Engine::TypeInfo* info = Engine::TypeRegistry::Find(type)) return info->fullName;
    return Engine::ManagedTypeName(type);
}

std::string SimpleTypeName(const std::type_info& type)
{
    return Engine::SimpleTypeName(FullTypeName(type));
}

} // namespace QBTools
