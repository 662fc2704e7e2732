/*
 * Turns screenshot requests into PNG files, with the request and the writing apart in time.
 * CaptureScreenshot() checks the name, queues the full path and installs two frame hooks.
 * WritePending(), run by those hooks, takes over the queue, gets one picture from the player's
 * backend and writes it to each queued path. The queue and the hook ids share one state, and the
 * hooks go as soon as the queue is taken.
 */
#include "engine/runtime/ScreenCapture.h"

#include "engine/io/FileSystem.h"
#include "engine/resources/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/FrameHooks.h"
#include "engine/runtime/Player.h"

#include <vector>

namespace Engine
{

namespace
{

struct CaptureState
{
    std::vector<std::string> pending; // full paths
    // Ids from FrameHooks::Add(); 0 means not installed, which InstallHooks() tests so that a
    // second capture adds no second hook.
    int afterRenderHook = 0;
    int quitHook = 0;
};

CaptureState& State()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static CaptureState* state = new CaptureState();
    return *state;
}

// The hooks are only there while captures wait, so frames without one cost nothing.
void InstallHooks()
{
    CaptureState& s = State();
    if (s.afterRenderHook == 0)
        s.afterRenderHook = FrameHooks::Add(FramePhase::AfterRender, &ScreenCapture::WritePending);
    if (s.quitHook == 0) s.quitHook = FrameHooks::Add(FramePhase::Quit, &ScreenCapture::WritePending);
}

void RemoveHooks()
{
    CaptureState& s = State();
    FrameHooks::Remove(s.afterRenderHook);
    FrameHooks::Remove(s.quitHook);
    s.afterRenderHook = 0;
    s.quitHook = 0;
}

} // namespace

bool ScreenCapture::CaptureScreenshot(std::string_view fileName)
{
    const std::string folder = FileSystem::NormalizePath(Application::PersistentDataPath());
    const std::string path = FileSystem::NormalizePath(FileSystem::Join(folder, fileName));
    const bool absolute = !fileName.empty() && (fileName[0] == '/' || fileName[0] == '\\');
    // A string_view may hold a NUL, at which a C path would end early, so the name checked would
    // not be the file made. A name that comes out as the folder itself is refused too.
    if (fileName.empty() || absolute || fileName.find('\0') != std::string_view::npos ||
        !FileSystem::IsInside(folder, path) || path == folder)
    {
        Console::LogError("ScreenCapture.CaptureScreenshot() failed - '" + std::string(fileName) +
                          "' is not a file name inside the persistent data folder");
        return false;
    }
    State().pending.push_back(path);
    InstallHooks();
    return true;
}

size_t ScreenCapture::PendingCount()
{
    return State().pending.size();
}

void ScreenCapture::WritePending()
{
    Player* player = Player::Current();
    if (!player || State().pending.empty()) return;
    std::vector<std::string> paths;
    // Taken over before any work, so a frame that cannot be encoded drops these captures instead
    // of trying them again each frame.
    paths.swap(State().pending);
    RemoveHooks();

    const FrameImage frame = player->GetBackend().CaptureFrame();
    const ByteArray png = Texture2D::EncodePNG(frame.width, frame.height, frame.rgba);
    if (png.Length() == 0)
    {
        Console::LogError("ScreenCapture: the frame of " + std::to_string(frame.width) + "x" +
                          std::to_string(frame.height) + " pixels cannot be encoded; " + std::to_string(paths.size()) +
                          " screenshot(s) not written");
        return;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(png.Data()), png.Length());
    // Confined to the data folder with links resolved: a linked folder inside it cannot lead the file elsewhere.
    const std::string& root = Application::PersistentDataPath();
    for (const std::string& path : paths)
    {
        std::string error;
        // A failed folder skips the write and leaves its reason in error; the loop goes on with
        // the other paths.
        if (!FileSystem::CreateDirectories(FileSystem::ParentPath(path), &error, root) ||
            !FileSystem::WriteFileAtomic(path, bytes, &error, root))
            Console::LogError("ScreenCapture: '" + path + "' not written - " + error);
    }
}

void ScreenCapture::ResetForTests()
{
    // Must come before the state is cleared, or the ids needed to remove the hooks would be lost.
    RemoveHooks();
    State() = CaptureState{};
}

} // namespace Engine
