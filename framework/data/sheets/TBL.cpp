/*
 * Keeps the sheet asset and the pull listeners in one process-wide state that is filled on first
 * use. Initialized, DataAsset and PullData go through Initialize, which tries to load the asset
 * once and hands it its serializer and cell converter. A pull reports back through OnPullComplete,
 * which records the outcome and, on success, runs the listeners. A different asset path has to be
 * set before the first of these calls.
 */
#include "framework/data/sheets/TBL.h"

#include "engine/base/Event.h"
#include "engine/runtime/Console.h"
#include "framework/data/sheets/TBLConverterAOT.h"
#include "framework/data/sheets/TBLSerializerDefaultLit.h"
#include "framework/util/Misc.h"

#include <utility>

namespace QBTools
{

namespace
{
struct TBLState
{
    // True after the first attempt even when no asset was found, so asset still needs its own null
    // check.
    bool initialized = false;
    std::string path = "Tablora/TBL";
    Engine::Ptr<Lib::Tablora::TBLAsset> asset;
    Engine::Event<> onPullSuccessForTBLObjects;
    Engine::Event<> onPullSuccess;
    // Which list each callback was last registered in.
    std::vector<std::pair<TBL::PullSuccessDlg, bool>> registeredIn;
    bool lastPullSucceeded = false;
};

TBLState& State()
{
    // Built at the first call, so callbacks can be registered even while other files' statics are
    // being initialised.
    static TBLState state;
    return state;
}
} // namespace

bool TBL::Initialized()
{
    Initialize();
    return static_cast<bool>(State().asset);
}

void TBL::Initialize()
{
    TBLState& s = State();
    if (s.initialized) return;
    // Set first: a missing asset is not looked for again.
    s.initialized = true;
    Engine::Ptr<Lib::Tablora::TBLAsset> asset = Misc::LoadAsset<Lib::Tablora::TBLAsset>(s.path);
    if (!asset)
    {
        Engine::Console::LogError("TBL file not found, please check if ManagersInitializer exist in the scene");
        return;
    }
    s.asset = asset;
    asset->Init(nullptr, std::make_shared<Lib::Tablora::TBLSerializerDefaultLit>(
                             std::make_shared<Lib::Tablora::TBLConverterAOT>()));
}

const std::string& TBL::TBLPath()
{
    return State().path;
}

void TBL::SetTBLPath(std::string_view path)
{
    TBLState& s = State();
    if (s.initialized)
    {
        Engine::Console::LogError("TBLManager.SetTBLPath() failed because it has already been initialized");
        return;
    }
    s.path = std::string(path);
}

Engine::Ptr<Lib::Tablora::TBLAsset> TBL::DataAsset()
{
    Initialize();
    return State().asset;
}

bool TBL::PullData()
{
    const Engine::Ptr<Lib::Tablora::TBLAsset> asset = DataAsset();
    if (!asset) return false;
    // Cleared first, so a success left from an earlier pull cannot count for one whose completion
    // callback did not run.
    State().lastPullSucceeded = false;
    const bool fetched = asset->PullData(Lib::Tablora::TBLAsset::PullCompleteDlg(&TBL::OnPullComplete));
    return fetched && State().lastPullSucceeded;
}

void TBL::OnPullComplete(bool success)
{
    TBLState& s = State();
    s.lastPullSucceeded = success;
    if (!success)
    {
        Engine::Console::LogError("TBLManager.PullData() failed");
        return;
    }
    // Row classes first, so that every other listener reads refreshed rows.
    s.onPullSuccessForTBLObjects.Invoke();
    s.onPullSuccess.Invoke();
}

void TBL::RegisterOnPullSuccess(PullSuccessDlg callback, bool forTBLObject)
{
    if (!callback) return;
    TBLState& s = State();
    bool recorded = false;
    for (auto& [registered, list] : s.registeredIn)
        if (registered == callback)
        {
            // After registering with true and then false the record says false, so
            // UnregisterOnPullSuccess looks only in onPullSuccess.
            list = forTBLObject;
            recorded = true;
            break;
        }
    // Stores a copy, because the next statement moves the callback into its list.
    if (!recorded) s.registeredIn.emplace_back(callback, forTBLObject);
    (forTBLObject ? s.onPullSuccessForTBLObjects : s.onPullSuccess).Add(std::move(callback));
}

void TBL::UnregisterOnPullSuccess(const PullSuccessDlg& callback)
{
    TBLState& s = State();
    for (const auto& [registered, forTBLObject] : s.registeredIn)
        if (registered == callback)
        {
            (forTBLObject ? s.onPullSuccessForTBLObjects : s.onPullSuccess).Remove(callback);
            // The record stays after the removal; a later registration updates it instead of
            // adding a second one.
            return;
        }
}

bool TBL::IsRegisteredOnPullSuccess(const PullSuccessDlg& callback)
{
    const TBLState& s = State();
    return s.onPullSuccessForTBLObjects.Contains(callback) || s.onPullSuccess.Contains(callback);
}

void TBL::ResetForTests()
{
    // Also restores the default path and lets SetTBLPath take effect again.
    State() = TBLState{};
}

} // namespace QBTools
