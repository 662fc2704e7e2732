/*
 * Covers four sets of developer switches that the game reads through static calls backed by
 * components on "CoreSystems". Without an authored component, the first read adds one with default
 * values and logs it; with one, the values come from the scene's JSON. Some getters also weigh
 * whether the application runs in the editor, so a getter can differ from the field behind it. The
 * fields and the static setters act on the same live component, which lets the tests change values
 * without loading again.
 */
#include "engine/io/FileSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/Finder.h"
#include "game/app/DC_Editor.h"
#include "game/app/DC_Launcher.h"
#include "game/app/DC_Log.h"
#include "game/app/DC_Modifier.h"
#include "game/data/MainSave.h"
#include "game/data/ProgressionSave.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using VUDaza::DC_Editor;
using VUDaza::DC_Launcher;
using VUDaza::DC_Log;
using VUDaza::DC_Modifier;
using VUDaza::Const::EMap;
using VUDaza::Const::EStartState;

class DeveloperSwitchesTest : public QuorvaneTest::PlayerTest
{
protected:
    ~DeveloperSwitchesTest() override
    {
        // Each switch class keeps static state, as do the saves and the finder, so all are reset
        // before another test loads its own "CoreSystems".
        DC_Editor::ResetForTests();
        DC_Launcher::ResetForTests();
        DC_Log::ResetForTests();
        DC_Modifier::ResetForTests();
        VUDaza::MainSave::ResetForTests();
        VUDaza::ProgressionSave::ResetForTests();
        QBTools::Finder::ResetForTests();
    }

    // Loads a "CoreSystems" scene whose root object carries `components` (a JSON list).
    void LoadCoreSystems(const std::string& components)
    {
        // The list is pasted into the JSON as it stands, so callers must pass a complete array
        // with its brackets.
        m_Content.Write("Scenes/CoreSystems.json", R"([{"name": "CoreSystems", "components": )" + components + "}]");
        Engine::Application::SetContentPath(m_Content.Path());
        // ASSERT_TRUE returns without a value when it fails, which is why this helper has to
        // return void.
        ASSERT_TRUE(Engine::SceneManager::LoadScene("CoreSystems"));
        RunFrames(1);
    }

    // Held by the fixture rather than by LoadCoreSystems, so the content folder outlasts the call
    // that fills it.
    QuorvaneTest::TempDir m_Content;
};

TEST_F(DeveloperSwitchesTest, AMissingSwitchIsAddedToCoreSystemsWithItsDefaults)
{
    // No scene has been loaded, so this first read is what adds the launcher component; the reads
    // after it find that one.
    EXPECT_EQ(DC_Launcher::StartState(), EStartState::Game);
    EXPECT_EQ(DC_Launcher::LevelToLoad(), EMap::MapMenu);
    EXPECT_FALSE(DC_Launcher::CheatMagnifyingGlass());
    EXPECT_FALSE(DC_Launcher::EasyCheat());
    EXPECT_FALSE(DC_Launcher::PreventRandomInteractiveFX());
    EXPECT_FALSE(DC_Launcher::Airport());

    EXPECT_FALSE(DC_Editor::ClearConsoleLogs());
    EXPECT_FALSE(DC_Editor::SimulateSmartPhone());
    EXPECT_FALSE(DC_Editor::SkipMusic()) << "a player build never skips, whatever the field";
    EXPECT_FALSE(DC_Editor::SkipAmbience());
    // The fields default to true while the getters above return false, so the answer depends on
    // the editor flag as well as on the field.
    EXPECT_TRUE(DC_Editor::Inst()->m_SkipMusic);
    EXPECT_TRUE(DC_Editor::Inst()->m_SkipAmbience);

    EXPECT_TRUE(DC_Log::ErrorLogEnabled());
    EXPECT_TRUE(DC_Log::WarningLogEnabled());
    EXPECT_TRUE(DC_Log::FSMDumpLogEnabled());
    EXPECT_FALSE(DC_Log::DebugLogEnabled());
    EXPECT_FALSE(DC_Log::AnalyticsLogEnabled());

    EXPECT_EQ(DC_Modifier::Float1(), 0);
    EXPECT_EQ(DC_Modifier::Vector3(), Engine::Vector3());
    EXPECT_TRUE(DC_Modifier::Strings().empty());

    // All four components end up on the one root object, whichever class was read first.
    const Engine::Ptr<Engine::SceneObject> core = QBTools::Finder::FindRoot("CoreSystems")->GetSceneObject();
    EXPECT_TRUE(core->GetComponent<DC_Launcher>());
    EXPECT_TRUE(core->GetComponent<DC_Editor>());
    EXPECT_TRUE(core->GetComponent<DC_Log>());
    EXPECT_TRUE(core->GetComponent<DC_Modifier>());
    for (const char* type : {"VUDaza.DC_Launcher", "VUDaza.DC_Editor", "VUDaza.DC_Log", "VUDaza.DC_Modifier"})
        EXPECT_EQ(m_Log.Count(std::string("Missing DebugComponent '") + type + "'"), 1) << "once: " << type;
}

