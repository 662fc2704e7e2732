#pragma once
// AssetBundleLoader: the package loader of package files shipped with the application (Engine::AssetPackageFile).
// Package P is the file "{0}/Bundles/P", {0} the streaming-assets folder; it is read through a web request, from the
// file or from the file's bytes (BundleLoading), on a routine of the AssetLoader facade. Each package has a QBBundle
// record, a child of this loader made on first mention and kept for the loader's life; assets load by their short
// name once the package is Loaded.
//
// A request for a package that is loading waits for that load; a Loaded package answers true and a Failed one false,
// inside the call. The download operations are misuse and throw. Main thread only.

#include "engine/runtime/Routine.h"
#include "framework/assets/PackageRecordLoader.h"
#include "framework/assets/EBundleLoading.h"
#include "framework/assets/QBBundle.h"

#include <string>
#include <unordered_map>

namespace QBTools
{

class AssetBundleLoader : public PackageRecordLoader
{
public:
    // {0}: the folder of the package files, {1}: the package name.
    static constexpr const char* c_BundlesPathFormat = "{0}/Bundles/{1}";

    static EBundleLoading BundleLoading();
    static void SetBundleLoading(EBundleLoading loading);
    // The folder that c_BundlesPathFormat starts with: Application::StreamingAssetsPath() unless set; a platform
    // that ships its packages elsewhere (or a test server) sets a folder or a URL. Empty restores the default.
    static std::string BundlesFolder();
    static void SetBundlesFolder(std::string folder);
    // c_BundlesPathFormat filled for the package.
    static std::string BundleLocation(const Engine::Value& reference);


    bool IsAssetPackageLoaded(const Engine::Value& reference) override;
    void LoadAssetPackageAsync(const Engine::Value& reference, const LoadCallback& callback, bool persistent) override;

    // The scene named after the package inside its folder: "Assets/BundleSources/P/P.json".
    void LoadSceneAsync(const Engine::Value& reference, const LoadCallback& callback = {},
                        Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single) override;
    // A Loaded package's asset by short name; any other state: false, with `logError` the red "Error" line
    // "AssetLoader.GetBundle('<reference>') failed - bundle state: <state>".
    bool LoadAssetOfType(Engine::Ptr<Engine::Object>& asset, const Engine::Value& reference, std::string_view assetName,
                         const Engine::AssetType& type, bool logError) override;

    static void ResetForTests();

private:
    static Engine::Routine LoadAssetBundleRoutine(Engine::Ptr<AssetBundleLoader> self, Engine::Value reference,
                                                  LoadCallback callback, bool persistent);
    static Engine::Routine RequestRoutine(Engine::Ptr<QBBundle> bundle, std::string location);
    static Engine::Routine FileRoutine(Engine::Ptr<QBBundle> bundle, std::string location);
    static Engine::Routine MemoryRoutine(Engine::Ptr<QBBundle> bundle, std::string location);

};

} // namespace QBTools
