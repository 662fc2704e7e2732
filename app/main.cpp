// quorvane [--scene NAME] [--frames N] [--data-dir DIR] [--headless | --window] [--width W] [--height H] [--touch]
//          [--screenshot FILE]
// Runs a scene on the engine's frame loop: in a window when a display is there (until the window closes), else
// headless (600 frames), or for N frames, or until the application quits (SIGINT and SIGTERM quit too, so the quit
// hooks and the save files run). Bad arguments print the usage line (status 2); a window that cannot open with --window
// gives one line saying why (status 2), and without --window the run goes on headless.
// At start it checks that it can make and write its data folder: a --data-dir that can never be one (empty, or not
// a folder) is a usage error (status 2); a folder it cannot make or write gets one line saying so, and the game runs
// without saving.

#include "app/CommandLine.h"
#include "app/LaunchReport.h"
#include "engine/EngineTypes.h"
#include "engine/io/FileSystem.h"
#include "engine/resources/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/SdlBackend.h"
#include "engine/scene/SceneManager.h"
#include "framework/FrameworkTypes.h"
#include "framework/input/Uninput.h"
#include "game/GameTypes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{

using QuorvaneApp::BackendChoice;
using QuorvaneApp::CommandLine;

constexpr int c_HeadlessFrames = 600;

// The window the command line asks for, or headless; null when --window cannot have one (the line is printed).
std::unique_ptr<Engine::Backend> OpenBackend(const CommandLine& options, bool& windowed)
{
    windowed = false;
    const bool tryWindow = options.backend == BackendChoice::Window ||
                           (options.backend == BackendChoice::Automatic && Engine::SdlBackend::DisplayAvailable());
    if (tryWindow)
    {
        Engine::SdlBackend::Options window;
        window.width = options.width;
        window.height = options.height;
        window.touch = options.touch;
        std::string error;
        if (auto backend = Engine::SdlBackend::Open(window, error))
        {
            windowed = true;
            return backend;
        }
        if (options.backend == BackendChoice::Window)
        {
            std::fprintf(stderr, "quorvane: %s\n", error.c_str());
            return nullptr;
        }
        std::fprintf(stderr, "quorvane: %s; running headless\n", error.c_str());
    }
    Engine::HeadlessBackend::Options headless;
    headless.width = options.width;
    headless.height = options.height;
    headless.handleSignals = true;
    return std::make_unique<Engine::HeadlessBackend>(headless);
}

// The last frame as PNG into `path` (its folders made); false with an error line when it cannot be written.
bool WriteScreenshot(Engine::Backend& backend, const std::string& path)
{
    const Engine::FrameImage frame = backend.CaptureFrame();
    const Engine::ByteArray png = Engine::Texture2D::EncodePNG(frame.width, frame.height, frame.rgba);
    std::string error = "the frame cannot be encoded";
    const std::string parent = Engine::FileSystem::ParentPath(path);
    if (png.Length() > 0 && (parent.empty() || Engine::FileSystem::CreateDirectories(parent, &error)) &&
        Engine::FileSystem::WriteFileAtomic(
            path, std::string_view(reinterpret_cast<const char*>(png.Data()), png.Length()), &error))
        return true;
    std::fprintf(stderr, "quorvane: the screenshot '%s' is not written: %s\n", path.c_str(), error.c_str());
    return false;
}

// A --data-dir that can never be a data folder; empty when it may be one.
std::string UnusableDataDir(const CommandLine& options)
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
    // Log lines show as they come, also through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    CommandLine options;
    std::string error;
    if (!QuorvaneApp::ParseCommandLine(argc, argv, options, error))
    {
        if (!error.empty()) std::fprintf(stderr, "quorvane: %s\n", error.c_str());
        std::fputs(QuorvaneApp::c_Usage, stderr);
        return 2;
    }
    if (const std::string unusable = UnusableDataDir(options); !unusable.empty())
    {
        std::fputs(unusable.c_str(), stderr);
        std::fputs(QuorvaneApp::c_Usage, stderr);
        return 2;
    }
    if (options.dataDirGiven) Engine::Application::SetPersistentDataPath(options.dataDir);
    CheckDataFolder(Engine::Application::PersistentDataPath());

    Engine::RegisterEngineTypes();
    QBTools::RegisterFrameworkTypes();
    VUDaza::RegisterGameTypes();
    QuorvaneApp::RegisterAppTypes();
    if (options.touch) QBTools::Uninput::SetUseRemoteTestDevice(true);

    bool windowed = false;
    std::unique_ptr<Engine::Backend> backend = OpenBackend(options, windowed);
    if (!backend) return 2;
    Engine::Player player(std::move(backend));
    if (!Engine::SceneManager::LoadScene(options.scene)) return 1;
    player.Run(options.frames.value_or(windowed ? 0 : c_HeadlessFrames));
    const bool screenshotWritten =
        options.screenshot.empty() || WriteScreenshot(player.GetBackend(), options.screenshot);
    player.Quit();
    player.Shutdown();
    return screenshotWritten ? 0 : 1;
}