TEST_F(DeveloperSwitchesTest, AuthoredSwitchesAreReadAsSet)
{
    // Each entry sets only some fields, and those left out keep their defaults:
    // m_WarningLogEnabled is not listed and still reads true below.
    LoadCoreSystems(R"([
        {"type": "VUDaza.DC_Launcher", "fields": {"m_LevelToLoad": "Calanques", "m_EasyCheat": true,
            "m_CheatMagnifyingGlass": true, "m_PreventRandomInteractiveFX": true}},
        {"type": "VUDaza.DC_Editor", "fields": {"m_ClearConsoleLogs": true, "m_SimulateSmartPhone": true}},
        {"type": "VUDaza.DC_Log", "fields": {"m_ErrorLogEnabled": false, "m_FirebaseLogEnabled": true}},
        {"type": "VUDaza.DC_Modifier", "fields": {"m_Float2": 2.5, "m_Vector3": [1, 2, 3],
            "m_Strings": ["a", "b"]}}])");

    // The map is authored by its member name, "Calanques", and arrives as the enum value.
    EXPECT_EQ(DC_Launcher::LevelToLoad(), EMap::Calanques);
    EXPECT_TRUE(DC_Launcher::EasyCheat());
    EXPECT_TRUE(DC_Launcher::CheatMagnifyingGlass());
    EXPECT_TRUE(DC_Launcher::PreventRandomInteractiveFX());
    EXPECT_TRUE(DC_Editor::ClearConsoleLogs());
    EXPECT_TRUE(DC_Editor::SimulateSmartPhone());
    EXPECT_FALSE(DC_Log::ErrorLogEnabled());
    EXPECT_TRUE(DC_Log::FirebaseLogEnabled());
    EXPECT_TRUE(DC_Log::WarningLogEnabled());
    EXPECT_EQ(DC_Modifier::Float2(), 2.5f);
    EXPECT_EQ(DC_Modifier::Vector3(), Engine::Vector3(1, 2, 3));
    EXPECT_THAT(DC_Modifier::Strings(), testing::ElementsAre("a", "b"));
    // Every switch read here was found in the scene, so none had to be added.
    EXPECT_FALSE(m_Log.Contains("Missing DebugComponent"));

    // The setters write to the authored components, and the static getters return the new values
    // at once.
    DC_Editor::SetClearConsoleLogs(false);
    DC_Modifier::SetFloat1(-1);
    DC_Modifier::SetStrings({"c"});
    EXPECT_FALSE(DC_Editor::ClearConsoleLogs());
    EXPECT_EQ(DC_Modifier::Float1(), -1);
    EXPECT_THAT(DC_Modifier::Strings(), testing::ElementsAre("c"));
}

TEST_F(DeveloperSwitchesTest, TheEditorSwitchesApplyOnlyInTheEditor)
{
    struct Case
    {
        bool editor, field;
        bool skip, easyCheat;
    };
    // The two kinds of switch combine the editor flag and the field differently. Skipping needs
    // both, so only the last row skips. The easy cheat needs either one: the field alone gives it
    // in the second row, the editor alone in the third.
    const Case cases[] = {
        {false, false, false, false},
        {false, true, false, true},
        {true, false, false, true},
        {true, true, true, true},
    };
    for (const Case& c : cases)
    {
        Engine::Application::SetIsEditor(c.editor);
        // Writing through Inst() changes the component the getters read, so the four rows can
        // share one set of components.
        DC_Editor::Inst()->m_SkipMusic = c.field;
        DC_Editor::Inst()->m_SkipAmbience = c.field;
        DC_Launcher::Inst()->m_EasyCheat = c.field;
        EXPECT_EQ(DC_Editor::SkipMusic(), c.skip) << c.editor << c.field;
        EXPECT_EQ(DC_Editor::SkipAmbience(), c.skip) << c.editor << c.field;
        EXPECT_EQ(DC_Launcher::EasyCheat(), c.easyCheat) << c.editor << c.field;
    }
    // The flag belongs to the application and not to these components, so resetting the switches
    // would not turn it off.
    Engine::Application::SetIsEditor(false);
}

TEST_F(DeveloperSwitchesTest, TheKioskSwitchKeepsTheSavesOffTheDisk)
{
    // The saves sit on the same object as the switch, so they are really running when the player
    // pauses and quits.
    LoadCoreSystems(R"([{"type": "VUDaza.DC_Launcher", "fields": {"m_Airport": true}},
        {"type": "VUDaza.MainSave"}, {"type": "VUDaza.ProgressionSave"}])");

    EXPECT_TRUE(DC_Launcher::Airport());
    m_Player->Pause(true);
    m_Player->Quit();
    EXPECT_FALSE(Engine::FileSystem::Exists(m_DataDir.File("Saves")));
}

} // namespace
