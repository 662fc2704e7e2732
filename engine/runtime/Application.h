#pragma once
// Application services: folders, product, version, platform, system language, playing flag, links and quit.

#include "engine/base/Enum.h"

#include <string>
#include <vector>

namespace Engine
{

// WebPlayer is the old browser plug-in player, WebGLPlayer a build that runs in a browser's WebGL canvas.
QB_ENUM(RuntimePlatform, int, LinuxPlayer = 0, WindowsPlayer = 1, OSXPlayer = 2, Android = 3, IPhonePlayer = 4,
        WebPlayer = 5, PS4 = 6, XboxOne = 7, Switch = 8, LinuxEditor = 9, WindowsEditor = 10, OSXEditor = 11,
        WebGLPlayer = 12)

// The numbers in which a device reports its language.
QB_ENUM(SystemLanguage, int, Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5,
        Chinese = 6, Czech = 7, Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13,
        French = 14, German = 15, Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19, Indonesian = 20,
        Italian = 21, Japanese = 22, Korean = 23, Latvian = 24, Lithuanian = 25, Norwegian = 26, Polish = 27,
        Portuguese = 28, Romanian = 29, Russian = 30, SerboCroatian = 31, Slovak = 32, Slovenian = 33, Spanish = 34,
        Swedish = 35, Thai = 36, Turkish = 37, Ukrainian = 38, Vietnamese = 39, ChineseSimplified = 40,
        ChineseTraditional = 41, Hindi = 42, Unknown = 43)

QB_ENUM(NetworkReachability, int, NotReachable = 0, ReachableViaCarrierDataNetwork = 1,
        ReachableViaLocalAreaNetwork = 2)

// What OpenURL does with a link that passes its checks: Record keeps it in OpenedUrls (tests, headless), Launch opens
// it with the desktop's opener (the window backend turns it on).
QB_ENUM(OpenURLMode, int, Record = 0, Launch = 1)

class Application
{
public:
    // The writable folder of saves, caches, logs and screenshots: QUORVANE_DATA_DIR, else $XDG_DATA_HOME/quorvane,
    // else ~/.local/share/quorvane. Created on first use.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The read-only content folder (scenes and resources): QUORVANE_CONTENT_DIR, else the source tree's content/.
    static const std::string& ContentPath();
    static void SetContentPath(std::string path);
    static std::string StreamingAssetsPath(); // ContentPath() + "/StreamingAssets"
    static std::string DataPath();            // ContentPath()

    static const std::string& ProductName();
    static const std::string& CompanyName();
    static const std::string& Version();
    // The store identifier of the application.
    static const std::string& Identifier();

    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    // True in the authoring editor (never in our builds unless a test says so).
    static bool IsEditor();
    static void SetIsEditor(bool editor);
    // True while a player runs frames.
    static bool IsPlaying();
    static void SetIsPlaying(bool playing);

    static Engine::SystemLanguage GetSystemLanguage();
    static void SetSystemLanguage(Engine::SystemLanguage language);
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // Opens a link with the platform. Only http, https, mailto and market links open, and none with a blank, a
    // control character or a leading "-" (see UrlOpener): any other is refused with an error line. True when the
    // link was recorded (Record mode) or its opener started (Launch mode); never throws.
    static bool OpenURL(const std::string& url);
    static OpenURLMode GetOpenURLMode();
    static void SetOpenURLMode(OpenURLMode mode);
    // The links recorded in Record mode, in order.
    static const std::vector<std::string>& OpenedUrls();

    // Asks the player to quit at the end of the current frame.
    static void Quit();
    static bool QuitRequested();
    static void ClearQuitRequest();

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool RunInBackground();
    static void SetRunInBackground(bool run);

    static void ResetForTests();
};

} // namespace Engine
