#pragma once
// The fixture of the tests that create the controller manager: a headless player, a platform set per test, and reads
// of "/Saves/Controllers.json" in file order.

#include "engine/io/FileSystem.h"
#include "engine/runtime/Application.h"
#include "framework/core/Finder.h"
#include "framework/core/SingletonConstructor.h"
#include "framework/data/saves/SaveFile.h"
#include "tests/support/TestEnvironment.h"

#include <nlohmann/json.hpp>

#include <string>

namespace ControllerTests
{

class ControllersFixture : public QuorvaneTest::PlayerTest
{
protected:
    ~ControllersFixture() override
    {
        QBTools::SingletonConstructor::ResetForTests();
        QBTools::Finder::ResetForTests();
        QBTools::SaveFile::ResetForTests();
        Engine::Application::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
    }

    std::string SavePath() const { return m_DataDir.File("Saves/Controllers.json"); }
    std::string SaveText() const { return Engine::FileSystem::ReadFile(SavePath()).value_or(""); }
    // The file on disk in its own key order; its entries are {"Rev", "Value"}. Discarded when it is not JSON.
    nlohmann::ordered_json SaveJson() const { return nlohmann::ordered_json::parse(SaveText(), nullptr, false); }
};

} // namespace ControllerTests
