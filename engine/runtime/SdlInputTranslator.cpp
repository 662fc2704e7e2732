/*
 * Turns SDL events into Input::Report... calls, scaling positions and axis values to the engine's
 * units on the way. Translate picks the kind of event and hands keys, mouse buttons, fingers and
 * controller input to helpers, which also remember what is held. From that memory ReleaseAll and a
 * controller's removal know which releases to report. Fingers and controllers live in fixed
 * arrays, and a controller's place in its array gives its number. SetWindowSize has to come before
 * positions mean anything, since the sizes start at 1.
 */
#include "engine/runtime/SdlInputTranslator.h"

#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace Engine
{

namespace
{

struct KeyPair
{
    SDL_Keycode sdl;
    KeyCode key;
};

// Every SDL key code that has an engine key. Printable keys share their ASCII code on both sides; the table lists
// them anyway, so that a key missing here is missing on purpose.
constexpr KeyPair c_Keys[] = {
    {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_TAB, KeyCode::Tab},
    {SDLK_CLEAR, KeyCode::Clear},
    {SDLK_RETURN, KeyCode::Return},
    {SDLK_PAUSE, KeyCode::Pause},
    {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_SPACE, KeyCode::Space},
    {SDLK_EXCLAIM, KeyCode::Exclaim},
    {SDLK_QUOTEDBL, KeyCode::DoubleQuote},
    {SDLK_HASH, KeyCode::Hash},
    {SDLK_DOLLAR, KeyCode::Dollar},
    {SDLK_PERCENT, KeyCode::Percent},
    {SDLK_AMPERSAND, KeyCode::Ampersand},
    {SDLK_QUOTE, KeyCode::Quote},
    {SDLK_LEFTPAREN, KeyCode::LeftParen},
    {SDLK_RIGHTPAREN, KeyCode::RightParen},
    {SDLK_ASTERISK, KeyCode::Asterisk},
    {SDLK_PLUS, KeyCode::Plus},
    {SDLK_COMMA, KeyCode::Comma},
    {SDLK_MINUS, KeyCode::Minus},
    {SDLK_PERIOD, KeyCode::Period},
    {SDLK_SLASH, KeyCode::Slash},
    {SDLK_0, KeyCode::Alpha0},
    {SDLK_1, KeyCode::Alpha1},
    {SDLK_2, KeyCode::Alpha2},
    {SDLK_3, KeyCode::Alpha3},
    {SDLK_4, KeyCode::Alpha4},
    {SDLK_5, KeyCode::Alpha5},
    {SDLK_6, KeyCode::Alpha6},
    {SDLK_7, KeyCode::Alpha7},
    {SDLK_8, KeyCode::Alpha8},
    {SDLK_9, KeyCode::Alpha9},
    {SDLK_COLON, KeyCode::Colon},
    {SDLK_SEMICOLON, KeyCode::Semicolon},
    {SDLK_LESS, KeyCode::Less},
    {SDLK_EQUALS, KeyCode::Equals},
    {SDLK_GREATER, KeyCode::Greater},
    {SDLK_QUESTION, KeyCode::Question},
    {SDLK_AT, KeyCode::At},
    {SDLK_LEFTBRACKET, KeyCode::LeftBracket},
    {SDLK_BACKSLASH, KeyCode::Backslash},
    {SDLK_RIGHTBRACKET, KeyCode::RightBracket},
    {SDLK_CARET, KeyCode::Caret},
    {SDLK_UNDERSCORE, KeyCode::Underscore},
    {SDLK_BACKQUOTE, KeyCode::BackQuote},
    {SDLK_a, KeyCode::A},
    {SDLK_b, KeyCode::B},
    {SDLK_c, KeyCode::C},
    {SDLK_d, KeyCode::D},
    {SDLK_e, KeyCode::E},
    {SDLK_f, KeyCode::F},
    {SDLK_g, KeyCode::G},
    {SDLK_h, KeyCode::H},
    {SDLK_i, KeyCode::I},
    {SDLK_j, KeyCode::J},
    {SDLK_k, KeyCode::K},
    {SDLK_l, KeyCode::L},
    {SDLK_m, KeyCode::M},
    {SDLK_n, KeyCode::N},
    {SDLK_o, KeyCode::O},
    {SDLK_p, KeyCode::P},
    {SDLK_q, KeyCode::Q},
    {SDLK_r, KeyCode::R},
    {SDLK_s, KeyCode::S},
    {SDLK_t, KeyCode::T},
    {SDLK_u, KeyCode::U},
    {SDLK_v, KeyCode::V},
    {SDLK_w, KeyCode::W},
    {SDLK_x, KeyCode::X},
    {SDLK_y, KeyCode::Y},
    {SDLK_z, KeyCode::Z},
    {'{', KeyCode::LeftCurlyBracket},
    {'|', KeyCode::Pipe},
    {'}', KeyCode::RightCurlyBracket},
    {'~', KeyCode::Tilde},
    {SDLK_DELETE, KeyCode::Delete},
    {SDLK_KP_0, KeyCode::Keypad0},
    {SDLK_KP_1, KeyCode::Keypad1},
    {SDLK_KP_2, KeyCode::Keypad2},
    {SDLK_KP_3, KeyCode::Keypad3},
    {SDLK_KP_4, KeyCode::Keypad4},
    {SDLK_KP_5, KeyCode::Keypad5},
    {SDLK_KP_6, KeyCode::Keypad6},
    {SDLK_KP_7, KeyCode::Keypad7},
    {SDLK_KP_8, KeyCode::Keypad8},
    {SDLK_KP_9, KeyCode::Keypad9},
    {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus},
    {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_KP_EQUALS, KeyCode::KeypadEquals},
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_INSERT, KeyCode::Insert},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_F1, KeyCode::F1},
    {SDLK_F2, KeyCode::F2},
    {SDLK_F3, KeyCode::F3},
    {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5},
    {SDLK_F6, KeyCode::F6},
    {SDLK_F7, KeyCode::F7},
    {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9},
    {SDLK_F10, KeyCode::F10},
    {SDLK_F11, KeyCode::F11},
    {SDLK_F12, KeyCode::F12},
    {SDLK_F13, KeyCode::F13},
    {SDLK_F14, KeyCode::F14},
    {SDLK_F15, KeyCode::F15},
    {SDLK_NUMLOCKCLEAR, KeyCode::Numlock},
    {SDLK_CAPSLOCK, KeyCode::CapsLock},
    {SDLK_SCROLLLOCK, KeyCode::ScrollLock},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_LALT, KeyCode::LeftAlt},
    // The keys with the system's logo: the Windows keys of a desktop keyboard.
    {SDLK_LGUI, KeyCode::LeftWindows},
    {SDLK_RGUI, KeyCode::RightWindows},
    {SDLK_MODE, KeyCode::AltGr},
    {SDLK_HELP, KeyCode::Help},
    {SDLK_PRINTSCREEN, KeyCode::Print},
    {SDLK_SYSREQ, KeyCode::SysReq},
    {SDLK_MENU, KeyCode::Menu},
    {SDLK_APPLICATION, KeyCode::Menu},
};

