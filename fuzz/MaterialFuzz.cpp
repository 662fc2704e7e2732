// A material file on any bytes: a material or a refusal with an error line, never a crash.

#include "engine/render/Material.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuorvaneFuzz::Setup();
    Engine::ResourceFile file;
    file.path = "Fuzz.mat";
    file.name = "Fuzz";
    file.bytes = std::string(QuorvaneFuzz::Text(data, size));
    if (const Engine::Ptr<Engine::Material> material = Engine::Material::FromResource(std::move(file)))
        QuorvaneFuzz::Check(material->Shader() != nullptr);
    return 0;
}
