// The shipped tuning sheets against the shipped map scenes: every map opens from the finds of the maps before it
// (the tutorial's finds raise no counter), the first announcement comes during Calanques, the airport voucher can be
// earned on the airport, every gesture kind of a scene is listed, every voice of the map-menu sheet has its clip.
// Then each shipped map scene on the headless player: it loads with its scene manager first and no error line, its
// tap targets never tie in depth, every objective is found by a tap at its pixel, a found chain is replayed at the
// next visit, and the ambient streams end in their destroy zones. While the content lacks the find effects or the
// heads-up bars (other templates), their absence is tolerated: the effects' "is invalid" lines, and the rewards
// (the bars complete the groups).

#include "engine/base/Enum.h"
#include "engine/io/FileSystem.h"
#include "engine/render/Camera.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/MobileMain.h"
#include "framework/input/Uninput.h"
#include "game/app/AdaptativePerfComp.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayBars.h"
#include "game/gameplay/HitableObject.h"
#include "game/gameplay/InteractiveActivator.h"
#include "game/gameplay/InteractiveEcoCitizenGesture.h"
#include "game/gameplay/InteractiveGroupObjective.h"
#include "game/gameplay/InteractiveInitializer.h"
#include "game/gameplay/InteractiveObjective.h"
#include "game/gameplay/MenuManager.h"
#include "game/gameplay/Spawned.h"
#include "game/gameplay/Spawner.h"
#include "tests/framework/input/UninputFixture.h"
#include "tests/game/data/GameDataFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

using Engine::Vector2;
using Engine::Vector3;
using VUDaza::LevelDesignTBL;
using VUDaza::ProgressionSave;
using VUDaza::Const::EEcoCitizenGesture;
using VUDaza::Const::EMap;

std::string ScenePath(EMap map)
{
    return QuorvaneTest::SourceContentPath() + "/Scenes/" + Engine::EnumName(map) + ".json";
}

// The playable maps in EMap order, the tutorial first.
std::vector<EMap> PlayableMaps()
{
    std::vector<EMap> maps;
    for (int i = static_cast<int>(EMap::Basilique); i <= static_cast<int>(EMap::VallonDesAuffes); ++i)
        maps.push_back(static_cast<EMap>(i));
    return maps;
}

// What a shipped scene file holds, by component type.
struct SceneContent
{
    std::vector<std::string> firstTypes; // the component types of the file's first object
    int characters = 0;
    int rewards = 0;
    std::vector<std::string> gestures; // the kind of each gesture
};

void Walk(const nlohmann::json& object, SceneContent& out)
{
    for (const nlohmann::json& c : object.value("components", nlohmann::json::array()))
    {
        const std::string type = c.value("type", "");
        if (type == "VUDaza.InteractiveObjective") ++out.characters;
        if (type == "VUDaza.InteractiveGroupObjective") ++out.rewards;
        if (type == "VUDaza.InteractiveEcoCitizenGesture")
            out.gestures.push_back(c.value("fields", nlohmann::json::object()).value("m_Gesture", "Count"));
    }
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array()))
        Walk(child, out);
}

SceneContent ReadScene(EMap map)
{
    SceneContent content;
    const nlohmann::json scene =
        nlohmann::json::parse(Engine::FileSystem::ReadFile(ScenePath(map)).value_or("null"), nullptr, false);
    if (!scene.is_array() || scene.empty()) return content;
    for (const nlohmann::json& c : scene[0].value("components", nlohmann::json::array()))
        content.firstTypes.push_back(c.value("type", ""));
    for (const nlohmann::json& object : scene)
        Walk(object, content);
    return content;
}

class TBLContentTest : public GameDataTests::GameDataFixture
{
protected:
    TBLContentTest() { CreateCoreSystems(); }

