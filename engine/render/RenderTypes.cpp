/*
 * Describes the render classes to the type registry in one chain per class, pairing a string name
 * with the member it stands for. Each registration names the class and its parent, and parents
 * from this list come before their children: Renderer precedes the sprite, mesh, skinned mesh and
 * particle renderers.
 */
#include "engine/render/RenderTypes.h"

#include "engine/base/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine
{

// The member pointers are formed inside this function, so it must have access to any member that
// is not public. Renaming a member means changing its pointer here, while the string beside it is
// a separate name that the compiler does not check.
void RegisterRenderTypes()
{
    TypeRegistry::Register<Shader, Object>("Engine.Shader");
    TypeRegistry::Register<Material, Object>("Engine.Material");
    // The material goes through its getter and setter rather than a member pointer, so setting it
    // by name runs SetSharedMaterial. The sorting fields are bound directly, with no setter
    // called.
    TypeRegistry::Register<Renderer, Behaviour>("Engine.Renderer")
        .Field("m_SortingLayerName", &Renderer::m_SortingLayerName)
        .Field("m_SortingOrder", &Renderer::m_SortingOrder)
        .Property("m_Material", &Renderer::SharedMaterial, &Renderer::SetSharedMaterial);
    TypeRegistry::Register<SpriteRenderer, Renderer>("Engine.SpriteRenderer")
        .Field("m_Sprite", &SpriteRenderer::m_Sprite)
        .Field("m_Color", &SpriteRenderer::m_Color)
        .Field("m_FlipX", &SpriteRenderer::m_FlipX)
        .Field("m_FlipY", &SpriteRenderer::m_FlipY);
    // These two list no fields of their own, only their place under Renderer.
    TypeRegistry::Register<MeshRenderer, Renderer>("Engine.MeshRenderer");
    TypeRegistry::Register<SkinnedMeshRenderer, Renderer>("Engine.SkinnedMeshRenderer");
    TypeRegistry::Register<ParticleSystem, Renderer>("Engine.ParticleSystem")
        .Field("m_Duration", &ParticleSystem::m_Duration)
        .Field("m_Looping", &ParticleSystem::m_Looping)
        .Field("m_PlayOnAwake", &ParticleSystem::m_PlayOnAwake)
        .Field("m_StartLifetime", &ParticleSystem::m_StartLifetime)
        .Field("m_StartSpeed", &ParticleSystem::m_StartSpeed)
        .Field("m_StartSize", &ParticleSystem::m_StartSize)
        .Field("m_EndSizeMultiplier", &ParticleSystem::m_EndSizeMultiplier)
        .Field("m_StartColor", &ParticleSystem::m_StartColor)
        .Field("m_EndColor", &ParticleSystem::m_EndColor)
        .Field("m_EmissionRate", &ParticleSystem::m_EmissionRate)
        .Field("m_BurstTimes", &ParticleSystem::m_BurstTimes)
        .Field("m_BurstCounts", &ParticleSystem::m_BurstCounts)
        .Field("m_MaxParticles", &ParticleSystem::m_MaxParticles)
        .Field("m_GravityModifier", &ParticleSystem::m_GravityModifier)
        .Field("m_SimulationSpace", &ParticleSystem::m_SimulationSpace)
        .Field("m_SimulationSpeed", &ParticleSystem::m_SimulationSpeed)
        .Field("m_UseUnscaledTime", &ParticleSystem::m_UseUnscaledTime)
        .Field("m_ShapeType", &ParticleSystem::m_ShapeType)
        .Field("m_ShapeRadius", &ParticleSystem::m_ShapeRadius)
        .Field("m_ShapeAngle", &ParticleSystem::m_ShapeAngle)
        .Field("m_RandomSeed", &ParticleSystem::m_RandomSeed);
    // Animator sits under Behaviour, not Renderer, and exposes only its speed.
    TypeRegistry::Register<Animator, Behaviour>("Engine.Animator").Field("m_Speed", &Animator::m_Speed);
}

} // namespace Engine