// The table sorted by SDL key code once, for lookups without allocation.
const std::array<KeyPair, std::size(c_Keys)>& SortedKeys()
{
    static const auto sorted = []
    {
        std::array<KeyPair, std::size(c_Keys)> keys;
        std::copy(std::begin(c_Keys), std::end(c_Keys), keys.begin());
        // The binary search in KeyFor needs ascending SDL codes, and c_Keys is not in that order:
        // SDLK_UP stands before SDLK_RIGHT there although its code is higher.
        std::sort(keys.begin(), keys.end(), [](const KeyPair& a, const KeyPair& b) { return a.sdl < b.sdl; });
        return keys;
    }();
    return sorted;
}

// SDL's buttons 1 left, 2 middle, 3 right; -1 for the others.
int EngineButton(uint8_t sdlButton)
{
    // Subtracting one would not do: SDL numbers the middle button 2 and the right one 3, while the
    // engine's right is 1 and its middle 2.
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

KeyCode SdlInputTranslator::KeyFor(int32_t sdlKeyCode)
{
    const auto& keys = SortedKeys();
    // Finds the first entry whose code is not below the one asked for. That may be the next higher
    // key or the end of the array, so both are checked before the entry counts as a match.
    const auto at = std::lower_bound(keys.begin(), keys.end(), sdlKeyCode,
                                     [](const KeyPair& pair, int32_t code) { return pair.sdl < code; });
    return at != keys.end() && at->sdl == sdlKeyCode ? at->key : KeyCode::None;
}

void SdlInputTranslator::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight)
{
    // One bad size drops the whole call, so the last good sizes stay and MouseX and MouseY never
    // divide by zero.
    if (windowWidth < 1 || windowHeight < 1 || pixelWidth < 1 || pixelHeight < 1) return;
    m_WindowWidth = windowWidth;
    m_WindowHeight = windowHeight;
    m_PixelWidth = pixelWidth;
    m_PixelHeight = pixelHeight;
}