    // Plays the finds of a map on the counters, one at a time, as a first play does; returns the maps announced
    // before its last find (a map first reached by the find that ends a map is opened, not announced).
    static std::set<EMap> PlayFinds(const SceneContent& map, bool gesturesFirst)
    {
        std::vector<bool> finds; // true: a gesture
        for (int i = 0; i < map.characters; ++i)
            finds.push_back(false);
        finds.insert(gesturesFirst ? finds.begin() : finds.end(), map.gestures.size(), true);
        std::set<EMap> announced;
        for (size_t i = 0; i < finds.size(); ++i)
        {
            if (finds[i])
                ProgressionSave::AddUnlockedEcoCount();
            else
                ProgressionSave::AddUnlockedObjectiveCount();
            // The last character or gesture may end the map (its reward found before): no announcement then.
            if (i + 1 == finds.size()) break;
            for (const EMap m : LevelDesignTBL::GetRecentlyUnlockedMaps())
                announced.insert(m);
        }
        return announced;
    }
};

TEST_F(TBLContentTest, EveryPlayableMapHasItsScene)
{
    for (const EMap map : PlayableMaps())
    {
        const SceneContent content = ReadScene(map);
        EXPECT_GT(content.characters, 0) << Engine::EnumName(map);
        EXPECT_GT(content.rewards, 0) << Engine::EnumName(map) << ": a group with its reward";
    }
}

TEST_F(TBLContentTest, EachMapOpensFromTheFindsOfTheMapsBeforeIt)
{
    ASSERT_TRUE(LevelDesignTBL::IsTutorial(EMap::Basilique));
    const Engine::Ptr<LevelDesignTBL> calanques = LevelDesignTBL::GetLevel(EMap::Calanques);
    ASSERT_TRUE(calanques);
    EXPECT_EQ(calanques->UnlockCharacterCount, 0) << "the tutorial's finds raise no counter";
    EXPECT_EQ(calanques->UnlockGestureCount, 0);
    for (const EMap map : PlayableMaps())
    {
        EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(map))
            << Engine::EnumName(map) << " stays locked with " << ProgressionSave::UnlockedObjectiveCount()
            << " characters and " << ProgressionSave::UnlockedEcoCount() << " gestures found before it";
        if (LevelDesignTBL::IsTutorial(map)) continue;
        const SceneContent content = ReadScene(map);
        ProgressionSave::AddUnlockedObjectiveCount(content.characters);
        ProgressionSave::AddUnlockedEcoCount(static_cast<int>(content.gestures.size()));
    }
}

TEST_F(TBLContentTest, BrellacStreetIsAnnouncedDuringCalanquesInEitherOrder)
{
    const SceneContent calanques = ReadScene(EMap::Calanques);
    for (const bool gesturesFirst : {false, true})
    {
        ProgressionSave::ResetSave();
        ASSERT_EQ(ProgressionSave::UnlockedObjectiveCount(), 0);
        const std::set<EMap> announced = PlayFinds(calanques, gesturesFirst);
        EXPECT_TRUE(announced.count(EMap::BrellacStreet)) << (gesturesFirst ? "gestures first" : "characters first");
    }
}

TEST_F(TBLContentTest, TheAirportVoucherCanBeEarnedOnTheAirport)
{
    const int count = VUDaza::SettingsTBL::Instance()->AirportVoucherUnlockCount;
    EXPECT_GT(count, 0);
    EXPECT_LE(count, ReadScene(EMap::Airport).characters);
}

TEST_F(TBLContentTest, EveryGestureKindOfAMapIsListedInTheGestureSheet)
{
    VUDaza::EcoGestureTBL::Init();
    const std::vector<EEcoCitizenGesture>& listed = VUDaza::EcoGestureTBL::s_Gestures();
    ASSERT_FALSE(listed.empty());
    for (const EMap map : PlayableMaps())
        for (const std::string& kind : ReadScene(map).gestures)
        {
            EEcoCitizenGesture value = EEcoCitizenGesture::Count;
            EXPECT_TRUE(Engine::EnumTryParse(kind, false, value)) << Engine::EnumName(map) << ": " << kind;
            EXPECT_NE(std::find(listed.begin(), listed.end(), value), listed.end())
                << Engine::EnumName(map) << ": " << kind << " is not in the EcoGesture sheet";
        }
}

