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
// a file that cannot be loaded is kept aside and rebuilt from the defaults (see SaveFile). Every setter writes the file
// at once. A hand-edited value of the wrong type (or a kind outside EController) reads as the key's default with an
// "Error" line naming the key; nothing is rewritten until a setter writes.
//
// The manager also keeps the registered controllers; its frame step runs the enabled ones in registration order.
//
// Main thread only.

#include "engine/base/ArrayList.h"
#include "engine/base/Value.h"
#include "framework/core/QBManager.h"
#include "framework/data/saves/SaveFile.h"
#include "framework/input/EAxis.h"
#include "framework/input/EButton.h"
#include "framework/input/EContinuousGesture.h"
#include "framework/input/EController.h"

#include <string>
#include <vector>

namespace QBTools
{

class Controller;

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
    // The child components' frame pass, then the frame step of every enabled controller in registration order.
    void FrameUpdate() override;

    // ---- controllers ----
    // Initialises the controller first when asked, then appends it.
    void RegisterController(const Engine::Ptr<Controller>& controller, bool initialize);
    // Shuts the controller down, then removes it (by identity; an unknown one is only shut down).
    void UnRegisterController(const Engine::Ptr<Controller>& controller);
    const std::vector<Engine::Ptr<Controller>>& Controllers() const { return m_Controllers; }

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
    // "<player>-<kind>-<button>-Axis" (a key the file does not hold).
    static std::string GetSaveAxis(int player, EController controller, EButton button);
    // The platform input axis of a game pad: the axis name, "_" and the controller's number from 1, for example
    // GetAxisName(EAxis::L_XAxis, 0) is "L_XAxis_1".
    static std::string GetAxisName(EAxis axis, int controllerIndex);
    // The default kind of every player: TouchScreen on Android and iPhone, Keyboard elsewhere.
    static EController DefaultController();

    // ---- stored bindings ----
    // The kind of controller saved for the player. A stored value that is not a kind (another type, a number outside
    // EController) logs an "Error" line naming the key and gives the default kind; an unknown player gives Keyboard
    // (the save file logs the key).
    EController GetController(int player) const;
    // Stores the player's kind and writes the file.
    void SetController(int player, EController controller);
    // The stored value of a binding (an integer or an axis list); None for an unknown key (the save file logs it).
    Engine::Value GetInputData(int player, EController controller, EButton button) const;
    // Stores a binding (an enumeration value as its integer) and writes the file. An unknown key changes nothing.
    void SetInputData(int player, EController controller, EButton button, const Engine::Value& value);
    // The stored integer of a binding. A binding stored as an axis list gives 0, a value of another type the key's
    // default, each with an "Error" line naming the key.
    int GetInputAsKeyCode(int player, EController controller, EButton button) const;
    int GetInputAsGesture(int player, EController controller, EButton button) const;
    // The stored axis list [axis name, axis sign]; a null list with an "Error" line naming the key when it holds
    // something else.
    Engine::ArrayList GetInputAsAxis(int player, EController controller, EButton button) const;
    // Store a key code, a gesture number, or an axis as the list [axis name, axis sign], and write the file.
    void SetInputAsKeyCode(int player, EController controller, EButton button, int keyCode);
    void SetInputAsGesture(int player, EController controller, EButton button, int gesture);
    void SetInputAsGesture(int player, EController controller, EButton button, EContinuousGesture gesture);
    void SetInputAsAxis(int player, EController controller, EButton button, std::string_view axisName, int axisSign);
    // Writes the file (when anything changed).
    void SaveInputs();

    // The "Controllers" save file.
    const Engine::Ptr<SaveFile>& GetSaveFile() const { return m_SaveFile; }

protected:
    // Every slot 0, then the defaults: keyboard keys for players 0 and 1, joystick buttons of joystick p + 1 for the
    // game pad and the arcade stick of player p, the same gestures for every player's touch screen.
    void InitDefaultControls();
    // Declares the 464 keys in file order and initialises the save file.
    void InitSaveFile();

    std::vector<Engine::Ptr<Controller>> m_Controllers;
    std::vector<Engine::Value> m_DefaultKeys;
    Engine::Ptr<SaveFile> m_SaveFile;

private:
    size_t CheckedIndex(int player, EController controller, EButton button) const;
    // The stored integer under `key`: for an axis list 0, for another type the key's default, each with an "Error"
    // line naming `operation` and the key; 0 for an unknown key.
    int StoredInt(const std::string& key, const char* operation) const;
    // The key's declared default as an integer (0 when it has none).
    int DefaultInt(const std::string& key) const;
};

} // namespace QBTools
