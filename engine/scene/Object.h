#pragma once
// Engine::Object: an engine object with a name, an instance id and a destroyed state. A destroyed object compares
// equal to null (a Ptr to it tests false and throws on use) from the moment it is destroyed, though its memory lives
// on while references remain.

#include "engine/base/Ptr.h"
#include "engine/base/RefObject.h"

#include <cstdint>
#include <string>

namespace Engine
{

class Object : public RefObject
{
public:
    ~Object() override = default;

    virtual const std::string& Name() const { return m_Name; }
    virtual void SetName(std::string name) { m_Name = std::move(name); }
    // Unique for the process, never reused.
    int32_t GetInstanceID() const { return m_InstanceId; }
    bool IsDestroyed() const { return m_Destroyed; }

    bool EqualsNull() const override { return m_Destroyed; }
    // "name (Full.Type)", as the engine prints an object.
    std::string ToString() const override;

protected:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

private:
    friend class World;
    std::string m_Name;
    int32_t m_InstanceId;
    bool m_Destroyed = false;
};

// True when the reference is neither null nor destroyed (the engine's implicit bool of an object).
template <class T>
bool IsAlive(const Ptr<T>& p)
{
    return static_cast<bool>(p);
}

} // namespace Engine