TEST_F(TBLContentTest, EveryMapMenuVoiceHasItsCatalogueClip)
{
    const Engine::Ptr<VUDaza::MapMenuSoundifierTBL> row = VUDaza::MapMenuSoundifierTBL::Instance();
    ASSERT_TRUE(row);
    const auto hasClip = [](const std::string& path)
    {
        const std::string base = QuorvaneTest::SourceContentPath() + "/Resources/" + path;
        return Engine::FileSystem::Exists(base + ".wav") || Engine::FileSystem::Exists(base + ".ogg");
    };
    std::vector<VUDaza::Const::ECharacterSound> voices = row->FirstCharacterSounds;
    voices.insert(voices.end(), row->Characters.begin(), row->Characters.end());
    EXPECT_FALSE(voices.empty());
    for (const VUDaza::Const::ECharacterSound voice : voices)
    {
        EXPECT_NE(voice, VUDaza::Const::ECharacterSound::Count);
        EXPECT_TRUE(hasClip("Sound/Objectives/" + Engine::EnumName(voice))) << Engine::EnumName(voice);
    }
    for (const EEcoCitizenGesture kind : row->EcoGestures)
    {
        EXPECT_NE(kind, EEcoCitizenGesture::Count);
        EXPECT_TRUE(hasClip("Sound/EcoCitizenGestures/" + Engine::EnumName(kind))) << Engine::EnumName(kind);
    }
}

// ---- the scenes on the player ----

class MapSceneTest : public GameDataTests::GameDataFixture, public ::testing::WithParamInterface<EMap>
{
protected:
    MapSceneTest()
    {
        QBTools::Uninput::SetUseRemoteTestDevice(true);
        m_Controls.Install();
        const Engine::Ptr<Engine::SceneObject> core = CreateCoreSystems();
        core->AddComponent<QBTools::MobileMain>();
        Engine::DontDestroyOnLoad(core);
    }
    ~MapSceneTest() override
    {
        m_Player->Shutdown();
        VUDaza::CameraController::ResetForTests();
        VUDaza::GameManager::ResetForTests();
        VUDaza::MenuManager::ResetForTests();
        VUDaza::AdaptativePerfComp::ResetForTests();
        QBTools::Uninput::ResetForTests();
        QBTools::MobileMain::ResetForTests();
        QBTools::UI::UIWrapper::ResetForTests();
        VUDaza::HitableObject::ResetForTests();
        VUDaza::InteractiveBaseObjective::ResetForTests();
        VUDaza::InteractiveObjective::ResetForTests();
        VUDaza::InteractiveEcoCitizenGesture::ResetForTests();
        VUDaza::InteractiveGroupObjective::ResetForTests();
        VUDaza::InteractiveInitializer::ResetForTests();
        VUDaza::Spawned::ResetForTests();
        VUDaza::Spawner::ResetForTests();
    }

    void Load()
    {
        ASSERT_TRUE(Engine::SceneManager::LoadScene(Engine::EnumName(GetParam())));
        RunFrames(3);
    }

    // Flies the camera over the point at once and waits for the flight's end.
    void LookAt(const Vector3& position)
    {
        VUDaza::CameraController::MoveTo(position, -1.0f, nullptr, 0.05f, false);
        for (int i = 0; i < 60 && VUDaza::CameraController::IsMoving(); ++i)
            RunFrames(1);
    }

    // A finger down and up at a pixel, then time for the bump and a group's flight.
    void Tap(const Vector2& pixel)
    {
        Backend().TouchDown(0, pixel);
        RunFrames(1);
        Backend().TouchUp(0, pixel);
        RunFrames(1);
        RunFrames(40);
        for (int i = 0; i < 600 && VUDaza::CameraController::IsMoving(); ++i)
            RunFrames(1);
        RunFrames(4);
    }

    // Parts of the game that other content provides (the find effects) may be missing from the content folder
    // for now: their "is invalid" lines are tolerated while their file is missing, and only then.
    static bool Tolerated(const std::string& line)
    {
        for (const char* fx : {"Game/FX/ObjectiveFound", "Game/FX/ObjectiveAlreadyFound", "Game/FX/GestureFound",
                               "Game/FX/InteractiveFinder"})
            if (line.find(std::string(fx) + " is invalid") != std::string::npos)
                return !Engine::FileSystem::Exists(QuorvaneTest::SourceContentPath() + "/Resources/" + fx + ".json");
        return false;
    }

