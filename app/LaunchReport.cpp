/*
 * Logs a message with the active scene's name on the first frame and the counted frames at quit,
 * and registers this folder's behaviours with the type registry.
 */
#include "app/LaunchReport.h"

#include "app/ScreenReport.h"
#include "app/TestRoot.h"
#include "engine/base/TypeRegistry.h"
#include "engine/runtime/Console.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace QuorvaneApp
{

void LaunchReport::OnFirstFrame()
{
    Engine::Console::Log(m_Message + " in scene '" + Engine::SceneManager::GetActiveScene()->Name() + "'");
}

void LaunchReport::OnAppQuit()
{
    Engine::Console::Log("Quit after " + std::to_string(m_Frames) + " frames");
}

// main calls this after registering the engine and framework types and before it loads the scene.
void RegisterAppTypes()
{
    Engine::TypeRegistry::Register<LaunchReport, Engine::Behaviour>("QuorvaneApp.LaunchReport")
        .Field("m_Message", &LaunchReport::m_Message);
    Engine::TypeRegistry::Register<ScreenReport, Engine::Behaviour>("QuorvaneApp.ScreenReport");
    RegisterTestRootTypes();
}

} // namespace QuorvaneApp
