#pragma once
// QBAnalytics: the analytics facade. No analytics service ships with the game: events are logged under
// "QBAnalytics" and go nowhere.

#include "game/app/Const.h"

#include <string_view>

namespace VUDaza
{

class QBAnalytics
{
public:
    // Logs "Custom", the event's name, `key`, " : " and `value` as one joined line; false: nothing was sent.
    static bool Custom(Const::EAnalyticEvent analyticEvent, std::string_view key, std::string_view value);
};

} // namespace VUDaza