    void ExpectNoErrorLine()
    {
        for (const QuorvaneTest::CapturedLine& line : m_Log.Lines())
        {
            if (!Tolerated(line.text))
            {
                EXPECT_LT(line.level, Engine::LogLevel::Error) << Engine::EnumName(GetParam()) << ": " << line.text;
            }
        }
    }

    // The heads-up bars complete the groups (their last find flies to the reward and hits it).
    static bool HasHeadsUpBars()
    {
        const Engine::Ptr<Engine::SceneObject> canvas = VUDaza::GameManager::Instance()->GameCanvas();
        return canvas && canvas->GetComponentInChildren<VUDaza::GameplayBars>(true);
    }

    UninputTests::FakeControls m_Controls;
};

TEST_P(MapSceneTest, LoadsWithItsSceneManagerFirstAndNoErrorLine)
{
    const SceneContent content = ReadScene(GetParam());
    ASSERT_FALSE(content.firstTypes.empty());
    EXPECT_EQ(content.firstTypes.front(), "VUDaza.GameManager");
    Load();
    ExpectNoErrorLine();
    const Engine::Ptr<VUDaza::GameManager> manager = VUDaza::GameManager::Instance();
    ASSERT_TRUE(manager);
    EXPECT_EQ(VUDaza::BaseSceneManager::Map(), GetParam());
    EXPECT_TRUE(manager->GameCanvas()) << "the heads-up canvas is cloned";
    ASSERT_TRUE(VUDaza::CameraController::Instance());
    EXPECT_EQ(VUDaza::InteractiveObjective::Objectives().size(), static_cast<size_t>(content.characters));
    EXPECT_EQ(VUDaza::InteractiveEcoCitizenGesture::EcoCitizenGestures().size(), content.gestures.size());
    // Targets that could overlap on screen never tie for the tap's ray: each has a depth of its own.
    std::map<float, std::string> depths;
    for (const auto& target : VUDaza::HitableObject::HitableObjects())
    {
        const auto [at, fresh] =
            depths.emplace(target->GetSceneObject()->GetNode().Position().z, target->GetSceneObject()->Name());
        EXPECT_TRUE(fresh) << target->GetSceneObject()->Name() << " and " << at->second << " share their depth";
    }
    std::set<std::string> names;
    for (const auto& objective : VUDaza::InteractiveBaseObjective::BaseObjectives())
        EXPECT_TRUE(names.insert(objective->GetSceneObject()->Name()).second)
            << "two objectives named " << objective->GetSceneObject()->Name();
}

TEST_P(MapSceneTest, EveryObjectiveIsFoundByATapAtItsPixel)
{
    Load();
    std::vector<Engine::Ptr<VUDaza::InteractiveBaseObjective>> targets;
    for (const auto& objective : VUDaza::InteractiveBaseObjective::BaseObjectives())
        if (const auto target = objective->GetSceneObject()->GetComponent<VUDaza::HitableObject>())
            if (target->HitableByUser()) targets.push_back(objective);
    ASSERT_FALSE(targets.empty());
    for (const auto& objective : targets)
    {
        const std::string name = objective->GetSceneObject()->Name();
        if (objective->Found) continue; // found with its group? (rewards only: they are not tapped)
        const Vector3 position = objective->GetSceneObject()->GetNode().Position();
        LookAt(position);
        const Vector3 pixel = VUDaza::CameraController::Camera()->WorldToScreenPoint(position);
        ASSERT_GE(pixel.x, 0) << name;
        ASSERT_LE(pixel.x, static_cast<float>(Engine::Screen::Width())) << name;
        ASSERT_GE(pixel.y, 0) << name;
        ASSERT_LE(pixel.y, static_cast<float>(Engine::Screen::Height())) << name;
        Tap(Vector2(pixel.x, pixel.y));
        EXPECT_TRUE(objective->Found) << Engine::EnumName(GetParam()) << ": a tap at " << pixel.x << ", " << pixel.y
                                      << " misses " << name;
    }
    // Without the bars (the canvas template still a placeholder) no group completes, so no reward is found.
    if (!HasHeadsUpBars()) return;
    for (const auto& objective : VUDaza::InteractiveBaseObjective::BaseObjectives())
        EXPECT_TRUE(objective->Found) << objective->GetSceneObject()->Name();
    EXPECT_TRUE(VUDaza::GameManager::Instance()->LevelCompleted());
    ExpectNoErrorLine();
}

