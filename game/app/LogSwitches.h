#pragma once
// The table from the DC_Log switches to the log types they turn on or off, and the logger step that applies it.
//
//   MobileMain::InitializeLogger();     // "Error", "Warning", "Debug", "Game", "Save" on
//   QBLog::SetProjectName("VUDaza");
//   VUDaza::EnableLogs();               // then every type of the table from its switch

#include "game/app/DC_Log.h"

#include <array>
#include <span>
#include <string_view>

namespace VUDaza
{

// One switch and the log types it sets; unused slots are empty. A switch with no type has no reader.
struct LogSwitch
{
    bool DC_Log::*field;
    std::array<std::string_view, 2> logTypes;
};

// The rows in DC_Log's field order.
std::span<const LogSwitch> LogSwitches();

// Calls QBLog::EnableLogType for every log type of the table, row by row, with the value of its DC_Log switch (a
// scene without a DC_Log gets one with its defaults, and the missing-switch warning). Types outside the table keep
// their state.
void EnableLogs();

} // namespace VUDaza
