/*
 * Gives each object, copies included, its own instance id from one atomic counter that starts at
 * 1, and prints objects by name and type.
 */
#include "engine/scene/Object.h"

#include <atomic>

namespace Engine
{

namespace
{
int32_t NextInstanceId()
{
    static std::atomic<int32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

Object::Object() : m_InstanceId(NextInstanceId()) {}
Object::Object(const Object& other) : RefObject(other), m_Name(other.m_Name), m_InstanceId(NextInstanceId()) {}

std::string Object::ToString() const { return Name() + " (" + GetFullTypeName() + ")"; }

} // namespace Engine
