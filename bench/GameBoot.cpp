// The boot of the game, headless, with the shipped content: from nothing (types, player, launch scene) to the first
// frame that shows the map menu. Each boot runs in a child process of its own, so that it starts as the executable
// does, with no scene, pool or table left by an earlier one; the child reports its time through a pipe.
// Peer: the same JSON files the boot reads (scenes, tuning sheets, GUI templates), parsed with nlohmann::json.

#include "bench/GameSession.h"

#include "engine/scene/SceneManager.h"
#include "framework/core/FSM.h"
#include "game/app/Const.h"
#include "game/app/GameAppState.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr int c_MaxFrames = 600;

bool MapMenuShown()
{
    const Engine::Ptr<VUDaza::GameAppState>& game = VUDaza::GameAppState::ActiveInstance();
    const Engine::Ptr<QBTools::FSM> fsm = game ? game->GetGameFsm(0) : nullptr;
    return fsm && fsm->TopStateReference() == Engine::Value(VUDaza::Const::EAppState::MainMenu);
}

// In the child: boots, runs frames until the map menu shows, writes the seconds (or -1) and the frame count.
[[noreturn]] void BootChild(int out)
{
    const Clock::time_point start = Clock::now();
    QuorvaneBench::PrepareProcess("quorvane-bench-boot-" + std::to_string(::getpid()));
    Engine::Application::SetContentPath(QuorvaneBench::ShippedContent());
    std::unique_ptr<Engine::Player> player = QuorvaneBench::MakePlayer();
    double seconds = -1.0;
    double frames = 0;
    if (Engine::SceneManager::LoadScene("Launch"))
        for (int i = 0; i < c_MaxFrames; ++i)
        {
            player->RunFrame(1.0f / 60.0f);
            ++frames;
            if (MapMenuShown())
            {
                seconds = std::chrono::duration<double>(Clock::now() - start).count();
                break;
            }
        }
    const double report[2] = {seconds, frames};
    (void)!::write(out, report, sizeof(report));
    std::filesystem::remove_all(Engine::Application::PersistentDataPath());
    ::_exit(0);
}

void BootToMapMenu(benchmark::State& state)
{
    double frames = 0;
    for (auto _ : state)
    {
        int fds[2];
        if (::pipe(fds) != 0)
        {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = ::fork();
        if (child == 0)
        {
            ::close(fds[0]);
            BootChild(fds[1]);
        }
        ::close(fds[1]);
        double report[2] = {-1, 0};
        const bool read = ::read(fds[0], report, sizeof(report)) == static_cast<ssize_t>(sizeof(report));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!read || report[0] < 0)
        {
            state.SkipWithError("the boot did not reach the map menu");
            return;
        }
        state.SetIterationTime(report[0]);
        frames = report[1];
    }
    state.counters["frames_to_menu"] = frames;
}
BENCHMARK(BootToMapMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The JSON files a boot to the map menu reads.
std::vector<std::string> BootFiles()
{
    namespace fs = std::filesystem;
    const fs::path content = QuorvaneBench::ShippedContent();
    std::vector<std::string> files = {
        (content / "Scenes/Launch.json").string(), (content / "Scenes/CoreSystems.json").string(),
        (content / "Scenes/MapMenu.json").string(), (content / "Resources/Tablora/TBL.json").string()};
    for (const char* folder : {"Resources/UI/Menu", "Resources/UI/Common"})
        if (fs::is_directory(content / folder))
            for (const fs::directory_entry& entry : fs::directory_iterator(content / folder))
                if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    return files;
}

void ParseBootFilesWithNlohmann(benchmark::State& state)
{
    const std::vector<std::string> files = BootFiles();
    int64_t bytes = 0;
    for (auto _ : state)
        for (const std::string& file : files)
        {
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            bytes += static_cast<int64_t>(s.size());
            nlohmann::json parsed = nlohmann::json::parse(s, nullptr, false);
            benchmark::DoNotOptimize(parsed);
        }
    state.SetBytesProcessed(bytes);
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(ParseBootFilesWithNlohmann)->Unit(benchmark::kMillisecond);

} // namespace
