// The peak resident memory of a whole-game run, headless: the first game (the map menu, the tutorial Basilique, then
// Calanques to its end) on the shipped content, or, while the shipped maps are not there, the kiosk's fixture airport
// played to its end and again (the label says which). One run per process: a boot leaves the process's tables and
// pools filled, so the figure is the process's own peak (getrusage), taken once the run is over.

#include "bench/GameSession.h"

#include "engine/io/FileSystem.h"
#include "tests/support/ContentOverlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/KioskContent.h"
#include "tests/support/PlayThrough.h"

#include <benchmark/benchmark.h>

namespace
{

using QuorvaneTest::GameDriver;

bool ShippedMaps()
{
    const std::string content = QuorvaneBench::ShippedContent();
    return Engine::FileSystem::Exists(content + "/Scenes/Basilique.json") &&
           Engine::FileSystem::Exists(content + "/Scenes/Calanques.json");
}

// The kiosk on the fixture airport: played to its end, validated, in play again.
bool KioskFixtureRun(GameDriver& driver)
{
    QuorvaneTest::MapPlay play;
    if (!driver.Boot() || !QuorvaneTest::PlayToEnd(driver, play) || !driver.PressButton("Validate")) return false;
    return driver.WaitForGameState("Play");
}

void EndToEndRun(benchmark::State& state)
{
    QuorvaneBench::PrepareProcess("quorvane-bench-endtoend");
    const std::string shipped = QuorvaneBench::ShippedContent();
    const bool maps = ShippedMaps();
    std::unique_ptr<QuorvaneTest::ContentOverlay> overlay;
    if (!maps)
    {
        overlay = std::make_unique<QuorvaneTest::ContentOverlay>(
            shipped, std::map<std::string, std::string>{
                         {"Scenes/CoreSystems.json",
                          QuorvaneTest::KioskCoreSystems(
                              Engine::FileSystem::ReadFile(shipped + "/Scenes/CoreSystems.json").value_or(""))},
                         {"Scenes/Airport.json", QuorvaneTest::FixtureAirport()},
                         {"Resources/UI/Common/MapEndPopUp.json", QuorvaneTest::FixtureMapEndPopUp()}});
        Engine::Application::SetContentPath(overlay->Path());
    }
    else
        Engine::Application::SetContentPath(shipped);
    std::unique_ptr<Engine::Player> player = QuorvaneBench::MakePlayer();
    QuorvaneTest::HeadlessTouches touches;
    GameDriver driver(*player, touches);
    for (auto _ : state)
    {
        QuorvaneTest::FirstGame game;
        // The resident set at the first map menu and in Basilique's play, to tell where the memory goes.
        const auto moment = [&state](std::string_view name)
        { state.counters["rss_at_" + std::string(name) + "_MiB"] = QuorvaneBench::CurrentRssMiB(); };
        const bool played = maps ? QuorvaneTest::PlayFirstGame(driver, game, moment) : KioskFixtureRun(driver);
        if (!played)
        {
            state.SkipWithError(driver.Error().c_str());
            break;
        }
    }
    state.SetLabel(maps ? "first game, shipped maps" : "kiosk, fixture airport");
    state.counters["frames"] = driver.Frames();
    state.counters["peak_rss_MiB"] = QuorvaneBench::PeakRssMiB();
    player->Quit();
    player->Shutdown();
}
BENCHMARK(EndToEndRun)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
