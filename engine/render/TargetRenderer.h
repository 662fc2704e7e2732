#pragma once
// Engine::TargetRenderer: draws what one camera sees into a render target on the CPU, the same on every backend.
//
// The camera's viewport (its rectangle as fractions of the target) is cleared as its clear flags say (SolidColor and
// Skybox fill it with the background colour, alpha kept; Depth and Nothing leave it), then the mesh, skinned mesh
// and sprite renderers on the layers of its culling mask draw in render-queue order (lower first), and within one
// queue in the renderers' draw order (sorting layer, sorting order, farther first). Drawing is unlit: each pixel is
// the main texture (its offset and scale applied, point or bilinear as the texture's filter says, repeated or
// clamped as its wrap mode says) times the material's "_Color" (a property block's "_Color" wins), the mesh's vertex
// colours and a sprite renderer's colour, blended over what lies below by its alpha; materials of a queue below 2500
// draw opaque. There is no depth test: the order above decides what covers what. Both faces of a triangle draw. A
// perspective camera drops triangles that reach behind its near plane; any camera drops those beyond its far plane.

namespace Engine
{

class Camera;
class RenderTarget;

class TargetRenderer
{
public:
    // Draws `camera` into `target`. Main thread only: the scratch lists are kept between calls, so a stable scene
    // allocates nothing.
    static void Draw(const Camera& camera, RenderTarget& target);
};

} // namespace Engine
