// What quorvane answers to bad arguments and to a window it cannot open; no display needed.

#include "tests/app/quorvane/QuorvaneRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace QuorvaneTest;
using namespace std::chrono_literals;

namespace
{

// A nullopt removes the variable from the child's environment, so a desktop session around the
// test cannot lend it a display. Variables not listed here are still inherited.
const ChildProcess::Environment c_NoDisplay = {
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};

struct Outcome
{
    std::optional<int> status;
    std::string output;
    std::string errors;
};

// Puts the executable in front of `args` as argv[0] and blocks until it ends or 60 s pass.
// `status` stays nullopt after a timeout or a signal, so comparing it with any number fails. The
// texts are copied because `process` goes at the return.
Outcome RunQuorvane(std::vector<std::string> args, const ChildProcess::Environment& environment = c_NoDisplay)
{
    args.insert(args.begin(), QuorvaneExecutable());
    ChildProcess process(args, environment);
    Outcome outcome;
    // Wait comes before the two reads: it collects what is left in the pipes, so the texts are
    // complete only after it.
    outcome.status = process.Wait(60s);
    outcome.output = process.Output();
    outcome.errors = process.Errors();
    return outcome;
}

TEST(QuorvaneCommandLineTest, BadArgumentsGiveTheUsageLine)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* line; // the line before the usage line
    };
    // 0 and 16385 lie just outside the accepted 1 to 16384. The lone --frames is the last
    // argument, so no value follows it.
    const Case cases[] = {
        {{"--width", "0"}, "quorvane: --width needs a whole number of pixels from 1 to 16384\n"},
        {{"--height", "tall"}, "quorvane: --height needs a whole number of pixels from 1 to 16384\n"},
        {{"--width", "16385"}, "quorvane: --width needs a whole number of pixels from 1 to 16384\n"},
        {{"--frames", "-1"}, "quorvane: --frames needs a whole number of 0 or more (0: until quit)\n"},
        {{"--frames"}, "quorvane: --frames needs a value\n"},
        {{"--screenshot", ""}, "quorvane: --screenshot needs a file name\n"},
        {{"--headless", "--window"}, "quorvane: --headless and --window exclude each other\n"},
        {{"--fullscreen"}, "quorvane: unknown option --fullscreen\n"},
        {{"--help"}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args[0]);
        const Outcome outcome = RunQuorvane(c.args);
        EXPECT_EQ(outcome.status, 2);
        // The text before the usage line must match exactly, so an extra warning fails too. If the
        // usage line is absent, find gives npos and substr keeps the whole text; the next check
        // then reports the absence.
        EXPECT_EQ(outcome.errors.substr(0, outcome.errors.find("usage: quorvane")), c.line);
        EXPECT_NE(outcome.errors.find("usage: quorvane [--scene NAME]"), std::string::npos) << outcome.errors;
    }
}

TEST(QuorvaneCommandLineTest, AWindowThatCannotOpenIsOneLineAndStatus2)
{
    TempDir dir;
    const Outcome noDisplay = RunQuorvane({"--window", "--data-dir", dir.Path()});
    EXPECT_EQ(noDisplay.status, 2);
    EXPECT_EQ(noDisplay.errors, "quorvane: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n");

    // A display nobody serves.
    ChildProcess::Environment deadDisplay = c_NoDisplay;
    // With DISPLAY set, the run gets past the check for unset variables and fails later, on
    // opening the display. Naming x11 keeps SDL from falling back to another driver.
    deadDisplay["DISPLAY"] = ":9876";
    deadDisplay["SDL_VIDEODRIVER"] = "x11";
    const Outcome noDriver = RunQuorvane({"--window", "--data-dir", dir.Path()}, deadDisplay);
    EXPECT_EQ(noDriver.status, 2);
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // driver's own reason open.
    EXPECT_EQ(noDriver.errors.rfind("quorvane: no video driver: ", 0), 0u) << noDriver.errors;
    EXPECT_EQ(std::count(noDriver.errors.begin(), noDriver.errors.end(), '\n'), 1) << noDriver.errors;
}

