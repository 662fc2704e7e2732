#pragma once
// Engine::AssetPackage: a named group of assets and scenes that is loaded and unloaded as one (an asset package
// file). Package files and their readers come with the package loaders; this is what the framework sees of a
// loaded package.

#include "engine/resources/AssetType.h"
#include "engine/scene/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class AssetPackage : public Object
{
public:
    // Stored paths of the package's assets, in lower case ("assets/bundlesources/common/ui/button.png").
    virtual std::vector<std::string> GetAllAssetNames() const = 0;
    // Stored paths of the package's scenes.
    virtual std::vector<std::string> GetAllScenePaths() const = 0;
    // The asset stored at `path` as `type` (a scene object for a scene object type), or null.
    virtual Ptr<Object> LoadAsset(std::string_view path, const AssetType& type) = 0;
    // Releases the package; with `unloadAllLoadedObjects` the assets loaded from it are destroyed too.
    virtual void Unload(bool unloadAllLoadedObjects) = 0;

protected:
    AssetPackage() = default;
};

} // namespace Engine
