/*
 * Turns the argument list into a CommandLine in one left-to-right pass, then settles the backend
 * once both window flags are known. Values go into the caller's struct as they are read, so a
 * failure can leave it partly filled, and a repeated option keeps its last value. Nothing is
 * printed here; the reason for a failure goes back through `error`.
 */
#include "app/CommandLine.h"

#include "engine/base/Number.h"

#include <string_view>

namespace QuorvaneApp
{

const char* const c_Usage = "usage: quorvane [--scene NAME] [--frames N] [--data-dir DIR] [--headless | --window] "
                            "[--width W] [--height H] [--touch] [--screenshot FILE]\n";

namespace
{

// The largest window side we accept: beyond any display, and a frame that still fits in memory.
constexpr int c_MaxSide = 16384;

bool ParseSide(std::string_view name, const std::string& value, int& side, std::string& error)
{
    // Both ends count: 1 and 16384 pass, while 0 and 16385 get the same message as text that does
    // not parse.
    if (Engine::Number::TryParse(value, side) && side >= 1 && side <= c_MaxSide) return true;
    error = std::string(name) + " needs a whole number of pixels from 1 to " + std::to_string(c_MaxSide);
    return false;
}

} // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& options, std::string& error)
{
    bool headless = false;
    bool window = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
        {
            // Drops any text the caller left in `error`, because main prints an error line
            // whenever it is not empty.
            error.clear();
            return false;
        }
        if (arg == "--headless" || arg == "--window" || arg == "--touch")
        {
            (arg == "--headless" ? headless : arg == "--window" ? window : options.touch) = true;
            continue;
        }
        // The last branch of the chain below relies on this list: what reaches it must be --width
        // or --height.
        if (arg != "--scene" && arg != "--frames" && arg != "--data-dir" && arg != "--width" && arg != "--height" &&
            arg != "--screenshot")
        {
            error = "unknown option " + arg;
            return false;
        }
        if (i + 1 >= argc)
        {
            error = arg + " needs a value";
            return false;
        }
        // The next argument is taken as it stands, even with leading dashes: `--scene --touch`
        // names a scene `--touch` and leaves touch off.
        const std::string value = argv[++i];
        if (arg == "--scene")
            options.scene = value;
        else if (arg == "--data-dir")
        {
            options.dataDir = value;
            options.dataDirGiven = true;
        }
        else if (arg == "--screenshot")
        {
            if (value.empty())
            {
                error = "--screenshot needs a file name";
                return false;
            }
            options.screenshot = value;
        }
        else if (arg == "--frames")
        {
            int frames = 0;
            if (!Engine::Number::TryParse(value, frames) || frames < 0)
            {
                error = "--frames needs a whole number of 0 or more (0: until quit)";
                return false;
            }
            options.frames = frames;
        }
        else if (!ParseSide(arg, value, arg == "--width" ? options.width : options.height, error))
            return false;
    }
    // Tested after the loop, so the order of the two flags does not matter.
    if (headless && window)
    {
        error = "--headless and --window exclude each other";
        return false;
    }
    options.backend = headless ? BackendChoice::Headless : window ? BackendChoice::Window : BackendChoice::Automatic;
    return true;
}

} // namespace QuorvaneApp