TEST(QuorvaneCommandLineTest, WithoutADisplayTheRunIsHeadless)
{
    TempDir dir;
    // Neither --window nor --headless is given, so the program has to choose for itself.
    const Outcome outcome = RunQuorvane({"--scene", "WindowTest", "--frames", "3", "--width", "64", "--height", "32",
                                         "--data-dir", dir.Path(), "--screenshot", dir.File("shots/last.png")});
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_NE(outcome.output.find("Application root quit after 3 frames"), std::string::npos) << outcome.output;
    const Picture last = ReadPng(dir.File("shots/last.png"));
    EXPECT_EQ(last.width, 64);
    EXPECT_EQ(last.height, 32);
    // Rows count from the top: (63, 0) is the top-right pixel, in the corner camera's colour, and
    // (0, 31) the bottom-left one, in the main camera's.
    EXPECT_EQ(last.At(63, 0), 0xFFCC00FFu);
    EXPECT_EQ(last.At(0, 31), 0x336699FFu);

    // A screenshot that cannot be written: one line, status 1.
    const std::string file = dir.Write("taken", "a file, not a folder");
    // `file` is a regular file, so no path below it can be created, whatever rights the test runs
    // with.
    const Outcome unwritten =
        RunQuorvane({"--headless", "--frames", "1", "--data-dir", dir.Path(), "--screenshot", file + "/last.png"});
    EXPECT_EQ(unwritten.status, 1);
    EXPECT_EQ(unwritten.errors.rfind("quorvane: the screenshot '" + file + "/last.png' is not written: ", 0), 0u)
        << unwritten.errors;
}

TEST(QuorvaneCommandLineTest, TheDefaultRunGoesFromTheLaunchSceneToTheMapMenu)
{
    TempDir dir;
    // Long enough for the map menu's 0.5 s fade in from black.
    const Outcome outcome = RunQuorvane({"--frames", "60", "--width", "64", "--height", "32", "--data-dir", dir.Path(),
                                         "--screenshot", dir.File("last.png")});
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    // The shipped content holds no map-menu GUI: the menu reports that one template and runs on.
    std::string output = outcome.output;
    const std::string missingMenu = " - Error - Tools.Scene.LoadResource:: Unable to load UI/Menu/MainMenu";
    // Only the first occurrence is erased. A second report of the same template, or any other
    // error, stays in `output` and fails the next check.
    if (const size_t at = output.find(missingMenu); at != std::string::npos) output.erase(at, missingMenu.size());
    EXPECT_EQ(output.find(" - Error - "), std::string::npos) << outcome.output;
    EXPECT_TRUE(std::ifstream(dir.File("Saves/Controllers.json"))) << "the controllers file is written at start-up";
    // The fade has ended on the map menu's city picture: the screen's centre shows a colour of the picture's centre.
    const uint32_t pixel = ReadPng(dir.File("last.png")).At(32, 16);
    const char* source = std::getenv("QUORVANE_SOURCE_DIR");
    // Stops here when the variable is unset, as building a std::string from a null pointer is
    // undefined.
    ASSERT_TRUE(source);
    const Picture city = ReadPng(std::string(source) + "/content/Resources/Art/Maps/MapMenu.png");
    // ReadPng reports a missing or unreadable file as width 0; going on would compare against At's
    // 0 for out-of-range positions.
    ASSERT_GT(city.width, 0);
    // The largest difference among red, green and blue; alpha, the lowest byte, is left out.
    // 0x102030FF and 0x142A30FF differ by 4, 10 and 0, which gives 10.
    const auto distance = [](uint32_t a, uint32_t b)
    {
        int most = 0;
        for (int shift : {24, 16, 8})
            most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
        return most;
    };
    int nearest = 255;
    // A picture 1280 pixels wide gives radius 20, so 41 by 41 pixels around its centre are
    // searched for the closest colour.
    const int radius = city.width / 64; // one screen pixel of the 64-pixel-wide window, and its neighbours
    for (int y = city.height / 2 - radius; y <= city.height / 2 + radius; ++y)
        for (int x = city.width / 2 - radius; x <= city.width / 2 + radius; ++x)
            nearest = std::min(nearest, distance(pixel, city.At(x, y)));
    EXPECT_LE(nearest, 8) << "screen centre 0x" << std::hex << pixel;
}

} // namespace
