#pragma once
// IManager: what the application root drives every frame in each of its managers.

namespace QBTools
{

class IManager
{
public:
    virtual ~IManager() = default;

    virtual void Initialize() = 0;
    virtual void Clear() = 0;
    virtual void Shutdown() = 0;
    virtual void FrameUpdate() = 0;
    virtual void LateFrameUpdate() = 0;
    virtual void FixedStepUpdate() = 0;
    virtual void DebugGui() = 0;
    virtual void DebugDraw() = 0;
};

} // namespace QBTools
