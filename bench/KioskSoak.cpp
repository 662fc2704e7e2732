// Not run in CI: hours of kiosk play on a manual clock, to see that memory stays flat. The kiosk launch plays Airport
// (the shipped one, or the fixture airport while none is shipped) to its end, "Validate" loads it again, a visitor
// leaves the map idle a while, and so on. The resident set is printed at each simulated hour; the run fails when the
// last hour's is more than 2 MiB above the first hour's.
//
//   bench_KioskSoak [--hours H] [--idle SECONDS]      (defaults: 24 hours, 60 idle seconds between plays)

#include "bench/GameSession.h"

#include "engine/base/Number.h"
#include "engine/io/FileSystem.h"
#include "tests/support/ContentOverlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/KioskContent.h"
#include "tests/support/PlayThrough.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

constexpr double c_AllowedGrowthMiB = 2.0;

bool ParseArguments(int argc, char** argv, double& hours, double& idle)
{
    for (int i = 1; i < argc; ++i)
    {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--hours") == 0 && hasValue && Engine::Number::TryParse(argv[i + 1], hours) &&
            hours > 0)
            ++i;
        else if (std::strcmp(argv[i], "--idle") == 0 && hasValue && Engine::Number::TryParse(argv[i + 1], idle) &&
                 idle >= 0)
            ++i;
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    double hours = 24.0;
    double idle = 60.0;
    if (!ParseArguments(argc, argv, hours, idle))
    {
        std::fputs("usage: bench_KioskSoak [--hours H (> 0)] [--idle SECONDS (>= 0)]\n", stderr);
        return 2;
    }
    QuorvaneBench::PrepareProcess("quorvane-bench-kiosk-soak");
    const std::string shipped = QuorvaneBench::ShippedContent();
    std::map<std::string, std::string> files = {
        {"Scenes/CoreSystems.json",
         QuorvaneTest::KioskCoreSystems(
             Engine::FileSystem::ReadFile(shipped + "/Scenes/CoreSystems.json").value_or(""))}};
    const bool fixture = !Engine::FileSystem::Exists(shipped + "/Scenes/Airport.json");
    if (fixture) files["Scenes/Airport.json"] = QuorvaneTest::FixtureAirport();
    if (!Engine::FileSystem::Exists(shipped + "/Resources/UI/Common/MapEndPopUp.json"))
        files["Resources/UI/Common/MapEndPopUp.json"] = QuorvaneTest::FixtureMapEndPopUp();
    const QuorvaneTest::ContentOverlay overlay(shipped, files);
    Engine::Application::SetContentPath(overlay.Path());

    std::unique_ptr<Engine::Player> player = QuorvaneBench::MakePlayer();
    QuorvaneTest::HeadlessTouches touches;
    QuorvaneTest::GameDriver driver(*player, touches);
    const auto framesPerHour = static_cast<int>(3600.0 / QuorvaneTest::GameDriver::c_FrameTime);
    const auto totalFrames = static_cast<long long>(hours * framesPerHour);
    const auto idleFrames = static_cast<int>(idle / QuorvaneTest::GameDriver::c_FrameTime);
    std::printf("kiosk soak: %s airport, %.2f simulated hours, %.0f idle seconds between plays\n",
                fixture ? "fixture" : "shipped", hours, idle);

    std::vector<double> hourly;
    int plays = 0;
    int nextHour = 1;
    if (!driver.Boot()) return 1;
    while (driver.Frames() < totalFrames)
    {
        QuorvaneTest::MapPlay play;
        if (!QuorvaneTest::PlayToEnd(driver, play) || !driver.PressButton("Validate") ||
            !driver.WaitForGameState("Play"))
        {
            std::fprintf(stderr, "kiosk soak: play %d failed: %s\n", plays + 1, driver.Error().c_str());
            return 1;
        }
        ++plays;
        driver.RunFrames(idleFrames);
        while (driver.Frames() >= static_cast<long long>(nextHour) * framesPerHour)
        {
            hourly.push_back(QuorvaneBench::CurrentRssMiB());
            std::printf("hour %d: rss %.2f MiB, peak %.2f MiB, %d plays\n", nextHour, hourly.back(),
                        QuorvaneBench::PeakRssMiB(), plays);
            std::fflush(stdout);
            ++nextHour;
        }
    }
    player->Quit();
    player->Shutdown();
    if (hourly.empty())
    {
        std::printf("kiosk soak: shorter than an hour, %d plays, rss %.2f MiB\n", plays,
                    QuorvaneBench::CurrentRssMiB());
        return 0;
    }
    const double growth = hourly.back() - hourly.front();
    std::printf("kiosk soak: hour %zu rss is %+.2f MiB from hour 1 (allowed %.1f)\n", hourly.size(), growth,
                c_AllowedGrowthMiB);
    return growth <= c_AllowedGrowthMiB ? 0 : 1;
}