float SdlInputTranslator::MouseX(float x) const
{
    return x * static_cast<float>(m_PixelWidth) / static_cast<float>(m_WindowWidth);
}

float SdlInputTranslator::MouseY(float y) const
{
    // With a window 720 high and a drawable of 1440 pixels, y 0 gives 1439 and y 719 gives 1439 -
    // 1438 = 1.
    return static_cast<float>(m_PixelHeight - 1) -
           y * static_cast<float>(m_PixelHeight) / static_cast<float>(m_WindowHeight);
}

bool SdlInputTranslator::Translate(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // While a key is held SDL sends further key-down events with repeat set; passed on, they
        // would look like new presses.
        if (event.key.repeat == 0) TranslateKey(KeyFor(event.key.keysym.sym), event.type == SDL_KEYDOWN);
        return true;
    case SDL_TEXTINPUT:
        Input::ReportText(event.text.text);
        return true;
    case SDL_MOUSEMOTION:
        // SDL_TOUCH_MOUSEID marks the mouse events SDL makes from a finger. While touches are
        // read, the finger events already report that finger.
        if (!(m_ReadTouches && event.motion.which == SDL_TOUCH_MOUSEID))
            Input::ReportMousePosition(
                Vector2(MouseX(static_cast<float>(event.motion.x)), MouseY(static_cast<float>(event.motion.y))));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!(m_ReadTouches && event.button.which == SDL_TOUCH_MOUSEID))
            TranslateMouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN, event.button.x,
                                 event.button.y);
        return true;
    case SDL_MOUSEWHEEL:
        if (!(m_ReadTouches && event.wheel.which == SDL_TOUCH_MOUSEID))
        {
            // SDL marks reversed scrolling as flipped and leaves the values reversed, so they are
            // turned back: a flipped preciseY of -1.5 is reported as 1.5.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::ReportScroll(Vector2(event.wheel.preciseX * flip, event.wheel.preciseY * flip));
        }
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (m_ReadTouches) TranslateFinger(event);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        TranslateControllerAxis(event.caxis.which, event.caxis.axis, event.caxis.value);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        TranslateControllerButton(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        // On removal, the event carries the joystick instance id. The search does not use
        // ControllerFor, which would give a number to a controller that had none.
        for (Controller& controller : m_Controllers)
            if (controller.live && controller.instance == event.cdevice.which)
            {
                ReleaseController(controller);
                controller.live = false;
            }
        return true;
    default:
        return false;
    }
}

void SdlInputTranslator::TranslateKey(KeyCode key, bool down)
{
    if (key == KeyCode::None) return;
    const auto code = static_cast<size_t>(key);
    // ReleaseAll reports the release of each key still marked here. The bitset does not check the
    // index, so each KeyCode in the table has to be below Input::c_KeyCount.
    m_KeysDown[code] = down;
    Input::ReportKey(key, down);
}

void SdlInputTranslator::TranslateMouseButton(uint8_t sdlButton, bool down, int x, int y)
{
    const int button = EngineButton(sdlButton);
    if (button < 0) return;
    // The position goes first so that the press counts where it happened, even if no motion event
    // came before it.
    Input::ReportMousePosition(Vector2(MouseX(static_cast<float>(x)), MouseY(static_cast<float>(y))));
    m_ButtonsDown[static_cast<size_t>(button)] = down;
    Input::ReportMouseButton(button, down);
}

SdlInputTranslator::Finger* SdlInputTranslator::FindFinger(int64_t device, int64_t finger)
{
    for (Finger& f : m_Fingers)
        if (f.down && f.device == device && f.finger == finger) return &f;
    return nullptr;
}

