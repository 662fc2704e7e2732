#pragma once
// The fixture of the catalogue tests: the sound fixture over the shipped content (for the tuning sheets), with the
// catalogue's paths, the keys it registers and the clip paths of a registered key.

#include "framework/data/sheets/TBL.h"
#include "framework/sound/MultiAudioReference.h"
#include "game/app/Const.h"
#include "game/app/GenericAppState.h"
#include "game/data/SoundVolumeTBL.h"
#include "game/gameplay/GameplayBars.h"
#include "game/sound/SoundPlayer.h"
#include "tests/framework/sound/SoundFixture.h"

#include <string>
#include <vector>

namespace SoundTests
{

class SoundPlayerFixture : public SoundFixture
{
protected:
    SoundPlayerFixture()
    {
        Engine::Application::SetContentPath(QuorvaneTest::SourceContentPath());
        Start();
    }
    ~SoundPlayerFixture() override
    {
        VUDaza::SoundPlayer::ResetForTests();
        VUDaza::GenericAppState::PlayButtonSound() = nullptr;
        VUDaza::GameplayBars::PlayButtonSound() = nullptr;
        VUDaza::SoundVolumeTBL::ResetForTests();
        QBTools::TBL::ResetForTests();
    }

    // The paths of a registered key: its one clip, or every clip of its set.
    std::vector<std::string> PathsOf(const Engine::Value& key) const
    {
        const auto reference = m_Manager->GetAudioReference(key);
        if (!reference) return {};
        if (const auto set = reference.As<QBTools::Sound::MultiAudioReference>())
        {
            std::vector<std::string> paths;
            for (const auto& clip : set->ClipReferences())
                paths.push_back(clip->ClipPath());
            return paths;
        }
        return {reference->ClipPath()};
    }

    // Every key the catalogue registered, in registration order.
    static std::vector<Engine::Value> CatalogueKeys()
    {
        std::vector<Engine::Value> keys;
        for (const auto& [key, group] : VUDaza::SoundPlayer::s_AudioGroups())
            keys.push_back(key);
        return keys;
    }
};

} // namespace SoundTests
