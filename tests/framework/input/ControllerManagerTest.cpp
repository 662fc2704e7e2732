/*
 * Starts the controller manager against a test data folder and checks what it writes to its JSON
 * save file and what it reads back. A typical test prepares the file and the platform, starts a
 * manager, and then compares the file on disk with the answers of the manager's getters. Both have
 * to be ready before the start, because the manager uses them while it initialises. Several starts
 * within one test share the file, so what one start writes is what the next one loads. The last
 * test turns to the table of default bindings and its index arithmetic.
 */
#include "framework/input/ControllerManager.h"

#include "framework/core/Singleton.h"
#include "framework/input/EContinuousGesture.h"
#include "tests/framework/input/ControllersFixture.h"

#include <gmock/gmock.h>

using namespace QBTools;
using Engine::RuntimePlatform;

namespace ControllerTests
{

class ControllerManagerTest : public ControllersFixture
{
protected:
    // A manager initialised outside the singleton tables, as a second start of the game would make it.
    static Engine::Ptr<ControllerManager> StartManager()
    {
        const auto manager = Engine::New<ControllerManager>();
        // Initialize loads the save file, or writes a new one from the defaults, so the file and
        // the platform must be in place before this call. A test that only needs a default file
        // can drop the returned pointer.
        manager->Initialize();
        return manager;
    }
};

TEST_F(ControllerManagerTest, AFirstRunOnTheDesktopWritesEveryDefaultInFileOrder)
{
    // This test goes through the singleton tables because it also checks the scene object: it is
    // named after the class, sits under CoreSystems and is found by Finder through that name.
    const Engine::Ptr<ControllerManager> manager = Singleton<ControllerManager>::Instance();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->SceneObject());
    EXPECT_EQ(manager->SceneObject()->Name(), "ControllerManager");
    EXPECT_EQ(manager->SceneObject()->Parent()->Name(), "CoreSystems");
    EXPECT_EQ(Finder::FindRoot("ControllerManager"), manager->SceneObject()->NodePtr());

    const nlohmann::ordered_json save = SaveJson();
    ASSERT_TRUE(save.is_object()) << SaveText();
    // One file revision entry plus 16 players of 29 entries each, 28 buttons and one kind: 1 + 16
    // * 29 = 465. The check is fatal because the fixed positions read below, up to keys[464],
    // would run past the end of a shorter list.
    ASSERT_EQ(save.size(), 465u);
    std::vector<std::string> keys;
    for (const auto& [key, entry] : save.items())
        keys.push_back(key);
    EXPECT_EQ(keys[0], "FileRevision");
    EXPECT_EQ(save["FileRevision"]["Value"], 3);
    // Each player: its 28 button keys, kind by kind, then its kind.
    EXPECT_EQ(keys[1], "0-Keyboard-Left-Key");
    // A button's position is 1 + player * 29 + kind * 7 + button. The seven keyboard buttons take
    // 1 to 7, so the game pad, kind 1, begins at 8.
    EXPECT_EQ(keys[8], "0-GamePad-Left-Key");
    EXPECT_EQ(keys[28], "0-TouchScreen-Start-Key");
    EXPECT_EQ(keys[29], "0-Controller");
    EXPECT_EQ(keys[30], "1-Keyboard-Left-Key");
    EXPECT_EQ(keys[464], "15-Controller");

