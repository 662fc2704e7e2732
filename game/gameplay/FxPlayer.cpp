/*
 * An effect starts from its enum member, whose name gives the template path. Create clones that
 * template, places the clone, then sets the removal flag and starts the particles. From then on
 * the frame update watches the particle systems collected at creation and may remove the object.
 */
#include "game/gameplay/FxPlayer.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Lifetime.h"
#include "framework/util/EngineExtensions.h"

namespace VUDaza
{

Engine::Ptr<Engine::Template> FxPlayer::LoadFx(Const::EFx fx)
{
    // The member name is part of the path, so GestureFound loads "Game/FX/GestureFound"; renaming
    // a member changes which template is loaded.
    const std::string path = c_Path + std::string(Engine::EnumName(fx));
    Engine::Ptr<Engine::Template> fxTemplate = Engine::Resources::Load<Engine::Template>(path);
    if (!QBTools::EngineExtensions::IsValid(fxTemplate, path)) return nullptr;
    return fxTemplate;
}

void FxPlayer::PreloadFx(Const::EFx fx)
{
    LoadFx(fx);
}

Engine::Ptr<FxPlayer> FxPlayer::Create(Const::EFx fx, const Engine::Vector3& position,
                                       const Engine::Ptr<Engine::Node>& parent, bool destroyAfterPlay, float scaleCoef)
{
    const Engine::Ptr<Engine::Template> fxTemplate = LoadFx(fx);
    if (!fxTemplate) return nullptr;
    const Engine::Ptr<Engine::SceneObject> clone = fxTemplate->Instantiate();
    if (!clone) return nullptr;
    clone->SetName(std::string(Engine::EnumName(fx)));
    if (parent) clone->GetNode().SetParent(parent, true);
    // Set after the parent, so the given position has the last word; the scale then multiplies the
    // one the clone has under that parent.
    clone->GetNode().SetPosition(position);
    clone->GetNode().SetLocalScale(clone->GetNode().LocalScale() * scaleCoef);
    Engine::Ptr<FxPlayer> player = clone->GetComponent<FxPlayer>();
    if (!QBTools::EngineExtensions::IsValid(player, clone->Name() + ".FxPlayer"))
    {
        // A clone without an FxPlayer could never remove itself, so it is destroyed before
        // returning none.
        Engine::Destroy(clone);
        return nullptr;
    }
    player->SetDestroyAfterPlay(destroyAfterPlay);
    player->Play();
    return player;
}

Engine::Ptr<FxPlayer> FxPlayer::CreateAndPlay(Const::EFx fx, const Engine::Vector3& position,
                                              const Engine::Ptr<Engine::Node>& parent, bool destroyAfterPlay)
{
    return Create(fx, position, parent, destroyAfterPlay, 1.0f);
}

void FxPlayer::OnCreate()
{
    QBBehaviour::OnCreate();
    m_ParticleSystems = GetComponentsInChildren<Engine::ParticleSystem>(true);
}

void FxPlayer::Play()
{
    for (const auto& particles : m_ParticleSystems)
        if (particles) particles->Play(false);
}

bool FxPlayer::IsPlaying() const
{
    for (const auto& particles : m_ParticleSystems)
        if (particles && particles->IsPlaying()) return true;
    return false;
}

void FxPlayer::OnFrame()
{
    QBBehaviour::OnFrame();
    // The flag alone is enough: an object that has it but was never played goes at its first
    // frame.
    if (m_DestroyAfterPlay && !IsPlaying()) Engine::Destroy(GetSceneObject());
}

} // namespace VUDaza
