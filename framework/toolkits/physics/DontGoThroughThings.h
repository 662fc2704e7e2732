#pragma once
// DontGoThroughThings: a guard for a fast rigid body. At every fixed step it casts a ray ahead of the body along its
// velocity, reports how many whole steps remain before the body meets an obstacle, and, with CCD, places the body
// just in front of the obstacle before the physics step can carry it through.
//
// The collider's extents are read once, before the first frame; a collider resized later keeps the old values.

#include "framework/core/QBBehaviour.h"

namespace QBTools
{

void RegisterToolkitsTypes();

class DontGoThroughThings : public QBBehaviour
{
public:
    // FramesBeforeCollision before any measure.
    static constexpr int c_NotMeasured = -3;
    // FramesBeforeCollision without a dynamic, awake body to watch.
    static constexpr int c_NoDynamicBody = -2;
    // FramesBeforeCollision when the ray met nothing.
    static constexpr int c_NothingAhead = -1;
    // The ray's length in world units.
    static constexpr float c_RayLength = 1000.0f;

    void OnFirstFrame() override;
    void OnFixedStep() override;

    // Reads the smallest half-extent of the object's collider (0 without one, reported as invalid).
    void Initialize();
    // One measure (and correction, with CCD) of the body's path.
    void LaunchRay();

    // Share of the smallest half-extent kept clear of the obstacle, within [0, 1] (others are clamped and logged).
    float SkinWidth() const { return m_SkinWidth; }
    void SetSkinWidth(float skinWidth) { m_SkinWidth = skinWidth; }
    // The layers the ray considers (layers 0 to 23 by default).
    int LayerMask() const { return m_LayerMask; }
    void SetLayerMask(int layerMask) { m_LayerMask = layerMask; }
    bool CCD() const { return m_CCD; }
    void SetCCD(bool ccd) { m_CCD = ccd; }
    // Whole steps before contact, or one of the negative reports above. Kept while the body moves slower than about
    // 0.0316 units per second.
    int FramesBeforeCollision() const { return m_FramesBeforeCollision; }
    float MinimumExtent() const { return m_MinimumExtent; }
    float PartialExtent() const { return m_PartialExtent; }

private:
    friend void RegisterToolkitsTypes();

    float CheckedSkinWidth();

    float m_MinimumExtent = 0.0f;
    float m_PartialExtent = 0.0f;
    float m_SkinWidth = 0.1f;
    int m_LayerMask = 16777215;
    bool m_CCD = false;
    int m_FramesBeforeCollision = c_NotMeasured;
};

} // namespace QBTools