void SdlInputTranslator::TranslateFinger(const SDL_Event& event)
{
    const SDL_TouchFingerEvent& e = event.tfinger;
    // Scaling by size - 1 puts 1.0 on the last pixel and not one past it; the clamp holds in
    // reports from beyond the edge. On a 1920 by 1080 drawable, (0.5, 0.25) becomes (959.5, 0.75 *
    // 1079 = 809.25).
    const Vector2 position(std::clamp(e.x, 0.0f, 1.0f) * static_cast<float>(m_PixelWidth - 1),
                           (1.0f - std::clamp(e.y, 0.0f, 1.0f)) * static_cast<float>(m_PixelHeight - 1));
    Finger* finger = FindFinger(e.touchId, e.fingerId);
    if (event.type == SDL_FINGERDOWN)
    {
        if (finger) return; // already down: a repeated report
        const auto free = std::find_if(m_Fingers.begin(), m_Fingers.end(), [](const Finger& f) { return !f.down; });
        if (free == m_Fingers.end()) return; // more fingers than any screen reports
        // Fingers of two touch devices may share an id: each live finger gets a platform id of its own.
        *free = Finger{e.touchId, e.fingerId, m_NextPlatformId++, true};
        Input::ReportTouchDown(free->platformId, position);
        return;
    }
    // The finger is not known as down, for example because ReleaseAll cancelled it while it still
    // rested on the screen. Its moves and lift are ignored until it touches down again.
    if (!finger) return;
    if (event.type == SDL_FINGERMOTION)
    {
        Input::ReportTouchMove(finger->platformId, position);
        return;
    }
    Input::ReportTouchUp(finger->platformId, position);
    finger->down = false;
}

SdlInputTranslator::Controller* SdlInputTranslator::ControllerFor(int32_t instance)
{
    Controller* free = nullptr;
    // The whole array is searched before a free slot is taken, because the controller may sit
    // behind a gap. If number 1 was removed and number 2 sends an event, the free first slot is
    // remembered, but the match in the second is returned.
    for (Controller& controller : m_Controllers)
    {
        if (controller.live && controller.instance == instance) return &controller;
        if (!controller.live && !free) free = &controller;
    }
    // A new controller starts with nothing held, whatever the slot's last owner left. With all
    // slots live, free is still null and the callers drop the event.
    if (free) *free = Controller{instance, true, 0, 0};
    return free;
}

int SdlInputTranslator::NumberOf(const Controller& controller) const
{
    // The subtraction works just for a reference to an element of m_Controllers; a copy of a
    // controller would have no number. The first slot is number 1.
    return static_cast<int>(&controller - m_Controllers.data()) + 1;
}

void SdlInputTranslator::TranslateControllerAxis(int32_t instance, uint8_t axis, int16_t value)
{
    // SDL's range is uneven, -32768 to 32767, so the lowest value divides to slightly below -1 and
    // the clamp brings it back.
    const char* name = nullptr;
    // Sticks and triggers in -1 to 1; SDL's stick y grows downward, the engine's upward.
    float scaled = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
    switch (axis)
    {
    case SDL_CONTROLLER_AXIS_LEFTX:
        name = "L_XAxis";
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        name = "L_YAxis";
        scaled = -scaled;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        name = "R_XAxis";
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        name = "R_YAxis";
        scaled = -scaled;
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        name = "TriggersL";
        scaled = std::max(scaled, 0.0f);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        name = "TriggersR";
        scaled = std::max(scaled, 0.0f);
        break;
    default:
        return;
    }
    Controller* controller = ControllerFor(instance);
    if (!controller) return;
    Input::ReportAxis(std::string(name) + "_" + std::to_string(NumberOf(*controller)), scaled);
}

namespace
{

// The buttons that are joystick buttons, by number, and their axis names.
constexpr std::array<std::pair<int, const char*>, SdlInputTranslator::c_ControllerButtons> c_JoystickButtons = {{
    {SDL_CONTROLLER_BUTTON_A, "A"},
    {SDL_CONTROLLER_BUTTON_B, "B"},
    {SDL_CONTROLLER_BUTTON_X, "X"},
    {SDL_CONTROLLER_BUTTON_Y, "Y"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "LB"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "RB"},
    {SDL_CONTROLLER_BUTTON_BACK, "Back"},
    {SDL_CONTROLLER_BUTTON_START, "Start"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "LS"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "RS"},
}};

// The pad's bit of a direction button; 0 for other buttons.
uint8_t PadBit(uint8_t button)
{
    // One bit per direction lets several be held at once: up and right give 1 | 8 = 9, which
    // ReportPad turns into 1 on both axes.
    switch (button)
    {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return 1;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return 2;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return 4;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return 8;
    default:
        return 0;
    }
}

} // namespace

