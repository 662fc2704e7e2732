// quorvane [--scene NAME] [--frames N] [--data-dir DIR]
// Runs a scene headless on the engine's frame loop, for N frames or until the application quits (SIGINT and SIGTERM
// quit too, so the quit hooks and the save files run). At start it checks that it can make and write its data folder:
// a --data-dir that can never be one (empty, or not a folder) is a usage error (status 2); a folder it cannot make or
// write gets one line saying so, and the game runs without saving.

#include "app/LaunchReport.h"
#include "engine/EngineTypes.h"
#include "engine/base/Number.h"
#include "engine/io/FileSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

constexpr const char* kUsage = "usage: quorvane [--scene NAME] [--frames N] [--data-dir DIR]\n";

struct Options
{
    std::string scene = "Launch";
    int frames = 600;
    std::string dataDir;
    bool dataDirGiven = false;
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
        {
            options.dataDir = value;
            options.dataDirGiven = true;
        }
        else
        {
            std::fprintf(stderr, "quorvane: unknown option %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}

// A --data-dir that can never be a data folder; empty when it may be one.
std::string UnusableDataDir(const Options& options)
{
    if (!options.dataDirGiven) return {};
    if (options.dataDir.empty()) return "quorvane: --data-dir needs a folder (an empty text names none)\n";
    if (Engine::FileSystem::Exists(options.dataDir) && !Engine::FileSystem::IsDirectory(options.dataDir))
        return "quorvane: --data-dir '" + options.dataDir + "' is not a folder\n";
    return {};
}

// Makes the data folder and writes a probe file in it; when either fails, one line says which folder and why. The
// game runs on, saving nothing.
void CheckDataFolder(const std::string& folder)
{
    std::string error;
    if (!Engine::FileSystem::CreateDirectories(folder, &error))
    {
        std::fprintf(stderr, "quorvane: error: the data folder cannot be made (%s); nothing will be saved\n",
                     error.c_str());
        return;
    }
    const std::string probe = Engine::FileSystem::Join(folder, ".write-test-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        std::fprintf(stderr, "quorvane: warning: the data folder '%s' cannot be written (%s); nothing will be saved\n",
                     folder.c_str(), std::strerror(errno));
        return;
    }
    ::close(fd);
    ::unlink(probe.c_str());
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
    if (const std::string unusable = UnusableDataDir(options); !unusable.empty())
    {
        std::fputs(unusable.c_str(), stderr);
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options.dataDirGiven) Engine::Application::SetPersistentDataPath(options.dataDir);
    CheckDataFolder(Engine::Application::PersistentDataPath());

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
