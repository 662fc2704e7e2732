#include "fuzz/FuzzSupport.h"

#include "engine/EngineTypes.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "framework/FrameworkTypes.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace QuorvaneFuzz
{

void Setup()
{
    static const bool done = []
    {
        // QUORVANE_FUZZ_VERBOSE=1 prints the readers' lines, to see what an input did.
        Engine::Console::SetMuted(std::getenv("QUORVANE_FUZZ_VERBOSE") == nullptr);
        std::string folder = (std::filesystem::temp_directory_path() / "quorvane-fuzz-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        Engine::Application::SetPersistentDataPath(folder);
        Engine::RegisterEngineTypes();
        QBTools::RegisterFrameworkTypes();
        return true;
    }();
    (void)done;
}

} // namespace QuorvaneFuzz
