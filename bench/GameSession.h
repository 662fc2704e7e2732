#pragma once
// What the whole-game benchmarks share: the process's memory figures, the game's types registered once, a fresh data
// folder, and a headless player booted from the launch scene of a content folder.

#include "engine/EngineTypes.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Prefs.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace QuorvaneBench
{

// The largest resident set of the process so far, in MiB.
inline double PeakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The resident set now, in MiB (from /proc/self/statm); 0 when it cannot be read.
inline double CurrentRssMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0.0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The content folder shipped with the sources.
inline std::string ShippedContent()
{
    return QUORVANE_CONTENT_DIR;
}

// The types scenes and tuning rows are made through, registered once per process.
inline void RegisterTypesOnce()
{
    static const bool registered = []
    {
        Engine::RegisterEngineTypes();
        QBTools::RegisterFrameworkTypes();
        VUDaza::RegisterGameTypes();
        return true;
    }();
    (void)registered;
}

// Registers the types once, points the data folder at a fresh one named `name` under the temporary folder, keeps the
// preferences in memory and mutes the console.
inline void PrepareProcess(const std::string& name)
{
    RegisterTypesOnce();
    const std::filesystem::path data = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Engine::Application::SetPersistentDataPath(data.string());
    Engine::Prefs::SetInMemory(true);
    Engine::Console::SetMuted(true);
}

inline std::unique_ptr<Engine::Player> MakePlayer(int width = 1280, int height = 720)
{
    Engine::HeadlessBackend::Options options;
    options.width = width;
    options.height = height;
    options.inMemoryPrefs = true;
    return std::make_unique<Engine::Player>(std::make_unique<Engine::HeadlessBackend>(options));
}

} // namespace QuorvaneBench
