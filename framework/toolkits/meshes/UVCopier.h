#pragma once
// UVCopier: copies its object's first uv channel into another channel when the object is created, then destroys
// itself. A mesh whose second channel already holds coordinates is left alone.

#include "framework/core/QBBehaviour.h"

namespace QBTools
{

class UVCopier : public QBBehaviour
{
public:
    void OnCreate() override;
    // A channel outside 0 to 7 is refused with an error line.
    void DuplicateUV2FromUV1();

    int UVChannel() const { return m_UVChannel; }
    void SetUVChannel(int channel) { m_UVChannel = channel; }
    bool SharedMesh() const { return m_SharedMesh; }
    void SetSharedMesh(bool b) { m_SharedMesh = b; }

private:
    friend void RegisterToolkitsTypes();
    int m_UVChannel = 1;
    bool m_SharedMesh = true;
};

} // namespace QBTools
