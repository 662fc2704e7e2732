/*
 * Loads asset packages from a configurable folder by web request, file or memory, chosen by a
 * process-wide setting. LoadAssetPackageAsync starts a routine on the facade that fetches the
 * QBBundle of the reference, returns early if it is settled, and otherwise sets it to Loading and
 * awaits one of the three source routines. Each of them ends by storing the package and setting
 * Loaded, or by logging and setting Failed. LoadAssetOfType then serves only bundles that are
 * Loaded.
 */
#include "framework/assets/AssetBundleLoader.h"

#include "engine/base/Exception.h"
#include "engine/io/WebRequest.h"
#include "engine/resources/AssetPackageFile.h"
#include "engine/runtime/Application.h"
#include "framework/assets/AssetLoader.h"
#include "framework/assets/AssetLoaderHooks.h"
#include "framework/core/QBLog.h"

namespace QBTools
{

namespace
{

struct Settings
{
    EBundleLoading loading = EBundleLoading::WebRequest;
    // Empty means the application's streaming-assets folder, resolved in BundlesFolder().
    std::string folder;
};

Settings& Configured()
{
    static Settings settings;
    return settings;
}

void Fail(const Engine::Ptr<QBBundle>& bundle, const std::string& line)
{
    QBLog::LogRed("Error", line);
    bundle->SetState(EBundleState::Failed);
}

// Ends the load with the outcome of the engine's package load.
void Finish(const Engine::Ptr<QBBundle>& bundle, const Engine::Ptr<Engine::AssetPackageFile>& package,
            const std::string& location)
{
    if (!package)
    {
        Fail(bundle, "AssetLoader.GetBundle('" + bundle->Reference().ToString() + "') failed - uri: " + location);
        return;
    }
    // The package goes in before the state changes, so whoever sees Loaded also finds a package.
    bundle->SetBundle(package);
    bundle->SetState(EBundleState::Loaded);
}

// At least one frame, whatever the worker's pace: a load always answers in a later frame than its request.
Engine::Routine WaitFor(Engine::Ptr<Engine::AssetPackageLoad> load)
{
    do
        co_await Engine::NextFrame{};
    while (!load->IsDone());
}

// Starts `routine` on the facade's behaviour, as every asynchronous step of the package loaders runs.
void RunOnFacade(Engine::Routine routine)
{
    if (const Engine::Ptr<AssetLoader> facade = AssetLoader::Instance())
        Engine::RoutineScheduler::Start(*facade.Get(), std::move(routine));
}

} // namespace

EBundleLoading AssetBundleLoader::BundleLoading()
{
    return Configured().loading;
}

void AssetBundleLoader::SetBundleLoading(EBundleLoading loading)
{
    Configured().loading = loading;
}

std::string AssetBundleLoader::BundlesFolder()
{
    // Decided on every call, so a new folder applies to later locations, while a load that has
    // already built its location keeps the old one.
    return Configured().folder.empty() ? Engine::Application::StreamingAssetsPath() : Configured().folder;
}

void AssetBundleLoader::SetBundlesFolder(std::string folder)
{
    Configured().folder = std::move(folder);
}

std::string AssetBundleLoader::BundleLocation(const Engine::Value& reference)
{
    // Folder "/data" and reference "ui" give "/data/Bundles/ui"; no file extension is added.
    return BundlesFolder() + "/Bundles/" + reference.ToString();
}

bool AssetBundleLoader::IsAssetPackageLoaded(const Engine::Value& reference)
{
    // Loading and Failed both count as not loaded.
    return GetBundle(reference)->State() == EBundleState::Loaded;
}

void AssetBundleLoader::LoadAssetPackageAsync(const Engine::Value& reference, const LoadCallback& callback,
                                              bool persistent)
{
    // The routine works through a Ptr to this loader and copies of the arguments, since it runs on
    // the facade and continues after this call has returned.
    RunOnFacade(
        LoadAssetBundleRoutine(Engine::Ptr<AssetBundleLoader>::FromThis(this), reference, callback, persistent));
}

Engine::Routine AssetBundleLoader::LoadAssetBundleRoutine(Engine::Ptr<AssetBundleLoader> self, Engine::Value reference,
                                                          LoadCallback callback, bool persistent)
{
    const Engine::Ptr<QBBundle> bundle = self->GetBundle(reference);
    // A settled bundle needs no second load; it is given the callback to answer and the routine
    // ends here.
    if (bundle->AnswerIfSettled(callback)) co_return;
    bundle->SetPersistent(persistent);
    // The callback is handed to the bundle together with the state. The source routines never call
    // it themselves: they only move the bundle on to Loaded or Failed.
    bundle->SetState(EBundleState::Loading, callback);
    const std::string location = BundleLocation(reference);
    // Read when the routine gets here, so changing the setting affects later loads and not one
    // already under way.
    switch (BundleLoading())
    {
    case EBundleLoading::WebRequest:
        co_await RequestRoutine(bundle, location);
        break;
    case EBundleLoading::File:
        co_await FileRoutine(bundle, location);
        break;
    case EBundleLoading::Memory:
        co_await MemoryRoutine(bundle, location);
        break;
    // An unexpected value still ends in Failed; otherwise the bundle would stay in Loading.
    default:
        Fail(bundle, "AssetLoader.GetBundle('" + reference.ToString() + "') failed - unknown BundleLoading " +
                         Engine::EnumName(BundleLoading()));
        break;
    }
}

Engine::Routine AssetBundleLoader::RequestRoutine(Engine::Ptr<QBBundle> bundle, std::string location)
{
    AssetLoaderHooks::MarkBundle(false);
    // A location without a scheme is a local folder of the platform.
    const std::string url =
        location.find("://") == std::string::npos ? Engine::WebRequest::FileUrl(location) : location;
    const Engine::Ptr<Engine::WebRequest> request = Engine::WebRequest::Get(url);
    while (!request->IsDone())
        co_await Engine::NextFrame{};
    std::string error = request->Error();
    Engine::Ptr<Engine::AssetPackageFile> package;
    // The bytes are parsed only after a successful request. The same error text is passed on to
    // the parser, so one message below serves both a failed request and unusable bytes.
    if (request->Succeeded())
        package = Engine::AssetPackageFile::FromBytes(bundle->Reference().ToString(), request->Text(), error);
    // Placed before the outcome is examined, so the mark is closed on failure as well as on
    // success.
    AssetLoaderHooks::MarkBundle(true);
    if (!package)
    {
        Fail(bundle, "AssetLoader.GetBundle('" + bundle->Reference().ToString() + "') failed - www.error: " + error +
                         " - uri: " + location);
        co_return;
    }
    bundle->SetBundle(package);
    bundle->SetState(EBundleState::Loaded);
}

Engine::Routine AssetBundleLoader::FileRoutine(Engine::Ptr<QBBundle> bundle, std::string location)
{
    AssetLoaderHooks::MarkBundle(false);
    const Engine::Ptr<Engine::AssetPackageLoad> load = Engine::AssetPackageFile::LoadFromFileAsync(location);
    co_await WaitFor(load);
    AssetLoaderHooks::MarkBundle(true);
    // A null package is the sign of failure; Finish turns it into the log line and the Failed
    // state.
    Finish(bundle, load->Package(), location);
}

Engine::Routine AssetBundleLoader::MemoryRoutine(Engine::Ptr<QBBundle> bundle, std::string location)
{
    Engine::ByteArray data;
    // The file is read in one blocking step before the opening mark, so the early exit has no mark
    // to close.
    if (!AssetLoaderHooks::ReadFile(location, data))
    {
        QBLog::Log("Error", "Loading file failed.... at URI: " + location);
        bundle->SetState(EBundleState::Failed);
        co_return;
    }
    AssetLoaderHooks::MarkBundle(false);
    // The bytes are copied by range, which keeps zero bytes in the middle of the package.
    const Engine::Ptr<Engine::AssetPackageLoad> load = Engine::AssetPackageFile::LoadFromMemoryAsync(
        bundle->Reference().ToString(), std::string(data.Data(), data.Data() + data.Length()));
    co_await WaitFor(load);
    AssetLoaderHooks::MarkBundle(true);
    Finish(bundle, load->Package(), location);
}

void AssetBundleLoader::LoadSceneAsync(const Engine::Value& reference, const LoadCallback& callback,
                                       Engine::LoadSceneMode mode)
{
    const std::string name = reference.ToString();
    // Scenes are loaded by the base class from the source folder, not from a bundle, so no bundle
    // state is consulted. "Level1" becomes "Assets/BundleSources/Level1/Level1.json".
    AssetLoaderComponent::LoadSceneAsync(Engine::Value("Assets/BundleSources/" + name + "/" + name + ".json"), callback,
                                         mode);
}

bool AssetBundleLoader::LoadAssetOfType(Engine::Ptr<Engine::Object>& asset, const Engine::Value& reference,
                                        std::string_view assetName, const Engine::AssetType& type, bool logError)
{
    asset = nullptr;
    const Engine::Ptr<QBBundle> bundle = GetBundle(reference);
    // Does not wait: a bundle still loading fails at once, with its current state in the log line
    // when logging is asked for.
    if (bundle->State() == EBundleState::Loaded) return bundle->LoadAssetOfType(assetName, type, asset, logError);
    if (logError)
        QBLog::LogRed("Error", "AssetLoader.GetBundle('" + reference.ToString() +
                                   "') failed - bundle state: " + Engine::EnumName(bundle->State()));
    return false;
}

void AssetBundleLoader::ResetForTests()
{
    // Returns to web requests and the default folder; the bundles themselves are not touched.
    Configured() = Settings{};
}

} // namespace QBTools
