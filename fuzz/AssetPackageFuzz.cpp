// The asset-package reader on any bytes: refused with a reason, or a package whose every stored asset reads back
// within the file and becomes an asset or a logged refusal. A frame ends after each input, so the assets the unload
// destroyed are torn down and freed, and a leak among them shows.

#include "engine/resources/AssetPackageFile.h"
#include "engine/resources/AssetType.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/Texture2D.h"
#include "engine/runtime/Player.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuorvaneFuzz::Setup();
    static Engine::Player player;
    std::string error;
    const auto package =
        Engine::AssetPackageFile::FromBytes("fuzz", std::string(reinterpret_cast<const char*>(data), size), error);
    if (!package)
    {
        QuorvaneFuzz::Check(!error.empty());
        return 0;
    }
    for (const std::string& path : package->GetAllAssetNames())
    {
        const auto blob = package->Blob(path);
        QuorvaneFuzz::Check(blob.has_value() && blob->size() <= size);
        package->LoadAsset(path, Engine::AssetType::Of<Engine::TextAsset>());
        package->LoadAsset(path, Engine::AssetType::Of<Engine::Texture2D>());
    }
    for (const std::string& path : package->GetAllScenePaths())
        QuorvaneFuzz::Check(package->Blob(path).has_value());
    package->Unload(true);
    player.RunFrame(0);
    return 0;
}
