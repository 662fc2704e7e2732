#pragma once
// The fixture of the game-data tests: a headless player, the "CoreSystems" object as the scene holds it (the
// launcher switch, then the two save components), tuning sheets replaced at will, and reads of the save files on
// disk.

#include "engine/io/FileSystem.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/CheatActivator.h"
#include "framework/core/Finder.h"
#include "framework/core/SingletonConstructor.h"
#include "framework/data/saves/SaveFile.h"
#include "framework/data/sheets/TBL.h"
#include "game/app/DC_Launcher.h"
#include "game/data/CameraTBL.h"
#include "game/data/EcoGestureTBL.h"
#include "game/data/LevelDesignTBL.h"
#include "game/data/MainSave.h"
#include "game/data/MapMenuSoundifierTBL.h"
#include "game/data/MonetizationTBL.h"
#include "game/data/ProgressionSave.h"
#include "game/data/SettingsTBL.h"
#include "game/data/SoundVolumeTBL.h"
#include "game/gameplay/BaseSceneManager.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace GameDataTests
{

class GameDataFixture : public QuorvaneTest::PlayerTest
{
protected:
    ~GameDataFixture() override
    {
        VUDaza::MainSave::ResetForTests();
        VUDaza::ProgressionSave::ResetForTests();
        VUDaza::DC_Launcher::ResetForTests();
        VUDaza::BaseSceneManager::ResetForTests();
        VUDaza::LevelDesignTBL::ResetForTests();
        VUDaza::MonetizationTBL::ResetForTests();
        VUDaza::SettingsTBL::ResetForTests();
        VUDaza::CameraTBL::ResetForTests();
        VUDaza::EcoGestureTBL::ResetForTests();
        VUDaza::SoundVolumeTBL::ResetForTests();
        VUDaza::MapMenuSoundifierTBL::ResetForTests();
        QBTools::TBL::ResetForTests();
        QBTools::CheatActivator::ResetForTests();
        QBTools::SingletonConstructor::ResetForTests();
        QBTools::Finder::ResetForTests();
        QBTools::SaveFile::ResetForTests();
    }

    // The "CoreSystems" object: the launcher switch (kiosk mode when `airport`), then MainSave and ProgressionSave,
    // which build their files as they are created.
    Engine::Ptr<Engine::SceneObject> CreateCoreSystems(bool airport = false)
    {
        const auto core = Engine::SceneObject::Create("CoreSystems");
        core->AddComponent<VUDaza::DC_Launcher>()->m_Airport = airport;
        core->AddComponent<VUDaza::MainSave>();
        core->AddComponent<VUDaza::ProgressionSave>();
        m_Core = core;
        return core;
    }

    // Replaces the rows of every sheet by those of `tables` (tuning-table JSON: sheet name -> array of rows), then
    // lets the row classes fetch again, as a pull does. The row classes are initialised first (from the shipped
    // sheets), so later queries do not fetch on their own.
    static void UseSheets(std::string_view tables)
    {
        ASSERT_TRUE(QBTools::TBL::DataAsset()) << "the shipped asset";
        VUDaza::LevelDesignTBL::Init();
        VUDaza::EcoGestureTBL::Init();
        VUDaza::SoundVolumeTBL::Init();
        VUDaza::MonetizationTBL::Init();
        VUDaza::SettingsTBL::Init();
        VUDaza::CameraTBL::Init();
        VUDaza::MapMenuSoundifierTBL::Init();
        ASSERT_TRUE(QBTools::TBL::DataAsset()->DeserializeData(tables));
        VUDaza::LevelDesignTBL::FetchLevelDesign();
        VUDaza::MonetizationTBL::FetchMonetization();
        VUDaza::SettingsTBL::FetchSettings();
        VUDaza::CameraTBL::FetchCamera();
        VUDaza::EcoGestureTBL::FetchEcoGesture();
        VUDaza::SoundVolumeTBL::FetchTBL();
        VUDaza::MapMenuSoundifierTBL::FetchMapMenuSoundifier();
    }

    std::string SavePath(const std::string& saveName) const { return m_DataDir.File("Saves/" + saveName + ".json"); }
    bool SaveExists(const std::string& saveName) const { return Engine::FileSystem::Exists(SavePath(saveName)); }
    std::string SaveText(const std::string& saveName) const
    {
        return Engine::FileSystem::ReadFile(SavePath(saveName)).value_or("");
    }
    // The save file on disk as JSON; its entries are {"Rev", "Value"}.
    nlohmann::json SaveJson(const std::string& saveName) const
    {
        return nlohmann::json::parse(SaveText(saveName), nullptr, false);
    }
    nlohmann::json SavedValue(const std::string& saveName, const std::string& key) const
    {
        const nlohmann::json save = SaveJson(saveName);
        return save.contains(key) ? save[key]["Value"] : nlohmann::json();
    }

    void Pause() { m_Player->Pause(true); }

    // The last "CoreSystems" object made.
    Engine::Ptr<Engine::SceneObject> m_Core;
};

} // namespace GameDataTests
