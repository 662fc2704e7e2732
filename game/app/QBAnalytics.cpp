/*
 * Turns analytics events into log lines, with both tutorial methods going through Custom after a
 * line of their own. A static flag shared by all instances lets the revision event out once.
 */
#include "game/app/QBAnalytics.h"

#include "framework/core/QBLog.h"

#include <string>

namespace VUDaza
{

namespace
{

bool& s_Initialized()
{
    static bool initialized = false;
    return initialized;
}

} // namespace

bool QBAnalytics::Activated()
{
    return false;
}

int QBAnalytics::Custom(Const::EAnalyticEvent analyticEvent, std::string_view key, std::string_view value)
{
    QBTools::QBLog::LB(c_Tag, "Custom", analyticEvent, std::string(key), " : ", std::string(value));
    return 0;
}

int QBAnalytics::Custom(Const::EAnalyticEvent analyticEvent, const Engine::Hashtable& data)
{
    QBTools::QBLog::LB(c_Tag, "Custom", analyticEvent, "data", data);
    return 0;
}

void QBAnalytics::TutorialStart()
{
    QBTools::QBLog::LB(c_Tag, "TutorialStart");
    // A table built from nullptr stands for no data and selects the Hashtable overload of Custom.
    Custom(Const::EAnalyticEvent::TutorialStart, Engine::Hashtable(nullptr));
}

void QBAnalytics::TutorialComplete()
{
    QBTools::QBLog::LB(c_Tag, "TutorialComplete");
    Custom(Const::EAnalyticEvent::TutorialEnd, Engine::Hashtable(nullptr));
}

// Unlike Custom, this writes no log line either.
int QBAnalytics::AdEnd(bool rewarded, EAdResult result, std::string_view context)
{
    (void)rewarded;
    (void)result;
    (void)context;
    return 0;
}

void QBAnalytics::Initialize()
{
    QBObject::Initialize();
    // The base step has already run for a repeated instance; only the revision event is held back.
    // The flag stays set until ResetForTests clears it.
    if (s_Initialized())
    {
        QBTools::QBLog::LogRed("Error", "QBAnalytics.Initialize() failed - already initialized");
        return;
    }
    s_Initialized() = true;
    Custom(Const::EAnalyticEvent::Revision, "Revision", "Git2987");
}

bool QBAnalytics::Initialized()
{
    return s_Initialized();
}

void QBAnalytics::ResetForTests()
{
    s_Initialized() = false;
}

} // namespace VUDaza