    // The rows for keyboard players 2 and 15 hold 0, where players 0 and 1 have real codes. Pad
    // codes move up by 20 per player: Up is 363 for player 0 and 383 for player 1, and Down is 353
    // + 7 * 20 = 493 for player 7. Touch values run from 2 for Left to 8 for Start and do not
    // depend on the player.
    const struct
    {
        const char* key;
        int value;
        // The revision of the single entry, 0 for the bindings and 1 for the controller kinds
        // listed here. It is separate from FileRevision, which decides whether the file as a whole
        // is accepted.
        int revision;
    } expected[] = {
        {"0-Keyboard-Left-Key", 106, 0},
        {"0-Keyboard-Right-Key", 108, 0},
        {"0-Keyboard-Up-Key", 105, 0},
        {"0-Keyboard-Down-Key", 107, 0},
        {"0-Keyboard-A-Key", 97, 0},
        {"0-Keyboard-B-Key", 113, 0},
        {"0-Keyboard-Start-Key", 32, 0},
        {"1-Keyboard-Left-Key", 276, 0},
        {"1-Keyboard-Right-Key", 275, 0},
        {"1-Keyboard-Up-Key", 273, 0},
        {"1-Keyboard-Down-Key", 274, 0},
        {"1-Keyboard-A-Key", 305, 0},
        {"1-Keyboard-B-Key", 303, 0},
        {"1-Keyboard-Start-Key", 13, 0},
        {"2-Keyboard-Left-Key", 0, 0},
        {"15-Keyboard-Start-Key", 0, 0},
        {"0-GamePad-Left-Key", 354, 0},
        {"0-GamePad-Right-Key", 355, 0},
        {"0-GamePad-Up-Key", 363, 0},
        {"0-GamePad-Down-Key", 353, 0},
        {"0-GamePad-A-Key", 350, 0},
        {"0-GamePad-B-Key", 351, 0},
        {"0-GamePad-Start-Key", 357, 0},
        {"1-GamePad-Up-Key", 383, 0},
        {"7-ArcadeStick-Down-Key", 493, 0},
        {"15-GamePad-Start-Key", 657, 0},
        {"15-ArcadeStick-A-Key", 650, 0},
        {"0-TouchScreen-Left-Key", 2, 0},
        {"4-TouchScreen-Right-Key", 3, 0},
        {"9-TouchScreen-Up-Key", 4, 0},
        {"9-TouchScreen-Down-Key", 5, 0},
        {"15-TouchScreen-A-Key", 6, 0},
        {"15-TouchScreen-B-Key", 7, 0},
        {"15-TouchScreen-Start-Key", 8, 0},
        {"0-Controller", 0, 1},
        {"3-Controller", 0, 1},
        {"15-Controller", 0, 1},
    };
    for (const auto& e : expected)
    {
        // The save is const, so operator[] cannot create a missing entry and needs the key to
        // exist. A new row must use a key that the file really has.
        EXPECT_EQ(save[e.key]["Value"], e.value) << e.key;
        EXPECT_EQ(save[e.key]["Rev"], e.revision) << e.key;
    }

