#pragma once
// The fixture of the whole-game runs: a headless player on a manual clock with a fresh data folder and a real
// preference file, the game booted from the launch scene as the executable boots it, and a driver that plays it with
// scripted touches. Content is the shipped folder, or an overlay of it with files of the test's own.

#include "engine/io/FileSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/HeadlessBackend.h"
#include "framework/input/Uninput.h"
#include "game/app/Main.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/HitableObject.h"
#include "game/gameplay/InteractiveBaseObjective.h"
#include "game/gameplay/InteractiveObjective.h"
#include "tests/support/ContentOverlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/PlayThrough.h"
#include "tests/support/TestEnvironment.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace EndToEndTests
{

using nlohmann::json;
using QuorvaneTest::GameDriver;

// The shipped file below the content folder, or empty when it is not there.
inline std::string ShippedFile(const std::string& path)
{
    return Engine::FileSystem::ReadFile(QuorvaneTest::SourceContentPath() + "/" + path).value_or(std::string());
}

class EndToEndFixture : public QuorvaneTest::TestEnvironment
{
protected:
    EndToEndFixture()
    {
        Engine::HeadlessBackend::Options options;
        options.width = 1280;
        options.height = 720;
        m_Player = std::make_unique<Engine::Player>(std::make_unique<Engine::HeadlessBackend>(options));
        m_Driver = std::make_unique<GameDriver>(*m_Player, m_Touches);
    }
    ~EndToEndFixture() override
    {
        m_Driver.reset();
        if (!m_Player->HasQuit()) m_Player->Quit();
        m_Player->Shutdown();
        m_Player.reset();
        VUDaza::Main::ResetForTests();
        VUDaza::HitableObject::ResetForTests();
        VUDaza::InteractiveBaseObjective::ResetForTests();
        VUDaza::InteractiveObjective::ResetForTests();
        VUDaza::CameraController::ResetForTests();
        VUDaza::GameManager::ResetForTests();
        QBTools::Uninput::ResetForTests();
    }

    // Plays from an overlay of the shipped content with `files` in it.
    void UseOverlay(const std::map<std::string, std::string>& files)
    {
        m_Overlay = std::make_unique<QuorvaneTest::ContentOverlay>(QuorvaneTest::SourceContentPath(), files);
        Engine::Application::SetContentPath(m_Overlay->Path());
    }

    // The save files of the data folder, by file name.
    std::map<std::string, std::string> SaveFiles() const
    {
        std::map<std::string, std::string> files;
        const std::string folder = m_DataDir.File("Saves");
        for (const std::string& name : Engine::FileSystem::ListDirectory(folder))
            files[name] = Engine::FileSystem::ReadFile(folder + "/" + name).value_or("");
        return files;
    }

    // The JSON of a save file after the run, or null when it is missing or no JSON.
    json SaveJson(const std::string& name) const
    {
        const auto text = Engine::FileSystem::ReadFile(m_DataDir.File("Saves/" + name));
        if (!text) return nullptr;
        return json::parse(*text, nullptr, false);
    }

    QuorvaneTest::HeadlessTouches m_Touches;
    std::unique_ptr<Engine::Player> m_Player;
    std::unique_ptr<GameDriver> m_Driver;
    std::unique_ptr<QuorvaneTest::ContentOverlay> m_Overlay;
};

} // namespace EndToEndTests
