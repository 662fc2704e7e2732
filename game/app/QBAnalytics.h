#pragma once
// QBAnalytics: the analytics facade. No analytics service ships with the game: events become log lines of the
// type "QBAnalytics" (printed only while DC_Log's analytics switch is on) and go nowhere. Every event operation
// answers 0. Main thread only.

#include "engine/base/Hashtable.h"
#include "framework/core/QBObject.h"
#include "game/app/Const.h"
#include "game/app/EAdResult.h"

#include <string_view>

namespace VUDaza
{

class QBAnalytics : public QBTools::QBObject
{
public:
    static constexpr const char* c_Tag = "QBAnalytics";

    // No service is behind the facade: always false.
    static bool Activated();

    // Logs "Custom | <event> | <key> |  : <value>".
    static int Custom(Const::EAnalyticEvent analyticEvent, std::string_view key, std::string_view value);
    // Logs "Custom | <event> | data | <the table's text>", "null" for no table.
    static int Custom(Const::EAnalyticEvent analyticEvent, const Engine::Hashtable& data);
    // "TutorialStart", then the TutorialStart event without data.
    static void TutorialStart();
    // "TutorialComplete", then the TutorialEnd event without data.
    static void TutorialComplete();
    // The end of an ad: nothing is reported.
    static int AdEnd(bool rewarded, EAdResult result, std::string_view context);

    // Once per run: the revision event; a second facade logs an error and does nothing.
    void Initialize() override;

    static bool Initialized();
    static void ResetForTests();
};

} // namespace VUDaza
