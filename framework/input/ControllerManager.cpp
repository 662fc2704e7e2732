#include "framework/input/ControllerManager.h"

#include "engine/base/Exception.h"
#include "engine/input/KeyCode.h"
#include "engine/runtime/Application.h"
#include "framework/input/EContinuousGesture.h"

#include <array>

namespace QBTools
{

namespace
{

using Engine::KeyCode;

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
    return Engine::Value(static_cast<int32_t>(value));
}

} // namespace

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
    InitDefaultControls();
    InitSaveFile();
}

// ---- the default table ----

int ControllerManager::GetIndex(int player, EController controller, EButton button)
{
    // Unsigned: arguments far outside the table wrap instead of overflowing.
    const uint32_t index = static_cast<uint32_t>(button) + uint32_t{c_KeysPerPlayer} * static_cast<uint32_t>(player) +
                           uint32_t{static_cast<int>(EButton::Count)} * static_cast<uint32_t>(controller);
    return static_cast<int>(index);
}

size_t ControllerManager::CheckedIndex(int player, EController controller, EButton button) const
{
    // Computed wide: out-of-range arguments must not wrap into the table.
    const int64_t index = static_cast<int64_t>(button) + int64_t{c_KeysPerPlayer} * player +
                          int64_t{static_cast<int>(EButton::Count)} * static_cast<int64_t>(controller);
    if (index < 0 || index >= static_cast<int64_t>(m_DefaultKeys.size()))
        throw Engine::IndexOutOfRangeException("ControllerManager: no default binding at index " +
                                               std::to_string(index));
    return static_cast<size_t>(index);
}

const Engine::Value& ControllerManager::GetDefaultInputData(int player, EController controller, EButton button) const
{
    return m_DefaultKeys[CheckedIndex(player, controller, button)];
}

void ControllerManager::SetDefaultInputData(int player, EController controller, EButton button,
                                            const Engine::Value& value)
{
    const size_t index = CheckedIndex(player, controller, button);
    const Engine::EnumValue* member = value.AsEnum();
    m_DefaultKeys[index] = member ? IntValue(static_cast<int>(member->value)) : value;
}

void ControllerManager::InitDefaultControls()
{
    m_DefaultKeys.assign(c_DefaultKeyCount, IntValue(0));
    for (size_t b = 0; b < c_Buttons.size(); ++b)
    {
        const EButton button = c_Buttons[b];
        SetDefaultInputData(0, EController::Keyboard, button, IntValue(static_cast<int>(c_FirstPlayerKeys[b])));
        SetDefaultInputData(1, EController::Keyboard, button, IntValue(static_cast<int>(c_SecondPlayerKeys[b])));
        for (int player = 0; player < c_MaxPlayerCount; ++player)
        {
            const int code = c_FirstJoystickCode + c_JoystickCodeStride * player + c_JoystickButtons[b];
            SetDefaultInputData(player, EController::GamePad, button, IntValue(code));
            SetDefaultInputData(player, EController::ArcadeStick, button, IntValue(code));
            SetDefaultInputData(player, EController::TouchScreen, button, Engine::Value(c_TouchGestures[b]));
        }
    }
}

// ---- the save file ----

std::string ControllerManager::GetSaveKey(int player, EController controller, EButton button)
{
    return std::to_string(player) + "-" + Engine::EnumName(controller) + "-" + Engine::EnumName(button) + "-Key";
}

std::string ControllerManager::GetControllerSaveKey(int player)
{
    return std::to_string(player) + "-Controller";
}

EController ControllerManager::DefaultController()
{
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
        for (const EController controller : c_Controllers)
            for (const EButton button : c_Buttons)
                m_SaveFile->AddPatternEntry(GetSaveKey(player, controller, button),
                                            GetDefaultInputData(player, controller, button), c_ButtonKeyRevision);
        m_SaveFile->AddPatternEntry(GetControllerSaveKey(player), defaultController, c_ControllerKeyRevision);
    }
    m_SaveFile->Initialize();
}

// ---- stored bindings ----

int ControllerManager::StoredInt(const std::string& key, const char* operation) const
{
    const Engine::Value value = m_SaveFile->GetValue(key);
    if (value.Is<int>()) return value.As<int>();
    // None: the save file has already logged the unknown key.
    if (!value.IsNone())
        QBLog::LogRed("Error", std::string("ControllerManager.") + operation + "() failed - '" + key +
                                   "' does not hold an integer: " + value.ToString());
    return 0;
}

EController ControllerManager::GetController(int player) const
{
    return static_cast<EController>(StoredInt(GetControllerSaveKey(player), "GetController"));
}

Engine::Value ControllerManager::GetInputData(int player, EController controller, EButton button) const
{
    return m_SaveFile->GetValue(GetSaveKey(player, controller, button));
}

int ControllerManager::GetInputAsKeyCode(int player, EController controller, EButton button) const
{
    return StoredInt(GetSaveKey(player, controller, button), "GetInputAsKeyCode");
}

int ControllerManager::GetInputAsGesture(int player, EController controller, EButton button) const
{
    return StoredInt(GetSaveKey(player, controller, button), "GetInputAsGesture");
}

Engine::ArrayList ControllerManager::GetInputAsAxis(int player, EController controller, EButton button) const
{
    const std::string key = GetSaveKey(player, controller, button);
    const Engine::Value value = m_SaveFile->GetValue(key);
    if (value.Is<Engine::ArrayList>()) return value.As<Engine::ArrayList>();
    if (!value.IsNone())
        QBLog::LogRed("Error", "ControllerManager.GetInputAsAxis() failed - '" + key +
                                   "' does not hold an axis: " + value.ToString());
    return nullptr;
}

} // namespace QBTools
