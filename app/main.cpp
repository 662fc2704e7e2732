// quorvane [--scene NAME] [--frames N] [--data-dir DIR]
// Runs a scene headless on the engine's frame loop, for N frames or until the application quits (SIGINT and SIGTERM
// quit too, so the quit hooks and the save files run).

#include "app/LaunchReport.h"
#include "engine/EngineTypes.h"
#include "engine/base/Number.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"

#include <cstdio>
#include <string>

namespace
{

constexpr const char* kUsage = "usage: quorvane [--scene NAME] [--frames N] [--data-dir DIR]\n";

struct Options
{
    std::string scene = "Launch";
    int frames = 600;
    std::string dataDir;
};

bool ParseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return false;
        if (i + 1 >= argc)
        {
            std::fprintf(stderr, "quorvane: %s needs a value\n", arg.c_str());
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--scene")
            options.scene = value;
        else if (arg == "--frames")
        {
            if (!Engine::Number::TryParse(value, options.frames) || options.frames < 0)
            {
                std::fprintf(stderr, "quorvane: --frames needs a whole number of 0 or more (0: until quit)\n");
                return false;
            }
        }
        else if (arg == "--data-dir")
            options.dataDir = value;
        else
        {
            std::fprintf(stderr, "quorvane: unknown option %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArguments(argc, argv, options))
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!options.dataDir.empty())
        Engine::Application::SetPersistentDataPath(options.dataDir);

    Engine::RegisterEngineTypes();
    QBTools::RegisterFrameworkTypes();
    VUDaza::RegisterGameTypes();
    QuorvaneApp::RegisterAppTypes();

    Engine::HeadlessBackend::Options backendOptions;
    backendOptions.handleSignals = true;
    Engine::Player player(std::make_unique<Engine::HeadlessBackend>(backendOptions));
    if (!Engine::SceneManager::LoadScene(options.scene))
        return 1;
    player.Run(options.frames);
    player.Quit();
    player.Shutdown();
    return 0;
}
