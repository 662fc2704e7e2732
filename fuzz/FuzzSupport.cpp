/*
 * Prepares process-wide state for the fuzz targets. The work sits in the initialiser of a
 * function-local static, so the first Setup call does it and later calls, one per input, return at
 * once.
 */
#include "fuzz/FuzzSupport.h"

#include "engine/EngineTypes.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "framework/FrameworkTypes.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace QuorvaneFuzz
{

std::string TemporaryFolder(const char* name)
{
    // With an error code, a failed directory check yields false instead of throwing, and the
    // system's temporary folder is used.
    std::error_code ec;
    const bool memory = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0;
    const std::filesystem::path base =
        memory ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    std::string folder = (base / (std::string("quorvane-fuzz-") + name + "-XXXXXX")).string();
    // mkdtemp overwrites the six X characters in place, so `folder` then holds the real name.
    if (!mkdtemp(folder.data())) std::abort();
    return folder;
}

void Setup()
{
    static const bool done = []
    {
        // QUORVANE_FUZZ_VERBOSE=1 prints the readers' lines, to see what an input did.
        Engine::Console::SetMuted(std::getenv("QUORVANE_FUZZ_VERBOSE") == nullptr);
        Engine::Application::SetPersistentDataPath(TemporaryFolder("data"));
        Engine::RegisterEngineTypes();
        QBTools::RegisterFrameworkTypes();
        return true;
    }();
    (void)done;
}

} // namespace QuorvaneFuzz
