#pragma once
// The fixture of the mixer-based audio engine: the sound fixture (a headless player whose mixed sound is captured,
// frames of 1/64 s) with the package Common written by the test: sine tones under "Sounds/..." and the shipped
// music mixer (or a replacement), loaded through the package-file loader, a main save on the temporary data folder,
// and the engine started through AudioManager::Instance.

#include "engine/io/FileSystem.h"
#include "engine/resources/AssetPackageFile.h"
#include "engine/runtime/Time.h"
#include "framework/assets/AssetBundleLoader.h"
#include "framework/assets/AssetLoader.h"
#include "framework/assets/AssetLoaderHooks.h"
#include "framework/assets/EBundle.h"
#include "framework/data/sheets/TBL.h"
#include "game/app/DC_Editor.h"
#include "game/app/DC_Launcher.h"
#include "game/app/QBPlatform.h"
#include "game/data/MainSave.h"
#include "game/data/SoundVolumeTBL.h"
#include "game/gameplay/BaseSceneManager.h"
#include "game/sound/AudioClipProvider.h"
#include "game/sound/AudioFader.h"
#include "game/sound/AudioManager.h"
#include "game/sound/AudioPlayer.h"
#include "game/sound/AudioSourceAndProperties.h"
#include "game/sound/AudioSourceProvider.h"
#include "game/sound/MusicPlayer.h"
#include "tests/framework/sound/SoundFixture.h"
#include "tests/support/RunUntil.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace SoundTests
{

class AudioEngineFixture : public SoundFixture
{
protected:
    static inline const Engine::Value c_Common = Engine::Value(QBTools::EBundle::Common);

    AudioEngineFixture()
    {
        m_Mixer = ShippedMixer();
        // The shipped tuning sheets, for the volume coefficients.
        m_Content.Write("Resources/Tablora/TBL.json",
                        Engine::FileSystem::ReadFile(QuorvaneTest::SourceContentPath() + "/Resources/Tablora/TBL.json")
                            .value_or(""));
        for (const char* type : {"Error", "Errors", "Warning"})
            QBTools::QBLog::EnableLogType(type, true);
    }
    ~AudioEngineFixture() override
    {
        m_Engine = nullptr;
        VUDaza::AudioManager::ResetForTests();
        VUDaza::AudioPlayer::ResetForTests();
        VUDaza::AudioClipProvider::ResetForTests();
        VUDaza::MusicPlayer::ResetForTests();
        VUDaza::MainSave::ResetForTests();
        VUDaza::QBPlatform::ResetForTests();
        VUDaza::DC_Editor::ResetForTests();
        VUDaza::DC_Launcher::ResetForTests();
        VUDaza::BaseSceneManager::ResetForTests();
        VUDaza::SoundVolumeTBL::ResetForTests();
        QBTools::TBL::ResetForTests();
        QBTools::AssetBundleLoader::ResetForTests();
        QBTools::AssetLoaderHooks::ResetForTests();
        QBTools::AssetLoader::ResetForTests();
    }

    static std::optional<std::string> ShippedMixer()
    {
        return Engine::FileSystem::ReadFile(QuorvaneTest::SourceContentPath() +
                                            "/Resources/Common/Sounds/MusicMixer.json");
    }

    // A mono sine tone of RMS 0.5 (16-bit WAV) at "Sounds/<path>" of the package.
    void Tone(const std::string& path, float seconds, float hz)
    {
        const int frames = static_cast<int>(seconds * static_cast<float>(c_Rate));
        m_Files.emplace_back("Sounds/" + path + ".wav",
                             QuorvaneTest::EncodeSound(QuorvaneTest::SoundFileKind::Wav16, 1, c_Rate,
                                                       QuorvaneTest::Sine(hz, c_Amplitude, c_Rate, frames)));
    }
    void RawFile(const std::string& name, std::string bytes) { m_Files.emplace_back(name, std::move(bytes)); }

    // Writes and loads the package, builds the main save, starts the engine and runs its first frame.
    void StartEngine(bool withSave = true)
    {
        Engine::AssetPackageWriter writer;
        for (const auto& [name, bytes] : m_Files)
            writer.AddAsset("Assets/BundleSources/Common/" + name, bytes);
        if (m_Mixer) writer.AddAsset("Assets/BundleSources/Common/Sounds/MusicMixer.json", *m_Mixer);
        m_Content.Write("StreamingAssets/Bundles/Common", writer.ToBytes());
        const Engine::Ptr<QBTools::AssetLoader> facade = QBTools::AssetLoader::Instance();
        const auto loader = facade->ComponentContainer()->AddQBComponent<QBTools::AssetBundleLoader>(true);
        facade->SetSubAssetLoader(loader);
        bool loaded = false;
        QBTools::AssetLoader::LoadAssetPackageAsync(
            c_Common, [&](bool ok) { loaded = ok; }, true);
        ASSERT_TRUE(QuorvaneTest::RunFramesUntil(*m_Player, [&] { return loaded; }));
        if (withSave) VUDaza::MainSave::CreateSave();
        m_Engine = VUDaza::AudioManager::Instance();
        RunFrames(1);
        ASSERT_TRUE(VUDaza::AudioPlayer::s_Instance());
    }

    static VUDaza::AudioPlayer& Player() { return *VUDaza::AudioPlayer::s_Instance(); }
    static VUDaza::MusicPlayer& Music() { return *VUDaza::MusicPlayer::s_Instance(); }

    static VUDaza::AudioPlayer::PlayOptions Options(VUDaza::Const::ESoundType type = VUDaza::Const::ESoundType::Sfx)
    {
        VUDaza::AudioPlayer::PlayOptions options;
        options.soundType = type;
        return options;
    }

    // The amplitude of `hz` in the left channel of the last `seconds` captured (whole cycles of both tones used).
    double RecentAmplitude(float hz, float seconds = 0.02f)
    {
        const size_t count = static_cast<size_t>(seconds * static_cast<float>(c_Rate));
        const size_t total = Capture().FrameCount();
        const size_t first = total > count ? total - count : 0;
        const std::vector<float> samples = Capture().Channel(0, first, total - first);
        std::complex<double> sum = 0.0;
        const double step = 2.0 * std::numbers::pi * hz / c_Rate;
        for (size_t i = 0; i < samples.size(); ++i)
            sum += static_cast<double>(samples[i]) * std::polar(1.0, -step * static_cast<double>(first + i));
        return samples.empty() ? 0.0 : 2.0 * std::abs(sum) / static_cast<double>(samples.size());
    }

    float Parameter(const char* name) const
    {
        float value = NAN;
        if (VUDaza::MusicPlayer::s_Instance() && Music().MasterMixer())
            Music().MasterMixer()->GetParameter(name, value);
        return value;
    }

    // A sine of RMS 0.5.
    static constexpr float c_Amplitude = 0.70710678f;

    std::optional<std::string> m_Mixer;
    std::vector<std::pair<std::string, std::string>> m_Files;
    Engine::Ptr<VUDaza::AudioManager> m_Engine;
};

} // namespace SoundTests
