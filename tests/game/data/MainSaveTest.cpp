/*
 * Checks the settings save: its defaults, when changes reach the disk, how stored keys are
 * accepted, and what a reset does. CreateCoreSystems loads or creates the file, so a prepared file
 * and the device language must be in place before it. After that, MainSave's static functions work
 * on values in memory, and the tests compare those with the JSON on disk.
 */
#include "game/data/MainSave.h"

#include "tests/game/data/GameDataFixture.h"

#include <gmock/gmock.h>

namespace GameDataTests
{

using Engine::SystemLanguage;
using VUDaza::MainSave;
using VUDaza::Const::EBattery;

class MainSaveTest : public GameDataFixture
{
protected:
    // Set before the core systems exist, because a first start takes its language from the device.
    // French is stored as 14, English as 10.
    MainSaveTest() { Engine::Application::SetSystemLanguage(SystemLanguage::French); }
};

// Each key carries its own "Rev" beside its value. It is compared on loading, so the revisions
// written here matter as much as the defaults.
TEST_F(MainSaveTest, AFirstStartWritesTheDefaults)
{
    CreateCoreSystems();

    const nlohmann::json save = SaveJson("MainSave");
    EXPECT_EQ(save["FileRevision"]["Value"], 2);
    EXPECT_EQ(save["Announcements"]["Value"], 0);
    EXPECT_EQ(save["LN"]["Value"], 14) << "the device language";
    EXPECT_EQ(save["LN"]["Rev"], 4);
    EXPECT_EQ(save["RT"]["Value"], 0);
    EXPECT_EQ(save["BTR"]["Value"], 2);
    EXPECT_EQ(save["BTR"]["Rev"], 2);
    EXPECT_EQ(save["VLM"]["Rev"], 1);
    EXPECT_EQ(save["VLM"]["Value"],
              (nlohmann::json{{"Sfx", 1.0}, {"Music", 1.0}, {"Ambient", 1.0}, {"Menu", 1.0}, {"Voice", 1.0}}));

    EXPECT_EQ(MainSave::Language(), SystemLanguage::French);
    EXPECT_EQ(MainSave::Battery(), EBattery::LowPerf);
    EXPECT_EQ(MainSave::Rate(), 0);
    const Engine::Hashtable volumes = MainSave::MasterVolumes();
    ASSERT_TRUE(volumes);
    EXPECT_EQ(volumes.Get("Voice"), Engine::Value(1.0f));
}

TEST_F(MainSaveTest, ChangesReachTheFileOnPauseAndQuitOnly)
{
    CreateCoreSystems();
    std::vector<SystemLanguage> heard;
    MainSave::OnLanguageChanged().Add(
        Engine::Delegate<void(SystemLanguage)>(this, [&](SystemLanguage language) { heard.push_back(language); }));

    MainSave::SetLanguage(SystemLanguage::English);
    MainSave::SetBattery(EBattery::Adaptative);
    // The returned table is the live one: an entry set in place is saved at the next pause without
    // a setter call.
    MainSave::MasterVolumes().Set("Music", 0.25f);
    EXPECT_THAT(heard, testing::ElementsAre(SystemLanguage::English));
    EXPECT_EQ(SavedValue("MainSave", "LN"), 14) << "in memory until a pause";

    m_Player->Pause(false);
    EXPECT_EQ(SavedValue("MainSave", "LN"), 10) << "whatever the pause flag";
    EXPECT_EQ(SavedValue("MainSave", "BTR"), 0);
    EXPECT_EQ(SavedValue("MainSave", "VLM")["Music"], 0.25);

    // Changed after the pause, so only the quit can have written it.
    MainSave::SetRate(-1);
    m_Player->Quit();
    EXPECT_EQ(SavedValue("MainSave", "RT"), -1);
}

TEST_F(MainSaveTest, AKeyOfAnotherRevisionTakesItsDefault)
{
    // BTR is stored with revision 1 where the game writes 2, so its value 0 is dropped for the
    // default 2. The other keys carry the current revision and keep their values.
    m_DataDir.Write("Saves/MainSave.json", R"({
        "FileRevision": {"Rev": 0, "Value": 2}, "Announcements": {"Rev": 0, "Value": 0},
        "LN": {"Rev": 4, "Value": 10}, "RT": {"Rev": 0, "Value": 5}, "BTR": {"Rev": 1, "Value": 0},
        "VLM": {"Rev": 1, "Value": {"Sfx": 0.5}}})");
    CreateCoreSystems();

    EXPECT_EQ(MainSave::Battery(), EBattery::LowPerf);
    EXPECT_EQ(MainSave::Language(), SystemLanguage::English) << "same revision: kept";
    EXPECT_EQ(MainSave::Rate(), 5);
    EXPECT_EQ(SavedValue("MainSave", "BTR"), 2) << "rewritten at once";
}

TEST_F(MainSaveTest, SmartLanguageSkipsUnknownAndResetRestoresTheDefaults)
{
    CreateCoreSystems();
    MainSave::SetLanguage(SystemLanguage::Unknown);
    // No root is registered: its forced language reads English.
    EXPECT_EQ(MainSave::SmartLanguage(), SystemLanguage::English);
    MainSave::SetLanguage(SystemLanguage::German);
    EXPECT_EQ(MainSave::SmartLanguage(), SystemLanguage::German);

    MainSave::SetRate(7);
    // Edits the live table on purpose: if it were shared with the defaults, the reset below would
    // bring back 0.5 instead of 1.0.
    MainSave::MasterVolumes().Set("Music", 0.5f);
    MainSave::ResetSave();
    EXPECT_EQ(SavedValue("MainSave", "LN"), 14) << "written at once";
    EXPECT_EQ(SavedValue("MainSave", "VLM")["Music"], 1.0) << "volumes changed in place are reset too";
    EXPECT_EQ(MainSave::Rate(), 0);
    EXPECT_EQ(MainSave::MasterVolumes().Get("Music"), Engine::Value(1.0f));
}

} // namespace GameDataTests