TEST_P(MapSceneTest, TheAmbientStreamsCrossTheMapAndEndInTheirZones)
{
    Load();
    // Long enough for the slowest stream to cross; a clone that missed its zone would die of old age (an error).
    int most = 0;
    for (int second = 0; second < 260; ++second)
    {
        RunFrames(8, 0.125f);
        most = std::max(most, VUDaza::Spawned::SpawnedCount());
    }
    EXPECT_GT(most, 0) << "something crossed the map";
    EXPECT_LT(most, 40) << "the streams stay sparse";
    EXPECT_GT(VUDaza::Spawned::MaxLifeTime(), 0) << "a clone reached its zone";
    EXPECT_LT(VUDaza::Spawned::MaxLifeTime(), VUDaza::Spawned::c_MaxLifeTime);
    ExpectNoErrorLine();
}

// The chains of a scene: each initializer object with its character and the picture its find shows.
struct Chain
{
    Engine::Ptr<Engine::SceneObject> root;
    std::string character;
    std::vector<Engine::Ptr<Engine::SceneObject>> shown;
};

std::vector<Chain> Chains()
{
    std::vector<Chain> chains;
    for (const auto& objective : VUDaza::InteractiveObjective::Objectives())
    {
        const Engine::Ptr<Engine::SceneObject> object = objective->GetSceneObject();
        const Engine::Ptr<Engine::SceneObject> parent = object->Parent();
        if (!parent || !parent->GetComponent<VUDaza::InteractiveInitializer>()) continue;
        Chain chain{parent, object->Name(), {}};
        if (const auto activator = object->GetComponent<VUDaza::InteractiveActivator>())
            for (const auto& other : activator->Others())
                if (other) chain.shown.push_back(other);
        chains.push_back(chain);
    }
    return chains;
}

TEST_P(MapSceneTest, AChainShowsItsPictureOnTheFindAndAgainAtTheNextVisit)
{
    Load();
    const std::vector<Chain> chains = Chains();
    ASSERT_FALSE(chains.empty()) << "an initializer chain";
    for (const Chain& chain : chains)
    {
        ASSERT_FALSE(chain.shown.empty()) << chain.character;
        for (const auto& shown : chain.shown)
            EXPECT_FALSE(shown->ActiveSelf()) << chain.character << ": hidden until the find";
        ProgressionSave::SetObjectiveFound(Engine::EnumName(GetParam()), chain.character);
    }
    // The next visit replays the found chain's hits: the pictures show from the start.
    ASSERT_TRUE(Engine::SceneManager::LoadScene(Engine::EnumName(GetParam())));
    RunFrames(3);
    for (const Chain& chain : Chains())
        for (const auto& shown : chain.shown)
            EXPECT_TRUE(shown->ActiveSelf()) << chain.character << ": shown again at map start";
    ExpectNoErrorLine();
}

// The maps whose scene the content holds (every playable map, once all are authored).
std::vector<EMap> AuthoredMaps()
{
    std::vector<EMap> maps;
    for (const EMap map : PlayableMaps())
        if (Engine::FileSystem::Exists(ScenePath(map))) maps.push_back(map);
    return maps;
}

INSTANTIATE_TEST_SUITE_P(ShippedMaps, MapSceneTest, ::testing::ValuesIn(AuthoredMaps()),
                         [](const ::testing::TestParamInfo<EMap>& info) { return Engine::EnumName(info.param); });

} // namespace
