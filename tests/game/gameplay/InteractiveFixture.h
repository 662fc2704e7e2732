#pragma once
// The fixture of the tap, objective and ambience tests: the map fixture on a content folder that adds the effect
// templates of resources/Game/FX to the shipped resources, a square screen, and helpers that build tap targets,
// tap them through the headless backend at the pixel the map camera shows them, and read the sounds played.

#include "engine/physics/BoxCollider.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Lifetime.h"
#include "framework/core/Singleton.h"
#include "framework/sound/SoundManager.h"
#include "game/data/SettingsTBL.h"
#include "game/gameplay/FxPlayer.h"
#include "game/gameplay/HitableObject.h"
#include "game/gameplay/InteractiveActivator.h"
#include "game/gameplay/InteractiveEcoCitizenGesture.h"
#include "game/gameplay/InteractiveGroupObjective.h"
#include "game/gameplay/InteractiveInitializer.h"
#include "game/gameplay/InteractiveObjective.h"
#include "game/gameplay/Spawned.h"
#include "game/gameplay/Spawner.h"
#include "tests/game/gameplay/MapFixture.h"

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace MapTests
{

using VUDaza::HitableObject;
using VUDaza::InteractiveBaseObjective;
using VUDaza::InteractiveObjective;

// An interactive that notes its hits.
class HitProbe : public VUDaza::InteractiveObject
{
public:
    struct Hit
    {
        std::string object;
        bool restore;
    };
    static inline std::vector<Hit> s_Hits;
    void OnHit(bool restore) override { s_Hits.push_back({GetSceneObject()->Name(), restore}); }
};

class InteractiveFixture : public MapFixture
{
protected:
    InteractiveFixture()
    {
        Engine::TypeRegistry::Register<HitProbe, VUDaza::InteractiveObject>("MapTests.HitProbe");
        HitProbe::s_Hits.clear();
        // The shipped resources, with the fixture effects beside them.
        namespace fs = std::filesystem;
        const fs::path content = fs::path(m_DataDir.Path()) / "content";
        const fs::path shipped = fs::path(QuorvaneTest::SourceContentPath());
        fs::create_directories(content / "Resources" / "Game");
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "Resources")
                fs::create_directory_symlink(entry.path(), content / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(shipped / "Resources"))
            if (entry.path().filename() != "Game")
                fs::create_directory_symlink(entry.path(), content / "Resources" / entry.path().filename());
        if (fs::is_directory(shipped / "Resources" / "Game"))
            for (const auto& entry : fs::directory_iterator(shipped / "Resources" / "Game"))
                if (entry.path().filename() != "FX")
                    fs::create_directory_symlink(entry.path(),
                                                 content / "Resources" / "Game" / entry.path().filename());
        fs::create_directory_symlink(fs::path(FixturePath("../resources/Game/FX")).lexically_normal(),
                                     content / "Resources" / "Game" / "FX");
        Engine::Application::SetContentPath(content.string());
        Engine::Screen::SetResolution(1000, 1000);
        QBTools::QBLog::EnableLogType("Sound", true);
    }
    ~InteractiveFixture() override
    {
        HitableObject::ResetForTests();
        InteractiveBaseObjective::ResetForTests();
        InteractiveObjective::ResetForTests();
        VUDaza::InteractiveEcoCitizenGesture::ResetForTests();
        VUDaza::InteractiveGroupObjective::ResetForTests();
        VUDaza::InteractiveInitializer::ResetForTests();
        VUDaza::Spawned::ResetForTests();
        VUDaza::Spawner::ResetForTests();
    }

    // The game, then the map scene `name` (a fixture scene named after its map) and its first frame.
    void StartMap(const std::string& name = "VieuxPort")
    {
        StartGame();
        LoadMap(name);
    }

    static VUDaza::SettingsTBL& Settings() { return *VUDaza::SettingsTBL::Instance(); }

    // An object at `position` holding a box of `size` and the components Ts in order, created active.
    template <class... Ts>
    static Engine::Ptr<Engine::SceneObject> MakeObject(const std::string& name, Vector3 position,
                                                       Vector3 size = Vector3(1, 1, 1),
                                                       Engine::Ptr<Engine::SceneObject> parent = nullptr)
    {
        const auto object = Engine::SceneObject::Create(name, parent ? &parent->GetNode() : nullptr);
        object->SetActive(false);
        object->GetNode().SetPosition(position);
        if (size.SqrMagnitude() > 0) object->AddComponent<Engine::BoxCollider>()->SetSize(size);
        (object->AddComponent<Ts>(), ...);
        object->SetActive(true);
        return object;
    }

    // The screen pixel where the map camera shows `world`.
    static Vector2 PixelOf(Vector3 world)
    {
        const Vector3 p = MapCamera()->WorldToScreenPoint(world);
        return Vector2(p.x, p.y);
    }

    // A finger down on `world`, held one frame, lifted: the tap is seen in the lift frame.
    void TapAt(Vector3 world, int finger = 0)
    {
        const Vector2 pixel = PixelOf(world);
        Backend().TouchDown(finger, pixel);
        RunFrames(1);
        Backend().TouchUp(finger, pixel);
        RunFrames(1);
    }

    // The sounds that started since the last call, from the sound manager's "Play" lines: clip name and the volume
    // of the playing element of that clip (the last one when several play it).
    std::vector<std::pair<std::string, float>> NewSounds()
    {
        std::vector<std::pair<std::string, float>> sounds;
        const auto manager = QBTools::Singleton<QBTools::Sound::SoundManager>::Instance();
        const auto& lines = m_Log.Lines();
        const std::string marker = "Play - Clip: '";
        for (; m_SoundLines < lines.size(); ++m_SoundLines)
        {
            const std::string& text = lines[m_SoundLines].text;
            const size_t at = text.find(marker);
            if (at == std::string::npos) continue;
            const size_t begin = at + marker.size();
            const std::string clip = text.substr(begin, text.find('\'', begin) - begin);
            float volume = -1.0f;
            for (const auto& element : manager->AudioElements())
                if (element && element->IsPlaying() && element->Clip() && element->Clip()->Name() == clip)
                    volume = element->Volume();
            sounds.emplace_back(clip, volume);
        }
        return sounds;
    }
    size_t m_SoundLines = 0;

    // The first object named `name` in the active scene, inactive ones included; none without one.
    static Engine::Ptr<Engine::SceneObject> FindObject(const std::string& name)
    {
        std::vector<Engine::Ptr<Engine::SceneObject>> pending =
            Engine::SceneManager::GetActiveScene()->GetRootSceneObjects();
        for (size_t i = 0; i < pending.size(); ++i)
        {
            if (!pending[i]) continue;
            if (pending[i]->Name() == name) return pending[i];
            for (const auto& child : pending[i]->GetNode().Children())
                pending.push_back(child);
        }
        return nullptr;
    }

    // The names of the live effects at the root of the active scene, in order.
    static std::vector<std::string> EffectNames()
    {
        std::vector<std::string> names;
        for (const auto& object : Engine::SceneManager::GetActiveScene()->GetRootSceneObjects())
            if (object && object->GetComponent<VUDaza::FxPlayer>()) names.push_back(object->Name());
        return names;
    }
};

} // namespace MapTests
