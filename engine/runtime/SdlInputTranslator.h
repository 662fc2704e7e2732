#pragma once
// Engine::SdlInputTranslator: the desktop's input events (SDL) turned into the engine's input reports
// (Input::Report...), which the next frame's snapshot takes.
//
//  - Mouse: buttons left, right and middle as 0, 1 and 2 (others dropped); positions in drawable pixels from the
//    bottom-left corner (a window point scaled by the drawable's size over the window's, then y flipped, so the top
//    row of pixels is height - 1); the wheel in notches (x to the right, y away from the user), fractional on precise
//    devices.
//  - Fingers, only when touches are read: each finger (SDL's 64-bit id on its touch device) a touch of its own, at its
//    normalised position scaled to the drawable (0 to width - 1, 0 to height - 1, y flipped); the input snapshot
//    gives it the lowest free slot. The mouse events SDL makes from touches are then dropped, so that one finger is
//    not also a mouse button. Without touches the fingers are dropped and SDL's mouse events from them serve.
//  - Keys by their key code (the layout's meaning, not the key's place) through one table; repeats are dropped, and
//    so are keys without a KeyCode. Typed text as it comes.
//  - Game controllers: each (by SDL's joystick instance id) takes the lowest free number 1 to 16 at its first event
//    and keeps it until it is removed. Sticks (L_XAxis, L_YAxis, R_XAxis, R_YAxis: -1 to 1, y up), triggers
//    (TriggersL, TriggersR: 0 to 1), the pad (DPad_XAxis: 1 right, DPad_YAxis: 1 up) and the buttons (A, B, X, Y, LB,
//    RB, Back, Start, LS, RS: 0 or 1) are the named axes "<axis>_<number>" (Input::GetAxis). The buttons A to RS are
//    also joystick buttons 0 to 9: JoystickButton<b> while any controller holds it, Joystick<number>Button<b> for
//    controllers 1 to 8. A removed controller's axes go back to 0 and its buttons are released. Opening the devices
//    is the backend's part.
// Events of other kinds are not translated (Translate returns false).

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

#include <array>
#include <bitset>
#include <cstdint>

union SDL_Event;

namespace Engine
{

class SdlInputTranslator
{
public:
    // `readTouches`: fingers are touches and the mouse events made from them are dropped.
    explicit SdlInputTranslator(bool readTouches = false) : m_ReadTouches(readTouches) {}

    // The window's size in its own units (those of mouse events) and in drawable pixels (those of the screen).
    // Sizes below 1 are ignored (a minimised window).
    void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // Reports what one event says; false for an event of a kind this does not translate.
    bool Translate(const SDL_Event& event);
    // Releases every key and mouse button held and cancels every finger down (the window lost the focus, so their
    // ends would never come).
    void ReleaseAll();

    // The engine key of an SDL key code; None for a key without one.
    static KeyCode KeyFor(int32_t sdlKeyCode);

    static constexpr int c_MaxFingers = 32;
    static constexpr int c_MaxControllers = 16;
    static constexpr int c_ControllerButtons = 10;

private:
    struct Finger
    {
        int64_t device = 0;
        int64_t finger = 0;
        int64_t platformId = 0;
        bool down = false;
    };

    struct Controller
    {
        int32_t instance = 0;
        bool live = false;
        uint16_t buttons = 0; // bit b: joystick button b held
        uint8_t pad = 0;      // bits: up, down, left, right
    };

    void TranslateKey(KeyCode key, bool down);
    // The controller of an instance id, taking the lowest free number for a new one; null when all are taken.
    Controller* ControllerFor(int32_t instance);
    void TranslateControllerAxis(int32_t instance, uint8_t axis, int16_t value);
    void TranslateControllerButton(int32_t instance, uint8_t button, bool down);
    void SetControllerButton(Controller& controller, int button, bool down);
    void ReportPad(const Controller& controller) const;
    // Every axis of the controller back to 0 and its buttons released.
    void ReleaseController(Controller& controller);
    int NumberOf(const Controller& controller) const;
    void TranslateMouseButton(uint8_t sdlButton, bool down, int x, int y);
    void TranslateFinger(const SDL_Event& event);
    Finger* FindFinger(int64_t device, int64_t finger);

    float MouseX(float x) const;
    float MouseY(float y) const;

    bool m_ReadTouches = false;
    int m_WindowWidth = 1;
    int m_WindowHeight = 1;
    int m_PixelWidth = 1;
    int m_PixelHeight = 1;
    std::bitset<Input::c_KeyCount> m_KeysDown;
    std::array<bool, Input::c_MouseButtonCount> m_ButtonsDown{};
    std::array<Finger, c_MaxFingers> m_Fingers{};
    int64_t m_NextPlatformId = 1;
    std::array<Controller, c_MaxControllers> m_Controllers{};
    // How many controllers hold each button (JoystickButton<b> is up when none does).
    std::array<uint8_t, c_ControllerButtons> m_ButtonHolders{};
};

} // namespace Engine
