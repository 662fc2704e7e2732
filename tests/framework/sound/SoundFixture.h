#pragma once
// The fixture of the sound tests: a headless player whose mixed sound is captured, a content folder of its own for
// test clips, the application root on "CoreSystems" (which runs the sound manager's frame update), the sound manager,
// and a loader that records the paths it is asked for. Frames of 1/64 s; 48 kHz output.

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/CaptureAudioSink.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Random.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Finder.h"
#include "framework/core/MobileMain.h"
#include "framework/core/QBLog.h"
#include "framework/core/SingletonConstructor.h"
#include "framework/data/saves/SaveFile.h"
#include "framework/sound/SoundManager.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TestEnvironment.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SoundTests
{

class SoundFixture : public QuorvaneTest::TestEnvironment
{
protected:
    static constexpr int c_Rate = Engine::AudioEngine::c_OutputFrequency;
    static constexpr float c_Frame = 1.0f / 64.0f;

    SoundFixture()
    {
        Engine::AudioEngine::ResetForTests();
        Engine::Resources::ResetForTests();
        Engine::Application::SetContentPath(m_Content.Path());
        Engine::HeadlessBackend::Options options;
        options.inMemoryPrefs = true;
        options.captureAudio = true;
        m_Player = std::make_unique<Engine::Player>(std::make_unique<Engine::HeadlessBackend>(options));
        for (const char* type : {"Error", "Errors", "Warning", "Sound"})
            QBTools::QBLog::EnableLogType(type, true);
        Engine::Random::InitState(17);
    }

    ~SoundFixture() override
    {
        m_Manager = nullptr;
        QBTools::Sound::AudioReference::ResetForTests();
        QBTools::MobileMain::ResetForTests();
        QBTools::SingletonConstructor::ResetForTests();
        QBTools::Finder::ResetForTests();
        QBTools::SaveFile::ResetForTests();
        m_Player.reset();
    }

    // The root on "CoreSystems", then the manager (made as the game makes it, through the singleton table). The root's
    // first frame runs at the next frame.
    const Engine::Ptr<QBTools::Sound::SoundManager>& Start()
    {
        Engine::SceneObject::Create("CoreSystems")->AddComponent<QBTools::MobileMain>();
        m_Manager = QBTools::Singleton<QBTools::Sound::SoundManager>::Instance();
        return m_Manager;
    }

    // Replaces the manager's loader by one that records every request and answers from m_Clips (none otherwise).
    void RecordLoads()
    {
        m_Manager->SetLoadClipMethod(QBTools::Sound::SoundManager::LoadClipDlg(
            [this](const std::string& path) -> Engine::Ptr<Engine::AudioClip>
            {
                m_Requested.push_back(path);
                const auto found = m_Clips.find(path);
                return found != m_Clips.end() ? found->second : nullptr;
            }));
    }

    // A mono sine clip named after the last part of `path`, `seconds` long, answered by the recording loader.
    Engine::Ptr<Engine::AudioClip> AddClip(const std::string& path, float seconds = 1.0f, float hz = 440.0f)
    {
        const std::string name = path.substr(path.rfind('/') + 1);
        const int frames = static_cast<int>(seconds * static_cast<float>(c_Rate));
        const auto clip = Engine::AudioClip::Create(name, 1, c_Rate, QuorvaneTest::Sine(hz, 0.5f, c_Rate, frames));
        m_Clips[path] = clip;
        return clip;
    }

    // A clip file under the content folder ("Sound/X" -> Resources/Sound/X.wav), for the default loader.
    void WriteClip(const std::string& path, float seconds = 1.0f, float hz = 440.0f)
    {
        const int frames = static_cast<int>(seconds * static_cast<float>(c_Rate));
        m_Content.Write("Resources/" + path + ".wav",
                        QuorvaneTest::EncodeSound(QuorvaneTest::SoundFileKind::Wav16, 1, c_Rate,
                                                  QuorvaneTest::Sine(hz, 0.5f, c_Rate, frames)));
    }

    void RunFrames(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            m_Player->RunFrame(c_Frame);
    }

    Engine::CaptureAudioSink& Capture()
    {
        return *static_cast<Engine::HeadlessBackend&>(m_Player->GetBackend()).AudioCapture();
    }
    // Root mean square of the left channel of what the last `frames` frames rendered.
    double RecentRms(int frames)
    {
        const size_t wanted = static_cast<size_t>(frames) * static_cast<size_t>(c_Rate / 64);
        const size_t total = Capture().FrameCount();
        const size_t first = total > wanted ? total - wanted : 0;
        return QuorvaneTest::Rms(Capture().Channel(0, first, total - first));
    }

    QuorvaneTest::TempDir m_Content;
    std::unique_ptr<Engine::Player> m_Player;
    Engine::Ptr<QBTools::Sound::SoundManager> m_Manager;
    std::map<std::string, Engine::Ptr<Engine::AudioClip>> m_Clips;
    std::vector<std::string> m_Requested;
};

} // namespace SoundTests
