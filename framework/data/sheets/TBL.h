#pragma once
// TBL: the game's access point to the tuning sheets. On first use it loads the sheet-data asset (resource
// "Tablora/TBL", see TBLAsset.h for its shape and the cache) and reads its rows; GetSheet<T> hands out a sheet's rows
// as row objects of class T; PullData refreshes every sheet from the web endpoint and then runs the pull-success
// callbacks: first those of the row classes, then the others, each list in registration order, so a listener always
// sees refreshed rows.
//
// Reading a sheet:
//   for (const Engine::Ptr<CameraTBL>& row : QBTools::TBL::GetSheet<CameraTBL>("Camera")) ...
//
// A row class keeps what it read in statics of its own and fetches again after every successful pull. It registers
// its fetch once, as a row-class callback (a static member function compares equal to itself, so the check below
// holds across calls):
//   void CameraTBL::Init()
//   {
//       FetchCamera();
//       if (!QBTools::TBL::IsRegisteredOnPullSuccess(&CameraTBL::FetchCamera))
//           QBTools::TBL::RegisterOnPullSuccess(&CameraTBL::FetchCamera, true);
//   }
// A single-row class keeps the first row of its sheet as its static instance; its fetch replaces the instance only
// when the sheet has rows, so an empty pull keeps the previous row.
//
// Messages go straight to the console (TBL has no log type). Main thread only; process-wide state.

#include "engine/base/Delegate.h"
#include "engine/base/Ptr.h"
#include "framework/data/sheets/BaseTBL.h"
#include "framework/data/sheets/TBLAsset.h"

#include <string>
#include <string_view>
#include <vector>

namespace QBTools
{

class TBL
{
public:
    // A pull-success callback: a free or static member function, Delegate::Bind(object, &T::M), or a tokened lambda.
    using PullSuccessDlg = Engine::Delegate<void()>;

    // Initialises on first use; true when the asset was found.
    static bool Initialized();
    // Once per run (later calls do nothing, also after a missing asset): loads the asset from TBLPath() and reads it.
    // A missing asset logs "TBL file not found, please check if ManagersInitializer exist in the scene" and every
    // later GetSheet answers an empty list.
    static void Initialize();
    static const std::string& TBLPath();
    // Replaces the asset path before the first use; afterwards logs "TBLManager.SetTBLPath() failed because it has
    // already been initialized" and changes nothing.
    static void SetTBLPath(std::string_view path);
    // The asset, or null when it is missing (initialises first).
    static Engine::Ptr<Lib::Tablora::TBLAsset> DataAsset();

    // A new list of the sheet's rows as T, without the rows whose Skip is set; empty when the asset is missing or
    // the sheet is unknown. The rows are shared: callers read them and do not change them.
    template <class T>
    static std::vector<Engine::Ptr<T>> GetSheet(std::string_view sheetName);

    // Pulls every sheet from the web endpoint. Blocks until the request ends (at most the fetch time-outs of
    // TBLFetchRequest). On success the rows are replaced, "TBL.bin" rewritten and the callbacks run; on failure
    // "TBLManager.PullData() failed" is logged and rows and cache stay as they were. True on success; false also
    // when the asset is missing (nothing happens then).
    // NOTE: the callbacks run inside this call and may reload scenes.
    static bool PullData();

    // Appends `callback` to the row-class list (`forTBLObject`) or to the other listeners, and records which list it
    // went to (a later registration overwrites the record).
    static void RegisterOnPullSuccess(PullSuccessDlg callback, bool forTBLObject);
    // Removes one occurrence of `callback` from the list recorded for it; nothing for a callback never registered.
    static void UnregisterOnPullSuccess(const PullSuccessDlg& callback);
    // True when `callback` is in either list.
    static bool IsRegisteredOnPullSuccess(const PullSuccessDlg& callback);

    // Tests only: forgets the asset, the callbacks and the initialisation.
    static void ResetForTests();

private:
    static void OnPullComplete(bool success);
};

template <class T>
std::vector<Engine::Ptr<T>> TBL::GetSheet(std::string_view sheetName)
{
    std::vector<Engine::Ptr<T>> rows;
    const Engine::Ptr<Lib::Tablora::TBLAsset> asset = DataAsset();
    if (!asset) return rows;
    rows = asset->GetSheet<T>(sheetName);
    std::erase_if(rows, [](const Engine::Ptr<T>& row) { return row->Skip; });
    return rows;
}

} // namespace QBTools
