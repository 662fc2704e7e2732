#include "game/app/QBAnalytics.h"

#include "framework/core/QBLog.h"

namespace VUDaza
{

bool QBAnalytics::Custom(Const::EAnalyticEvent analyticEvent, std::string_view key, std::string_view value)
{
    QBTools::QBLog::LB("QBAnalytics", "Custom", analyticEvent, key, " : ", value);
    return false;
}

} // namespace VUDaza
