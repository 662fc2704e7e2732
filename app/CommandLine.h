#pragma once
// The command line of `quorvane`: which scene, how long, where the data goes, which backend and its window, and a
// screenshot of the last frame.

#include <optional>
#include <string>

namespace QuorvaneApp
{

enum class BackendChoice
{
    // A window when a display is there (DISPLAY or WAYLAND_DISPLAY set), else headless.
    Automatic,
    Headless,
    Window,
};

struct CommandLine
{
    std::string scene = "Launch";
    // Frames to run (0: until the application quits); unset: until the window closes, or 600 headless.
    std::optional<int> frames;
    std::string dataDir;
    // --data-dir was given (an empty value is then a usage error, not the default folder).
    bool dataDirGiven = false;
    BackendChoice backend = BackendChoice::Automatic;
    // The screen (headless) or the window (in window units) at start.
    int width = 1280;
    int height = 720;
    // A touchscreen's fingers as touches, the input manager reading touches as on a mobile device.
    bool touch = false;
    // Where the last frame goes as PNG when the run ends; empty: nowhere.
    std::string screenshot;
};

// The usage line, ending in a line break.
extern const char* const c_Usage;

// Reads the arguments into `options`. False for a bad or unknown argument, with `error` saying which (empty for
// --help); the caller then prints the usage line.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& options, std::string& error);

} // namespace QuorvaneApp