void SdlInputTranslator::TranslateControllerButton(int32_t instance, uint8_t button, bool down)
{
    const uint8_t padBit = PadBit(button);
    // The row in c_JoystickButtons is the joystick button number, so the order of that table
    // decides which key a button reports: LB stands in row 4 and becomes JoystickButton4.
    int index = -1;
    for (size_t i = 0; i < c_JoystickButtons.size(); ++i)
        if (c_JoystickButtons[i].first == button) index = static_cast<int>(i);
    // Tested before ControllerFor, so that a button with no meaning here does not use up a
    // controller number.
    if (!padBit && index < 0) return; // the guide button, paddles and others
    Controller* controller = ControllerFor(instance);
    if (!controller) return;
    if (padBit)
    {
        controller->pad = static_cast<uint8_t>(down ? controller->pad | padBit : controller->pad & ~padBit);
        ReportPad(*controller);
        return;
    }
    SetControllerButton(*controller, index, down);
}

void SdlInputTranslator::SetControllerButton(Controller& controller, int button, bool down)
{
    const auto bit = static_cast<uint16_t>(1u << button);
    // Without a change there is nothing to report, and counting a press twice would spoil
    // m_ButtonHolders. This also absorbs the real release that comes after ReleaseAll has let the
    // button go.
    if (((controller.buttons & bit) != 0) == down) return;
    controller.buttons = static_cast<uint16_t>(down ? controller.buttons | bit : controller.buttons & ~bit);
    const int number = NumberOf(controller);
    Input::ReportAxis(std::string(c_JoystickButtons[static_cast<size_t>(button)].second) + "_" + std::to_string(number),
                      down ? 1.0f : 0.0f);
    // JoystickButton<b> is shared by the controllers, so it is reported when the count leaves 0 or
    // returns to it. Two controllers pressing A count 1, then 2, with down reported at 1; letting
    // go counts 1, then 0, with up reported at 0.
    uint8_t& holders = m_ButtonHolders[static_cast<size_t>(button)];
    const bool wasHeld = holders > 0;
    holders = static_cast<uint8_t>(down ? holders + 1 : (holders > 0 ? holders - 1 : 0));
    if (wasHeld != (holders > 0))
        Input::ReportKey(static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + button), holders > 0);
    // Each controller has a block of 20 key codes, of which the first 10 are used here. Button 3
    // of controller 2 gives Joystick1Button0 + 20 + 3, that is Joystick2Button3. Controllers 9 to
    // 16 still report through their axes and the shared button.
    if (number <= 8)
        Input::ReportKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Joystick1Button0) + 20 * (number - 1) + button),
                         down);
}

void SdlInputTranslator::ReportPad(const Controller& controller) const
{
    const std::string suffix = "_" + std::to_string(NumberOf(controller));
    const auto held = [&controller](uint8_t bit) { return (controller.pad & bit) != 0 ? 1.0f : 0.0f; };
    // Opposite directions cancel: left and right held together give 1 - 1 = 0.
    Input::ReportAxis("DPad_XAxis" + suffix, held(8) - held(4));
    Input::ReportAxis("DPad_YAxis" + suffix, held(1) - held(2));
}

void SdlInputTranslator::ReleaseController(Controller& controller)
{
    const std::string suffix = "_" + std::to_string(NumberOf(controller));
    for (const char* axis : {"L_XAxis", "L_YAxis", "R_XAxis", "R_YAxis", "TriggersL", "TriggersR"})
        Input::ReportAxis(axis + suffix, 0.0f);
    controller.pad = 0;
    ReportPad(controller);
    // SetControllerButton skips buttons that are up and lowers the holder count for the rest, so a
    // JoystickButton<b> that another controller still holds stays down.
    for (int button = 0; button < c_ControllerButtons; ++button)
        SetControllerButton(controller, button, false);
}

void SdlInputTranslator::ReleaseAll()
{
    // The controllers stay live and keep their numbers. Their joystick keys are released through
    // SetControllerButton; m_KeysDown does not hold them, as TranslateKey alone sets its bits.
    for (Controller& controller : m_Controllers)
        if (controller.live) ReleaseController(controller);
    for (size_t code = 0; code < m_KeysDown.size(); ++code)
        if (m_KeysDown[code]) Input::ReportKey(static_cast<KeyCode>(code), false);
    m_KeysDown.reset();
    for (size_t button = 0; button < m_ButtonsDown.size(); ++button)
        if (m_ButtonsDown[button]) Input::ReportMouseButton(static_cast<int>(button), false);
    m_ButtonsDown.fill(false);
    for (Finger& finger : m_Fingers)
        if (finger.down)
        {
            // Reported as cancelled and not as lifted, since the finger may still be on the
            // screen. Its real lift later finds no slot and is dropped in TranslateFinger.
            Input::ReportTouchCancel(finger.platformId);
            finger.down = false;
        }
}

} // namespace Engine
