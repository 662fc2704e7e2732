/*
 * Puts the engine's process-wide settings into a known state before a test body runs, and gives
 * frame-driven tests a headless player of their own. The base constructor runs before
 * PlayerTest's, so the paths, the in-memory preferences and the registered types are in place when
 * the player is built.
 */
#include "tests/support/TestEnvironment.h"

#include "engine/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"

#include <cstdlib>

namespace QuorvaneTest
{

std::string SourceContentPath()
{
    // The environment variable wins over the folder compiled in, so a built test can be pointed at
    // another source tree.
    const char* source = std::getenv("QUORVANE_SOURCE_DIR");
    return source ? std::string(source) + "/content" : std::string(QUORVANE_CONTENT_DIR);
}

TestEnvironment::TestEnvironment()
{
    Engine::Console::SetMuted(true);
    // m_DataDir is a member, so its folder already exists when this body runs.
    Engine::Application::SetPersistentDataPath(m_DataDir.Path());
    Engine::Application::SetContentPath(SourceContentPath());
    Engine::Prefs::SetInMemory(true);
    Engine::Input::ResetForTests();
    Engine::Screen::ResetForTests();
    Engine::Physics::ResetForTests();
    Engine::RegisterEngineTypes();
    QBTools::RegisterFrameworkTypes();
    VUDaza::RegisterGameTypes();
}

TestEnvironment::~TestEnvironment() = default;

PlayerTest::PlayerTest()
{
    Engine::HeadlessBackend::Options options;
    options.inMemoryPrefs = true;
    m_Player = std::make_unique<Engine::Player>(std::make_unique<Engine::HeadlessBackend>(options));
}

// The player goes first: the base's m_DataDir and m_Log are destroyed after this body.
PlayerTest::~PlayerTest() { m_Player.reset(); }

void PlayerTest::RunFrames(int count, float dt)
{
    for (int i = 0; i < count; ++i)
        m_Player->RunFrame(dt);
}

Engine::HeadlessBackend& PlayerTest::Backend()
{
    // The cast is unchecked. It holds because the constructor hands the player a HeadlessBackend;
    // a test that replaces m_Player must do the same.
    return static_cast<Engine::HeadlessBackend&>(m_Player->GetBackend());
}

} // namespace QuorvaneTest
