#pragma once
// FxPlayer: a particle effect made from a template "Game/FX/<EFx member>": it plays every particle system of its
// object and children, and with DestroyAfterPlay removes its object once none of them plays any more.

#include "engine/base/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Template.h"
#include "framework/core/QBBehaviour.h"
#include "game/gameplay/EFx.h"

#include <string>
#include <vector>

namespace VUDaza
{

class FxPlayer : public QBTools::QBBehaviour
{
public:
    static constexpr const char* c_Path = "Game/FX/";

    // A clone of the effect's template named after the member, under `parent` (world position kept; the scene root
    // without), at `position`, its scale times `scaleCoef`, playing. None when the template is missing.
    static Engine::Ptr<FxPlayer> Create(Const::EFx fx, const Engine::Vector3& position,
                                        const Engine::Ptr<Engine::Node>& parent, bool destroyAfterPlay,
                                        float scaleCoef);
    // Create with a coefficient of 1.
    static Engine::Ptr<FxPlayer> CreateAndPlay(Const::EFx fx, const Engine::Vector3& position,
                                               const Engine::Ptr<Engine::Node>& parent, bool destroyAfterPlay);
    // Loads the effect's template only.
    static void PreloadFx(Const::EFx fx);
    // The effect's template; none, reported under its path, when missing.
    static Engine::Ptr<Engine::Template> LoadFx(Const::EFx fx);

    bool DestroyAfterPlay() const { return m_DestroyAfterPlay; }
    void SetDestroyAfterPlay(bool destroy) { m_DestroyAfterPlay = destroy; }
    const std::vector<Engine::Ptr<Engine::ParticleSystem>>& ParticleSystems() const { return m_ParticleSystems; }

    // Every particle system plays.
    void Play();
    // Any particle system plays.
    bool IsPlaying() const;

    // The particle systems of the object and its children are found.
    void OnCreate() override;
    // With DestroyAfterPlay, the object goes once nothing plays.
    void OnFrame() override;

private:
    std::vector<Engine::Ptr<Engine::ParticleSystem>> m_ParticleSystems;
    bool m_DestroyAfterPlay = false;
};

} // namespace VUDaza
