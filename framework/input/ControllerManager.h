#pragma once
// ControllerManager: per-player input bindings for up to 16 local players, a manager singleton of the creator table.
// For every player it keeps the kind of controller the player uses and, for each kind, one binding per button: a key
// code for Keyboard, GamePad and ArcadeStick (letters by their lower-case character, joystick buttons from 350 on),
// an EContinuousGesture number for TouchScreen, or a list [axis name, axis sign] for a button bound to an axis.
//
// The bindings live in the save file "Controllers" (Json, "/Saves/Controllers.json" under the persistent data
// folder): 465 keys, "FileRevision" first, then for each player p from 0 to 15 its 28 button keys
// "<p>-<kind>-<button>-Key" (kinds Keyboard to TouchScreen, buttons Left to Start) and its kind "<p>-Controller".
// Initialize declares them with the default table and loads the file, writing it when it is missing or out of date;
// a file that cannot be loaded is kept aside and rebuilt from the defaults (see SaveFile).
//
// Main thread only.

#include "engine/base/ArrayList.h"
#include "engine/base/Value.h"
#include "framework/core/QBManager.h"
#include "framework/data/saves/SaveFile.h"
#include "framework/input/EButton.h"
#include "framework/input/EController.h"

#include <string>
#include <vector>

namespace QBTools
{

class ControllerManager : public QBManager<ControllerManager>
{
public:
    static constexpr int c_MaxPlayerCount = 16;
    // Bindings of one player: every button of every kind.
    static constexpr int c_KeysPerPlayer = static_cast<int>(EController::Count) * static_cast<int>(EButton::Count);
    static constexpr int c_DefaultKeyCount = c_MaxPlayerCount * c_KeysPerPlayer;

    static constexpr const char* c_SaveName = "Controllers";
    // 3: the current key set.
    static constexpr int c_FileRevision = 3;
    // Key revisions: the button keys 0, the "-Controller" keys 1.
    static constexpr int c_ButtonKeyRevision = 0;
    static constexpr int c_ControllerKeyRevision = 1;

    // Builds the save file object (declared and loaded by Initialize) and an empty default table.
    ControllerManager();

    // The creator registered in the singleton table (see SingletonConstructor::StandardCreateInstance).
    static Engine::Ptr<QBObject> CreateInstance();

    // The manager's scene object "ControllerManager" under "CoreSystems", then the default table, then the save
    // file: every key declared with its default and revision, the file loaded, or written when missing. Shutdown
    // and Clear are the base manager's (the scene object goes; nothing is cleared).
    void Initialize() override;

    // ---- the default table (m_DefaultKeys) ----
    // The table position of a binding: button + 28 x player + 7 x kind.
    static int GetIndex(int player, EController controller, EButton button);
    // The default of a binding. Throws Engine::IndexOutOfRangeException outside the table.
    const Engine::Value& GetDefaultInputData(int player, EController controller, EButton button) const;
    // Replaces a default (an enumeration value is stored as its integer); the save file's defaults are those of
    // Initialize. Throws Engine::IndexOutOfRangeException outside the table.
    void SetDefaultInputData(int player, EController controller, EButton button, const Engine::Value& value);
    // The whole table, indexed by GetIndex.
    const std::vector<Engine::Value>& DefaultKeys() const { return m_DefaultKeys; }

    // ---- save-file keys ----
    // "<player>-<kind>-<button>-Key", for example "0-Keyboard-Left-Key".
    static std::string GetSaveKey(int player, EController controller, EButton button);
    // "<player>-Controller", for example "3-Controller".
    static std::string GetControllerSaveKey(int player);
    // The default kind of every player: TouchScreen on Android and iPhone, Keyboard elsewhere.
    static EController DefaultController();

    // ---- stored bindings ----
    // The kind of controller saved for the player. A stored value that is not an integer logs an "Error" line and
    // gives Keyboard; an unknown player too (the save file logs the key).
    EController GetController(int player) const;
    // The stored value of a binding (an integer or an axis list); None for an unknown key (the save file logs it).
    Engine::Value GetInputData(int player, EController controller, EButton button) const;
    // The stored integer of a binding; 0 with an "Error" line when it holds something else.
    int GetInputAsKeyCode(int player, EController controller, EButton button) const;
    int GetInputAsGesture(int player, EController controller, EButton button) const;
    // The stored axis list [axis name, axis sign]; a null list with an "Error" line when it holds something else.
    Engine::ArrayList GetInputAsAxis(int player, EController controller, EButton button) const;

    // The "Controllers" save file.
    const Engine::Ptr<SaveFile>& GetSaveFile() const { return m_SaveFile; }

protected:
    // Every slot 0, then the defaults: keyboard keys for players 0 and 1, joystick buttons of joystick p + 1 for the
    // game pad and the arcade stick of player p, the same gestures for every player's touch screen.
    void InitDefaultControls();
    // Declares the 464 keys in file order and initialises the save file.
    void InitSaveFile();

    std::vector<Engine::Value> m_DefaultKeys;
    Engine::Ptr<SaveFile> m_SaveFile;

private:
    size_t CheckedIndex(int player, EController controller, EButton button) const;
    // The stored integer under `key`, or 0 with an "Error" line naming `operation`.
    int StoredInt(const std::string& key, const char* operation) const;
};

} // namespace QBTools