    EXPECT_EQ(manager->GetController(3), EController::Keyboard);
    EXPECT_EQ(manager->GetInputAsKeyCode(1, EController::GamePad, EButton::Up), 383);
    EXPECT_EQ(manager->GetInputAsGesture(2, EController::TouchScreen, EButton::Start),
              static_cast<int>(EContinuousGesture::LongTap));
    EXPECT_EQ(manager->GetInputData(0, EController::Keyboard, EButton::Left), Engine::Value(106));
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(ControllerManagerTest, PhonesDefaultEveryPlayerToTheTouchScreen)
{
    const struct
    {
        RuntimePlatform platform;
        // The kind as the file stores it: 0 is the keyboard and 3 the touch screen.
        int controller;
    } cases[] = {{RuntimePlatform::Android, 3},
                 {RuntimePlatform::IPhonePlayer, 3},
                 {RuntimePlatform::WindowsPlayer, 0},
                 {RuntimePlatform::OSXPlayer, 0}};
    for (const auto& c : cases)
    {
        // Each platform needs a first run of its own. With the previous case's file still there
        // the manager would load it, and WindowsPlayer would read back the phones' 3 instead of 0.
        Engine::FileSystem::RemoveFile(SavePath());
        Engine::Application::SetPlatform(c.platform);
        const Engine::Ptr<ControllerManager> manager = StartManager();
        const nlohmann::ordered_json save = SaveJson();
        ASSERT_EQ(save.size(), 465u) << Engine::EnumName(c.platform);
        for (int player = 0; player < ControllerManager::c_MaxPlayerCount; ++player)
        {
            EXPECT_EQ(save[ControllerManager::GetControllerSaveKey(player)]["Value"], c.controller)
                << Engine::EnumName(c.platform) << " player " << player;
            EXPECT_EQ(manager->GetController(player), static_cast<EController>(c.controller));
        }
    }
}

TEST_F(ControllerManagerTest, ASavedFileIsLoadedAsItIs)
{
    StartManager();
    nlohmann::ordered_json save = SaveJson();
    // 1 is the game pad. The three edits cover a kind, a key code and an axis binding, which is
    // stored as a list of axis name and sign.
    save["0-Controller"]["Value"] = 1;
    save["0-Keyboard-A-Key"]["Value"] = 120;
    save["2-GamePad-B-Key"]["Value"] = nlohmann::ordered_json::array({"L_XAxis_3", -1});
    const std::string edited = save.dump();
    // The text is kept so that the end of the test can compare the file byte by byte; a rewrite
    // that changed nothing but the layout would show too.
    m_DataDir.Write("Saves/Controllers.json", edited);

    // Another start on a phone: the player's choices stay, whatever the platform's default.
    Engine::Application::SetPlatform(RuntimePlatform::Android);
    const Engine::Ptr<ControllerManager> manager = StartManager();
    EXPECT_EQ(manager->GetController(0), EController::GamePad);
    // Player 1 was not edited and still stays on the keyboard: the first start stored the desktop
    // default, and a stored value wins over Android's touch screen.
    EXPECT_EQ(manager->GetController(1), EController::Keyboard);
    EXPECT_EQ(manager->GetInputAsKeyCode(0, EController::Keyboard, EButton::A), 120);
    const Engine::ArrayList axis = manager->GetInputAsAxis(2, EController::GamePad, EButton::B);
    // A failed read gives a null list, so this has to hold before the list is counted and indexed.
    ASSERT_FALSE(axis.IsNull());
    ASSERT_EQ(axis.Count(), 2);
    EXPECT_EQ(axis[0], Engine::Value("L_XAxis_3"));
    EXPECT_EQ(axis[1], Engine::Value(-1));
    EXPECT_EQ(SaveText(), edited) << "an up-to-date file is not rewritten";
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(ControllerManagerTest, AnUnreadableOrOutdatedFileIsRebuiltFromTheDefaults)
{
    StartManager();
    nlohmann::ordered_json older = SaveJson();
    // One below the current revision 3. The changed kind on the next line tells a rebuilt file,
    // which gives the keyboard, from one whose values were carried over.
    older["FileRevision"]["Value"] = 2;
    older["0-Controller"]["Value"] = 2;

    const struct
    {
        const char* what;
        std::string text;
        // True for text that does not parse to an object, such as a string cut off in the middle
        // or a list. A well-formed file of another revision is replaced without a copy.
        bool keptAside;
    } cases[] = {{"not JSON", "{\"0-Controller\": {\"Rev\": 1, \"Val", true},
                 {"a list", "[1, 2]", true},
                 {"another file revision", older.dump(), false}};
    for (const auto& c : cases)
    {
        // A copy left by the previous case would be taken for this one's. The third case depends
        // on this, since it expects no copy, which reads as an empty text.
        Engine::FileSystem::RemoveFile(SavePath() + ".corrupt");
        m_DataDir.Write("Saves/Controllers.json", c.text);
        const Engine::Ptr<ControllerManager> manager = StartManager();
        EXPECT_EQ(SaveJson().size(), 465u) << c.what;
        EXPECT_EQ(manager->GetController(0), EController::Keyboard) << c.what;
        EXPECT_EQ(Engine::FileSystem::ReadFile(SavePath() + ".corrupt").value_or(""), c.keptAside ? c.text : "")
            << c.what << ": the player's file is kept aside, never lost unseen";
    }
}

TEST_F(ControllerManagerTest, StoredValuesOfTheWrongKindGiveNeutralAnswers)
{
    StartManager();
    nlohmann::ordered_json save = SaveJson();
    // Both edits are valid JSON of the wrong type, so the file loads and the mismatch shows only
    // when a getter reads the key.
    save["0-Controller"]["Value"] = "TouchScreen";
    save["1-Keyboard-Up-Key"]["Value"] = nlohmann::ordered_json::array({"R_YAxis_2", 1});
    m_DataDir.Write("Saves/Controllers.json", save.dump());
    const Engine::Ptr<ControllerManager> manager = StartManager();
    m_Log.Clear();

    EXPECT_EQ(manager->GetController(0), EController::Keyboard);
    EXPECT_EQ(manager->GetInputAsKeyCode(1, EController::Keyboard, EButton::Up), 0);
    EXPECT_TRUE(manager->GetInputAsAxis(0, EController::Keyboard, EButton::Left).IsNull());
    // ElementsAre checks number and order as well: one error for each failed read, naming the
    // getter and the key.
    EXPECT_THAT(m_Log.Errors(),
                testing::ElementsAre(testing::HasSubstr("GetController() failed - '0-Controller'"),
                                     testing::HasSubstr("GetInputAsKeyCode() failed - '1-Keyboard-Up-Key'"),
                                     testing::HasSubstr("GetInputAsAxis() failed - '0-Keyboard-Left-Key'")));

    // A player beyond the sixteenth has no keys: the save file names the key, the answer is neutral.
    m_Log.Clear();
    EXPECT_EQ(manager->GetController(16), EController::Keyboard);
    EXPECT_TRUE(manager->GetInputData(16, EController::Keyboard, EButton::A).IsNone());
    // Players run from 0 to 15, so 16 is the first without keys. These lines are in the log but
    // not among its errors, which stay empty.
    EXPECT_TRUE(m_Log.Contains("SaveFile.SaveTable does not contain key: 16-Controller"));
    EXPECT_TRUE(m_Log.Contains("SaveFile.SaveTable does not contain key: 16-Keyboard-A-Key"));
    EXPECT_TRUE(m_Log.Errors().empty()) << "no second line over the save file's";
}

TEST_F(ControllerManagerTest, TheDefaultTableIsIndexedByButtonKindAndPlayer)
{
    // The index is player * 28 + kind * 7 + button, with Up as button 2. Player 1, game pad, Up
    // gives 28 + 7 + 2 = 37, and the last entry is 15 * 28 + 21 + 6 = 447.
    const struct
    {
        int player;
        EController controller;
        EButton button;
        int index;
    } cases[] = {{0, EController::Keyboard, EButton::Left, 0},
                 {0, EController::GamePad, EButton::Left, 7},
                 {0, EController::TouchScreen, EButton::Start, 27},
                 {1, EController::GamePad, EButton::Up, 37},
                 {15, EController::TouchScreen, EButton::Start, 447}};
    for (const auto& c : cases)
        EXPECT_EQ(ControllerManager::GetIndex(c.player, c.controller, c.button), c.index);

    const Engine::Ptr<ControllerManager> manager = StartManager();
    EXPECT_EQ(manager->DefaultKeys().size(), 448u);
    EXPECT_EQ(manager->GetDefaultInputData(1, EController::GamePad, EButton::Up), Engine::Value(383));
    EXPECT_EQ(manager->GetDefaultInputData(3, EController::TouchScreen, EButton::A), Engine::Value(6))
        << "a gesture is stored as its number";
    manager->SetDefaultInputData(3, EController::TouchScreen, EButton::A, Engine::Value(EContinuousGesture::LongTap));
    EXPECT_EQ(manager->GetDefaultInputData(3, EController::TouchScreen, EButton::A), Engine::Value(8));

    // 16 * 28 = 448, one past the last entry.
    EXPECT_THROW(manager->GetDefaultInputData(16, EController::Keyboard, EButton::Left),
                 Engine::IndexOutOfRangeException);
    // -28 + 21 + 6 = -1, just below the first entry.
    EXPECT_THROW(manager->SetDefaultInputData(-1, EController::TouchScreen, EButton::Start, Engine::Value(0)),
                 Engine::IndexOutOfRangeException);
    // In 32 bits 0x7fffffff * 28 wraps to -28, and with Count standing for 4 kinds and 7 buttons
    // the sum would be -28 + 28 + 7 = 7, inside the table. The call has to throw all the same.
    EXPECT_THROW(manager->GetDefaultInputData(0x7fffffff, EController::Count, EButton::Count),
                 Engine::IndexOutOfRangeException);
}

} // namespace ControllerTests
