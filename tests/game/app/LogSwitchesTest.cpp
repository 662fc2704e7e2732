/*
 * Checks which log types end up enabled once the root's own choices and the scene's DC_Log
 * switches are combined. InitializeLogger repeats the root's set-up, then EnableLogs applies the
 * switches, or the defaults when no DC_Log is found, and EnabledTypes reads the result back from
 * QBLog. A DC_Log has to be loaded before InitializeLogger runs, because the switches are read at
 * that moment.
 */
#include "game/app/LogSwitches.h"

#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/Finder.h"
#include "framework/core/QBLog.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using QBTools::QBLog;
using VUDaza::DC_Log;

// Every log type the game names, and the switch-free ones next to them.
const std::vector<std::string> c_KnownTypes = {
    "Error",  "Errors",       "Warning",     "Warnings",   "Exception", "Exceptions", "Infos",
    "Debug",  "Object",       "Info",        "Device",     "Client",    "Net",        "CtxFsm",
    "CtxMsg", "MusicManager", "SoundPlayer", "FSM",        "FSMState",  "FSMDump",    "Battery",
    "Input",  "QBAds",        "QBAnalytics", "QBFirebase", "Game",      "Save",       "TimeProfiler"};

// Asks about the names in c_KnownTypes and no others, so a type missing from that list can be
// enabled without a test noticing.
std::vector<std::string> EnabledTypes()
{
    std::vector<std::string> on;
    for (const std::string& type : c_KnownTypes)
        if (QBLog::IsLogTypeEnabled(type)) on.push_back(type);
    return on;
}

class LogSwitchesTest : public QuorvaneTest::PlayerTest
{
protected:
    ~LogSwitchesTest() override
    {
        // DC_Log and Finder keep static state, which would otherwise carry a loaded switch
        // component into the next test.
        DC_Log::ResetForTests();
        QBTools::Finder::ResetForTests();
    }

    // What the root does when it sets up its logger.
    static void InitializeLogger()
    {
        // "Debug" is turned on here so that the tests can see EnableLogs turn it off again, while
        // "Game" and "Save" must survive.
        for (const char* type : {"Error", "Warning", "Debug", "Game", "Save"})
            QBLog::EnableLogType(type, true);
        QBLog::SetProjectName("VUDaza");
        VUDaza::EnableLogs();
    }
};

TEST_F(LogSwitchesTest, WithoutASwitchTheDefaultsTurnDebugOffAndKeepTheRootsTypes)
{
    InitializeLogger();
    EXPECT_THAT(EnabledTypes(), testing::UnorderedElementsAre("Error", "Errors", "Warning", "Warnings", "Exception",
                                                              "Exceptions", "Infos", "Game", "Save", "FSMDump"));
    EXPECT_EQ(m_Log.Count("Missing DebugComponent 'VUDaza.DC_Log'"), 1);
}

TEST_F(LogSwitchesTest, AnAuthoredSwitchSetsEachOfItsTypes)
{
    QuorvaneTest::TempDir content;
    content.Write("Scenes/CoreSystems.json", R"([{"name": "CoreSystems", "components": [{"type": "VUDaza.DC_Log",
        "fields": {"m_ErrorLogEnabled": false, "m_FSMDumpLogEnabled": false, "m_ContextLogEnabled": true,
                   "m_UninputLogEnabled": true, "m_AnalyticsLogEnabled": true, "m_NotifierLogEnabled": true}}]}])");
    Engine::Application::SetContentPath(content.Path());
    ASSERT_TRUE(Engine::SceneManager::LoadScene("CoreSystems"));
    RunFrames(1);

    // One switch can cover several types: the error switch removes "Error" and "Errors", and the
    // context switch adds "CtxFsm" and "CtxMsg". Fields left out of the JSON keep their defaults,
    // so the warning and exception types stay on.
    InitializeLogger();
    EXPECT_THAT(EnabledTypes(),
                testing::UnorderedElementsAre("Warning", "Warnings", "Exception", "Exceptions", "Infos", "CtxFsm",
                                              "CtxMsg", "Input", "QBAnalytics", "Game", "Save"));
    EXPECT_FALSE(m_Log.Contains("Missing DebugComponent"));
}

} // namespace
