// The scene and template file reader on any text: a refusal with a message, or a description whose objects build
// (detached, so no hook runs) without a crash.

#include "engine/scene/SceneFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuorvaneFuzz::Setup();
    std::string error;
    const auto description = Engine::SceneFile::Parse(QuorvaneFuzz::Text(data, size), "Fuzz.json", error);
    if (!description)
    {
        QuorvaneFuzz::Check(!error.empty());
        return 0;
    }
    std::string buildError;
    Engine::SceneFile::Instantiate(*description, nullptr, nullptr, buildError);
    return 0;
}
