#pragma once
// The steps every tuning-row class of the game shares: keeping the first row of a single-row sheet, and registering
// a fetch to run again after every successful pull.

#include "framework/data/sheets/TBL.h"

#include <string_view>

namespace VUDaza::RowFetch
{

// Registers `fetch` as a row-class pull callback, once: a class whose sheet stays empty asks again and again.
inline void RegisterOnce(const QBTools::TBL::PullSuccessDlg& fetch)
{
    if (!QBTools::TBL::IsRegisteredOnPullSuccess(fetch)) QBTools::TBL::RegisterOnPullSuccess(fetch, true);
}

// The sheet's first row replaces `stored`; a sheet without rows leaves it as it was.
template <class T>
void FirstRow(Engine::Ptr<T>& stored, std::string_view sheetName)
{
    const std::vector<Engine::Ptr<T>> rows = QBTools::TBL::GetSheet<T>(sheetName);
    if (!rows.empty()) stored = rows.front();
}

} // namespace VUDaza::RowFetch
