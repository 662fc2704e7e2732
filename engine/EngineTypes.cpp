/*
 * Registers the engine's own types with TypeRegistry, each under a string name and with its base
 * class as a template argument. The scene, camera and mesh types are listed here; physics,
 * resources, audio, rendering and UI each register theirs through a function of their own, called
 * at the end. The FieldTraits specialisation ahead of them lets a Rect be used as a field type by
 * carrying it as an array of four floats.
 */
#include "engine/EngineTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/base/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"
#include "engine/resources/ResourceTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiTypes.h"

#include <cmath>

namespace Engine
{

namespace detail
{
// A rectangle in files: [x, y, width, height]; anything else, or a value that is not finite, is refused.
template <>
struct FieldTraits<Rect>
{
    // A Rect reports the field type of a float array, so nothing in the type alone tells the two
    // apart; the length test in FromValue does.
    static FieldType Type() { return FieldTraits<FloatArray>::Type(); }
    static Value ToValue(const Rect& r) { return Value(FloatArray{r.x, r.y, r.width, r.height}); }
    static bool FromValue(const Value& v, Rect& r)
    {
        FloatArray a;
        if (!v.TryGet(a) || a.Length() != 4) return false;
        // Every element is tested before r is written, so a refused value such as [0, 0, 1, NaN]
        // leaves the caller's rectangle as it was.
        for (const float f : a)
            if (!std::isfinite(f)) return false;
        r = Rect(a[0], a[1], a[2], a[3]);
        return true;
    }
};
} // namespace detail

void RegisterEngineTypes()
{
    // Each base is registered ahead of the types that name it: Object, then Component, then
    // Behaviour, then Camera. Keep to that order when adding a type.
    TypeRegistry::Register<Object>("Engine.Object");
    TypeRegistry::Register<Component, Object>("Engine.Component");
    TypeRegistry::Register<Behaviour, Component>("Engine.Behaviour");
    TypeRegistry::Register<Node, Component>("Engine.Node");
    TypeRegistry::Register<SceneObject, Object>("Engine.SceneObject");
    TypeRegistry::Register<Camera, Behaviour>("Engine.Camera")
        .Field("m_IsMain", &Camera::m_IsMain)
        .Field("m_Orthographic", &Camera::m_Orthographic)
        .Field("m_OrthographicSize", &Camera::m_OrthographicSize)
        .Field("m_FieldOfView", &Camera::m_FieldOfView)
        .Field("m_NearClipPlane", &Camera::m_NearClipPlane)
        .Field("m_FarClipPlane", &Camera::m_FarClipPlane)
        .Field("m_Rect", &Camera::m_Rect)
        .Field("m_Depth", &Camera::m_Depth)
        .Field("m_CullingMask", &Camera::m_CullingMask)
        .Field("m_ClearFlags", &Camera::m_ClearFlags)
        .Field("m_BackgroundColor", &Camera::m_BackgroundColor);
    TypeRegistry::Register<MeshFilter, Component>("Engine.MeshFilter");
    TypeRegistry::Register<Mesh, Object>("Engine.Mesh");
    RegisterPhysicsTypes();
    RegisterResourceTypes();
    RegisterAudioTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
}

} // namespace Engine
