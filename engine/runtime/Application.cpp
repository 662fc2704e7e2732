/*
 * Keeps the application's settings in one process-wide state that the static getters and setters
 * share. The two folder paths start empty and are worked out on first read, so a path set earlier
 * wins over the environment. A link is checked first, then either recorded or handed to the
 * desktop's opener, depending on the mode. Quit only raises a flag, which stays up until it is
 * cleared or the state is reset.
 */
#include "engine/runtime/Application.h"

#include "engine/io/FileSystem.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/UrlOpener.h"

#include <cstdlib>

#ifndef QUORVANE_CONTENT_DIR
#define QUORVANE_CONTENT_DIR "content"
#endif

namespace Engine
{

namespace
{
struct AppState
{
    // Empty means "not worked out yet", for this path and the next one; their getters fill them
    // in.
    std::string persistentDataPath;
    std::string contentPath;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool editor = false;
    bool playing = false;
    Engine::SystemLanguage language = Engine::SystemLanguage::English;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    OpenURLMode openUrlMode = OpenURLMode::Record;
    std::vector<std::string> openedUrls;
    bool quitRequested = false;
    int targetFrameRate = -1;
    bool runInBackground = false;
};

AppState& State()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static AppState* state = new AppState();
    return *state;
}

// The first variable that is set and not empty wins, so an empty one counts as unset.
// QUORVANE_DATA_DIR is used as it stands, while the other two get a subfolder: with only
// HOME=/home/player the result is /home/player/.local/share/quorvane.
std::string DefaultDataPath()
{
    if (const char* dir = std::getenv("QUORVANE_DATA_DIR"); dir && *dir)
        return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/quorvane";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/quorvane";
    // A relative path, so without any of the variables the data lands under the working directory.
    return "quorvane-data";
}
} // namespace

// The reference is to the shared string itself: a later set or reset changes the text behind it,
// so copy it to keep the old value.
const std::string& Application::PersistentDataPath()
{
    AppState& s = State();
    if (s.persistentDataPath.empty())
    {
        s.persistentDataPath = DefaultDataPath();
        FileSystem::CreateDirectories(s.persistentDataPath);
    }
    return s.persistentDataPath;
}

// An empty path brings the default back, since the next read takes empty as not worked out.
void Application::SetPersistentDataPath(std::string path)
{
    // Must come before the move below, after which `path` no longer holds the text.
    FileSystem::CreateDirectories(path);
    State().persistentDataPath = std::move(path);
}

const std::string& Application::ContentPath()
{
    AppState& s = State();
    if (s.contentPath.empty())
    {
        // Read only while the path is empty; a later change of the variable has no effect until
        // the path is emptied by a set or a reset.
        const char* dir = std::getenv("QUORVANE_CONTENT_DIR");
        s.contentPath = dir && *dir ? dir : QUORVANE_CONTENT_DIR;
    }
    return s.contentPath;
}

void Application::SetContentPath(std::string path) { State().contentPath = std::move(path); }
std::string Application::StreamingAssetsPath() { return ContentPath() + "/StreamingAssets"; }
std::string Application::DataPath() { return ContentPath(); }

const std::string& Application::ProductName()
{
    static const std::string name = "Quorvane";
    return name;
}
const std::string& Application::CompanyName()
{
    static const std::string name = "Quorvane";
    return name;
}
const std::string& Application::Version()
{
    static const std::string version = "1.0.0";
    return version;
}
const std::string& Application::Identifier()
{
    static const std::string id = "org.quorvane.game";
    return id;
}

RuntimePlatform Application::Platform() { return State().platform; }
void Application::SetPlatform(RuntimePlatform platform) { State().platform = platform; }
bool Application::IsEditor() { return State().editor; }
void Application::SetIsEditor(bool editor) { State().editor = editor; }
bool Application::IsPlaying() { return State().playing; }
void Application::SetIsPlaying(bool playing) { State().playing = playing; }

SystemLanguage Application::GetSystemLanguage() { return State().language; }
void Application::SetSystemLanguage(Engine::SystemLanguage language) { State().language = language; }
NetworkReachability Application::InternetReachability() { return State().reachability; }
void Application::SetInternetReachability(NetworkReachability reachability) { State().reachability = reachability; }

bool Application::OpenURL(const std::string& url)
{
    // Checked in both modes, so a recorded link has passed the same test as a launched one.
    if (const std::optional<std::string> refusal = UrlOpener::Refusal(url))
    {
        // The refused text may hold control characters, so its printable form goes into the log
        // line.
        Console::LogError("Application.OpenURL() refused '" + UrlOpener::Printable(url) + "' - " + *refusal);
        return false;
    }
    // Returns before the recording below, so the list grows in Record mode alone.
    if (State().openUrlMode == OpenURLMode::Launch) return UrlOpener::Launch(url);
    State().openedUrls.push_back(url);
    return true;
}
OpenURLMode Application::GetOpenURLMode()
{
    return State().openUrlMode;
}
void Application::SetOpenURLMode(OpenURLMode mode)
{
    State().openUrlMode = mode;
}
const std::vector<std::string>& Application::OpenedUrls() { return State().openedUrls; }

void Application::Quit() { State().quitRequested = true; }
bool Application::QuitRequested() { return State().quitRequested; }
void Application::ClearQuitRequest() { State().quitRequested = false; }

int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
bool Application::RunInBackground() { return State().runInBackground; }
void Application::SetRunInBackground(bool run) { State().runInBackground = run; }

// Assigns into the existing object, so references handed out earlier stay valid but now show the
// default values, with both paths empty.
void Application::ResetForTests() { State() = AppState{}; }

} // namespace Engine
