/*
 * Builds a table of default bindings, declares each one as a key of a save file, and from then on
 * reads and writes the players' bindings through that file. Initialize must run in that order,
 * because the file takes its defaults from the table. The typed getters go through the save file
 * and check what comes back, since the stored value may have another type; the typed setters all
 * end in SetInputData, which stores and writes at once. Separately, the manager holds a list of
 * controllers and steps the enabled ones each frame.
 */
#include "framework/input/ControllerManager.h"

#include "engine/base/Exception.h"
#include "engine/input/KeyCode.h"
#include "engine/runtime/Application.h"
#include "framework/input/Controller.h"

#include "framework/util/EngineExtensions.h"

#include <algorithm>
#include <array>

namespace QBTools
{

namespace
{

using Engine::KeyCode;

// The position in this list, not the enumeration's number, selects the entry in the key, joystick
// and gesture tables below, so all of them must be reordered together. The list also sets the
// order in which InitSaveFile declares the button keys.
constexpr std::array<EButton, 7> c_Buttons = {EButton::Left, EButton::Right, EButton::Up,   EButton::Down,
                                              EButton::A,    EButton::B,     EButton::Start};
constexpr std::array<EController, 4> c_Controllers = {EController::Keyboard, EController::GamePad,
                                                      EController::ArcadeStick, EController::TouchScreen};

// Per button, in c_Buttons order.
constexpr std::array<KeyCode, 7> c_FirstPlayerKeys = {KeyCode::J, KeyCode::L, KeyCode::I,    KeyCode::K,
                                                      KeyCode::A, KeyCode::Q, KeyCode::Space};
constexpr std::array<KeyCode, 7> c_SecondPlayerKeys = {KeyCode::LeftArrow, KeyCode::RightArrow,   KeyCode::UpArrow,
                                                       KeyCode::DownArrow, KeyCode::RightControl, KeyCode::RightShift,
                                                       KeyCode::Return};
// Joystick button numbers; joystick j's button b is key code 350 + 20 x (j - 1) + b. Players 8 to 15 land beyond
// the last joystick code and match no key.
constexpr std::array<int, 7> c_JoystickButtons = {4, 5, 13, 3, 0, 1, 7};
constexpr int c_FirstJoystickCode = static_cast<int>(KeyCode::Joystick1Button0);
constexpr int c_JoystickCodeStride = 20;
constexpr std::array<EContinuousGesture, 7> c_TouchGestures = {
    EContinuousGesture::LeftMove, EContinuousGesture::RightMove, EContinuousGesture::UpMove,
    EContinuousGesture::DownMove, EContinuousGesture::ShortTap,  EContinuousGesture::MediumTap,
    EContinuousGesture::LongTap};

Engine::Value IntValue(int value)
{
    // Codes, gestures and kinds are all stored as plain integers, because StoredInt and DefaultInt
    // accept nothing else as a number.
    return Engine::Value(static_cast<int32_t>(value));
}

} // namespace

// The table has its full 16 x 28 = 448 slots from the start, but they hold no bindings until
// InitDefaultControls fills them.
ControllerManager::ControllerManager()
    : m_DefaultKeys(c_DefaultKeyCount),
      m_SaveFile(Engine::New<QBTools::SaveFile>(c_SaveName, QBTools::SaveFile::EOutputMode::Json, c_FileRevision))
{
}

Engine::Ptr<QBObject> ControllerManager::CreateInstance()
{
    return SingletonConstructor::StandardCreateInstance<ControllerManager>("ControllerManager",
                                                                           &ControllerManager::CreateInstance);
}

void ControllerManager::Initialize()
{
    QBManager<ControllerManager>::Initialize();
    // Must come before InitSaveFile, which copies the defaults out of the table into the file's
    // declarations; the other way round it would declare unfilled slots.
    InitDefaultControls();
    InitSaveFile();
}

void ControllerManager::FrameUpdate()
{
    QBManager<ControllerManager>::FrameUpdate();
    // By index: a controller may register or unregister controllers from its frame step.
    for (size_t i = 0; i < m_Controllers.size(); ++i)
    {
        // A copy of the pointer, not a reference into the vector: a controller registered during
        // the step may reallocate the storage. One appended this way still gets its step in the
        // same pass, since the size is read again on each turn.
        const Engine::Ptr<Controller> controller = m_Controllers[i];
        if (controller->Enabled()) controller->FrameUpdate();
    }
}

// ---- controllers ----

void ControllerManager::RegisterController(const Engine::Ptr<Controller>& controller, bool initialize)
{
    if (!EngineExtensions::IsValid(controller, "ControllerManager.RegisterController.controller")) return;
    // Runs before the append, so a controller whose Initialize throws never enters the list.
    // Duplicates are not filtered: a controller registered twice has two entries, and
    // UnRegisterController removes one of them.
    if (initialize) controller->Initialize();
    m_Controllers.push_back(controller);
}

void ControllerManager::UnRegisterController(const Engine::Ptr<Controller>& controller)
{
    if (!EngineExtensions::IsValid(controller, "ControllerManager.UnRegisterController.controller")) return;
    controller->Shutdown();
    // Searched only after Shutdown has returned, so the iterator cannot go stale if Shutdown
    // itself changes the list.
    const auto it = std::find(m_Controllers.begin(), m_Controllers.end(), controller);
    if (it != m_Controllers.end()) m_Controllers.erase(it);
}

// ---- the default table ----

int ControllerManager::GetIndex(int player, EController controller, EButton button)
{
    // Unsigned: arguments far outside the table wrap instead of overflowing.
    const uint32_t index = static_cast<uint32_t>(button) + uint32_t{c_KeysPerPlayer} * static_cast<uint32_t>(player) +
                           uint32_t{static_cast<int>(EButton::Count)} * static_cast<uint32_t>(controller);
    // No range check here, unlike CheckedIndex. Button 4 of kind 1 for player 2 gives 4 + 28 x 2 +
    // 7 x 1 = 67; button 0 of kind 0 for player -1 gives -28, so test the result before indexing
    // with it.
    return static_cast<int>(index);
}

size_t ControllerManager::CheckedIndex(int player, EController controller, EButton button) const
{
    // Computed wide: out-of-range arguments must not wrap into the table.
    const int64_t index = static_cast<int64_t>(button) + int64_t{c_KeysPerPlayer} * player +
                          int64_t{static_cast<int>(EButton::Count)} * static_cast<int64_t>(controller);
    // The test is on the final position. Valid positions are 0 to 447, so player 16 with button 0
    // of kind 0 gives 448 and throws.
    if (index < 0 || index >= static_cast<int64_t>(m_DefaultKeys.size()))
        throw Engine::IndexOutOfRangeException("ControllerManager: no default binding at index " +
                                               std::to_string(index));
    return static_cast<size_t>(index);
}

const Engine::Value& ControllerManager::GetDefaultInputData(int player, EController controller, EButton button) const
{
    // The reference points into the table, so a later SetDefaultInputData on the same binding
    // shows through it.
    return m_DefaultKeys[CheckedIndex(player, controller, button)];
}

void ControllerManager::SetDefaultInputData(int player, EController controller, EButton button,
                                            const Engine::Value& value)
{
    // Checked first, so a bad position throws before anything is changed.
    const size_t index = CheckedIndex(player, controller, button);
    const Engine::EnumValue* member = value.AsEnum();
    m_DefaultKeys[index] = member ? IntValue(static_cast<int>(member->value)) : value;
}

void ControllerManager::InitDefaultControls()
{
    // Gives every slot an integer, including those the loop leaves alone, and drops any default
    // set earlier.
    m_DefaultKeys.assign(c_DefaultKeyCount, IntValue(0));
    for (size_t b = 0; b < c_Buttons.size(); ++b)
    {
        const EButton button = c_Buttons[b];
        // Only players 0 and 1 get keyboard keys; the keyboard slots of players 2 to 15 keep the 0
        // from above.
        SetDefaultInputData(0, EController::Keyboard, button, IntValue(static_cast<int>(c_FirstPlayerKeys[b])));
        SetDefaultInputData(1, EController::Keyboard, button, IntValue(static_cast<int>(c_SecondPlayerKeys[b])));
        for (int player = 0; player < c_MaxPlayerCount; ++player)
        {
            // Players count from 0 and joysticks from 1, so player 1 has joystick 2. Its Up button
            // is entry 2 of the table, button 13: 350 + 20 x 1 + 13 = 383.
            const int code = c_FirstJoystickCode + c_JoystickCodeStride * player + c_JoystickButtons[b];
            SetDefaultInputData(player, EController::GamePad, button, IntValue(code));
            SetDefaultInputData(player, EController::ArcadeStick, button, IntValue(code));
            // Passed as an enumeration value; SetDefaultInputData turns it into its integer.
            SetDefaultInputData(player, EController::TouchScreen, button, Engine::Value(c_TouchGestures[b]));
        }
    }
}

// ---- the save file ----

std::string ControllerManager::GetSaveKey(int player, EController controller, EButton button)
{
    // The member names are part of the file format. Renaming a member of EController or EButton
    // yields a different key, and a binding saved under the old name is no longer found.
    return std::to_string(player) + "-" + Engine::EnumName(controller) + "-" + Engine::EnumName(button) + "-Key";
}

std::string ControllerManager::GetControllerSaveKey(int player)
{
    return std::to_string(player) + "-Controller";
}

std::string ControllerManager::GetSaveAxis(int player, EController controller, EButton button)
{
    return std::to_string(player) + "-" + Engine::EnumName(controller) + "-" + Engine::EnumName(button) + "-Axis";
}

std::string ControllerManager::GetAxisName(EAxis axis, int controllerIndex)
{
    // Wide: an index at the top of the range must not overflow.
    return Engine::EnumName(axis) + "_" + std::to_string(int64_t{controllerIndex} + 1);
}

EController ControllerManager::DefaultController()
{
    // Asked at run time, so the declared default kind depends on the platform the program runs on.
    const Engine::RuntimePlatform platform = Engine::Application::Platform();
    const bool phone =
        platform == Engine::RuntimePlatform::Android || platform == Engine::RuntimePlatform::IPhonePlayer;
    return phone ? EController::TouchScreen : EController::Keyboard;
}

void ControllerManager::InitSaveFile()
{
    const Engine::Value defaultController = IntValue(static_cast<int>(DefaultController()));
    for (int player = 0; player < c_MaxPlayerCount; ++player)
    {
        // This nesting fixes the order of the keys: 4 x 7 = 28 button keys, then the player's
        // kind, before the next player starts. That makes 16 x 29 = 464 declarations.
        for (const EController controller : c_Controllers)
            for (const EButton button : c_Buttons)
                m_SaveFile->AddPatternEntry(GetSaveKey(player, controller, button),
                                            GetDefaultInputData(player, controller, button), c_ButtonKeyRevision);
        m_SaveFile->AddPatternEntry(GetControllerSaveKey(player), defaultController, c_ControllerKeyRevision);
    }
    // Comes last because loading works against the declared keys; each key needs its default and
    // revision in place by then.
    m_SaveFile->Initialize();
}

// ---- stored bindings ----

int ControllerManager::DefaultInt(const std::string& key) const
{
    // Reads the file's declared pattern, not m_DefaultKeys, so a SetDefaultInputData made after
    // Initialize does not change this fallback.
    const Engine::Value value = SaveFile::ReadValue(m_SaveFile->Pattern(), Engine::Value(key));
    return value.Is<int>() ? value.As<int>() : 0;
}

int ControllerManager::StoredInt(const std::string& key, const char* operation) const
{
    const Engine::Value value = m_SaveFile->GetValue(key);
    if (value.Is<int>()) return value.As<int>();
    // None: the save file has already logged the unknown key.
    if (value.IsNone()) return 0;
    const std::string failure = std::string("ControllerManager.") + operation + "() failed - '" + key + "' ";
    // A list is a legitimate binding written by SetInputAsAxis, so the caller gets 0 here and not
    // the default code, which would pass for a real binding.
    if (value.Is<Engine::ArrayList>())
    {
        QBLog::LogRed("Error", failure + "holds an axis, not an integer: " + value.ToString());
        return 0;
    }
    // Reached for the remaining types, such as a text typed into the file by hand. The stored
    // value itself is left as it is.
    const int fallback = DefaultInt(key);
    QBLog::LogRed("Error", failure + "does not hold an integer: " + value.ToString() + " - reading its default " +
                               std::to_string(fallback));
    return fallback;
}

EController ControllerManager::GetController(int player) const
{
    const std::string key = GetControllerSaveKey(player);
    const int stored = StoredInt(key, "GetController");
    // StoredInt has dealt with wrong types, so only the range is left to test: with four kinds, 0
    // to 3 pass and a stored 9 falls through to the default.
    if (stored >= 0 && stored < static_cast<int>(EController::Count)) return static_cast<EController>(stored);
    const int fallback = DefaultInt(key);
    QBLog::LogRed("Error", "ControllerManager.GetController() failed - '" + key + "' holds no controller kind: " +
                               std::to_string(stored) + " - reading its default " + std::to_string(fallback));
    // Needs no second range test, because the declared default comes from DefaultController.
    return static_cast<EController>(fallback);
}

void ControllerManager::SetController(int player, EController controller)
{
    m_SaveFile->SetValue(GetControllerSaveKey(player), IntValue(static_cast<int>(controller)));
    SaveInputs();
}

Engine::Value ControllerManager::GetInputData(int player, EController controller, EButton button) const
{
    return m_SaveFile->GetValue(GetSaveKey(player, controller, button));
}

void ControllerManager::SetInputData(int player, EController controller, EButton button, const Engine::Value& value)
{
    // The same conversion as in the default table, so a gesture given as an enumeration value can
    // be read back with GetInputAsGesture.
    const Engine::EnumValue* member = value.AsEnum();
    m_SaveFile->SetValue(GetSaveKey(player, controller, button),
                         member ? IntValue(static_cast<int>(member->value)) : value);
    SaveInputs();
}

int ControllerManager::GetInputAsKeyCode(int player, EController controller, EButton button) const
{
    return StoredInt(GetSaveKey(player, controller, button), "GetInputAsKeyCode");
}

int ControllerManager::GetInputAsGesture(int player, EController controller, EButton button) const
{
    // Differs from GetInputAsKeyCode only in the name logged on failure. Nothing in the stored
    // number says whether it is a key code or a gesture; the kind in the key decides that, and the
    // caller must pick the matching getter.
    return StoredInt(GetSaveKey(player, controller, button), "GetInputAsGesture");
}

Engine::ArrayList ControllerManager::GetInputAsAxis(int player, EController controller, EButton button) const
{
    const std::string key = GetSaveKey(player, controller, button);
    const Engine::Value value = m_SaveFile->GetValue(key);
    // Only the type is tested; the elements are handed out as stored.
    if (value.Is<Engine::ArrayList>()) return value.As<Engine::ArrayList>();
    if (!value.IsNone())
        QBLog::LogRed("Error", "ControllerManager.GetInputAsAxis() failed - '" + key +
                                   "' does not hold an axis: " + value.ToString());
    // Stands for both an unknown key and a value of another type, so callers must test the list
    // for null before using it.
    return nullptr;
}

void ControllerManager::SetInputAsKeyCode(int player, EController controller, EButton button, int keyCode)
{
    SetInputData(player, controller, button, IntValue(keyCode));
}

void ControllerManager::SetInputAsGesture(int player, EController controller, EButton button, int gesture)
{
    SetInputData(player, controller, button, IntValue(gesture));
}

void ControllerManager::SetInputAsGesture(int player, EController controller, EButton button,
                                          EContinuousGesture gesture)
{
    // The cast to int selects the other overload; without it this method would call itself.
    SetInputAsGesture(player, controller, button, static_cast<int>(gesture));
}

void ControllerManager::SetInputAsAxis(int player, EController controller, EButton button, std::string_view axisName,
                                       int axisSign)
{
    // Position is the format: the name is element 0, the sign element 1. The name is copied into a
    // string, so the caller's text need not outlive the call.
    Engine::ArrayList axis;
    axis.Add(Engine::Value(std::string(axisName)));
    axis.Add(IntValue(axisSign));
    SetInputData(player, controller, button, Engine::Value(axis));
}

void ControllerManager::SaveInputs()
{
    m_SaveFile->WriteSave();
}

} // namespace QBTools
