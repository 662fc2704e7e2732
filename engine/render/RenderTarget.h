#pragma once
// Engine::RenderTarget: a texture that cameras draw into (Camera::SetTargetTexture) and that materials show like any
// other texture. Its pixels are those of a Texture2D (top row first in Pixels(), bottom row first through colour
// access), filled by the CPU renderer (TargetRenderer) when its camera renders.
//
// One target may be the active one: Texture2D::ReadPixels reads from it, and a blit into the screen draws into it.
// Temporary targets come from a pool: GetTemporary gives a released one of the same size and kind when there is one.

#include "engine/resources/Texture2D.h"

#include <vector>

namespace Engine
{

class RenderTarget : public Texture2D
{
public:
    // A target of `width` x `height` pixels (at least 1 each, at most c_MaxSize), with a depth buffer of `depth`
    // bits (0, 16, 24 or 32; kept as a setting: the CPU renderer orders drawings instead of testing depth). The
    // pixels exist at once; Create() is there for callers that ask for it.
    RenderTarget(int width, int height, int depth, TextureFormat format = TextureFormat::ARGB32);
    ~RenderTarget() override;

    int Depth() const { return m_Depth; }
    void SetDepth(int depth) { m_Depth = depth; }
    // True once created (at construction) until Release().
    bool IsCreated() const { return m_Created; }
    bool Create();
    // Frees the pixels (the target reads as empty) until Create() again.
    void Release();

    // The active target; null for the screen. Setting a released target creates it again.
    static Ptr<RenderTarget> Active();
    static void SetActive(Ptr<RenderTarget> target);

    // A target from the pool: a released one of the same size, depth and format, or a new one.
    static Ptr<RenderTarget> GetTemporary(int width, int height, int depth = 0,
                                          TextureFormat format = TextureFormat::ARGB32);
    // Gives a temporary target back to the pool (a target that is not temporary is only logged).
    static void ReleaseTemporary(const Ptr<RenderTarget>& target);
    // Temporary targets waiting in the pool.
    static size_t PooledCount();
    static void ResetForTests();

private:
    int m_Width;
    int m_Height;
    int m_Depth;
    bool m_Created = true;
    bool m_Temporary = false;
};

} // namespace Engine
