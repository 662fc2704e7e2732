#pragma once
// NoSharedVertices: gives every triangle of its object's mesh vertices of its own (for flat shading) when the object
// is created, then disables itself. AdjustNormals and AdjustUV are the steps a derived component may change.

#include "engine/base/Vector3.h"
#include "engine/render/Mesh.h"
#include "framework/core/QBBehaviour.h"

#include <vector>

namespace QBTools
{

class NoSharedVertices : public QBBehaviour
{
public:
    void OnCreate() override;
    // Unshares the object's own mesh (the mesh holder's per-object copy).
    void NoShared();
    // Per-face normals recomputed, or every normal the normalised sum of all of them (zero when they cancel).
    virtual void AdjustNormals(const Engine::Ptr<Engine::Mesh>& mesh, const std::vector<Engine::Vector3>& vertices);
    // Nothing here: where a derived component rebuilds texture coordinates for the unshared vertices.
    virtual void AdjustUV(const Engine::Ptr<Engine::Mesh>& mesh, const std::vector<Engine::Vector3>& vertices);

    bool PerFaceNormals() const { return m_PerFaceNormals; }
    void SetPerFaceNormals(bool b) { m_PerFaceNormals = b; }

private:
    friend void RegisterToolkitsTypes();
    bool m_PerFaceNormals = true;
};

} // namespace QBTools
