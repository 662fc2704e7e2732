/*
 * Checks the desktop backend from end to end: synthetic SDL events go into SDL's queue, a player
 * frame runs, and the outcome is read from Input, Screen, the captured picture or the
 * notifications a behaviour heard. The fixture's constructor selects SDL's dummy drivers, so a
 * test that wants another driver changes the variable before it opens a backend. Tests that run
 * frames call Start first, because it creates the player and the behaviour that Heard reads.
 * Events pushed between two frames are handled together by the next one, and the tests on presses,
 * repeats and clicks depend on that.
 */
#include "engine/runtime/SdlBackend.h"

#include "engine/audio/NullAudioSink.h"
#include "engine/base/Color32.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestEnvironment.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

// The application notifications the running behaviours get.
class Notifications : public Behaviour
{
public:
    void OnAppFocus(bool focused) override { heard.push_back(focused ? "focus" : "focus lost"); }
    void OnAppPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnAppQuit() override { heard.push_back("quit"); }
    // Grows for the whole test and is not cleared, so an expected list covers everything heard
    // since the start, in order and with any repeats.
    std::vector<std::string> heard;
};

// The desktop backend on SDL's dummy video and audio drivers: no display, real SDL events pushed into its queue.
class SdlBackendTest : public QuorvaneTest::TestEnvironment
{
protected:
    // SDL looks at these variables when its subsystems start, so they must be set before a backend
    // is opened. The last argument 1 overwrites a value from the outer environment or one that an
    // earlier test in the same process set.
    SdlBackendTest()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Members are destroyed in reverse order, which would drop m_Notifications before the player.
    // The reset here makes the player and its backend go first, while the rest of the fixture
    // still exists.
    ~SdlBackendTest() override { m_Player.reset(); }

    // Opens a 640 by 480 window, hands the backend to a new player and adds the listening
    // behaviour. A failed ASSERT returns from this helper only, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with a null m_Player. The touch argument
    // decides whether fingers become touches or are left to the mouse events SDL makes from them.
    void Start(bool touch = false)
    {
        SdlBackend::Options options;
        options.width = 640;
        options.height = 480;
        options.touch = touch;
        std::string error;
        auto backend = SdlBackend::Open(options, error);
        ASSERT_TRUE(backend) << error;
        // Taken before the move below, which leaves the local pointer empty.
        m_Backend = backend.get();
        m_Player = std::make_unique<Player>(std::move(backend));
        m_Notifications = SceneObject::Create("Notifications")->AddComponent<Notifications>();
        Frame(); // the behaviour starts
    }

    // The delta is given rather than measured, so game time does not depend on how fast the test
    // runs. Input read afterwards is the state this frame took from the queue.
    void Frame() { m_Player->RunFrame(1.0f / 60); }

    // SDL_PushEvent gives 1 when the event was queued, 0 when a filter swallowed it and a negative
    // number on an error, so comparing with 1 catches both failures. SDL copies the event, so the
    // local may go. A failed check ends Push but not the calling test.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // A which of 0 passes for a real mouse; SDL_TOUCH_MOUSEID marks the mouse events that SDL
    // derives from a finger. The coordinates are SDL's, with y counted down from the top row.
    static SDL_Event MouseButton(bool down, uint8_t button, int x, int y, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event MouseMotion(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // The position is a fraction of the window from 0 to 1, not pixels, with y again running
    // downwards. A finger is told apart by device and finger id together.
    static SDL_Event Finger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Only the keycode is filled in and the scancode stays 0, so the translation has to go by
    // keycode. A repeat other than 0 marks a press generated by holding the key.
    static SDL_Event Key(bool down, SDL_Keycode key, Uint8 repeat = 0)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = key;
        return e;
    }
    // The window id stays 0, so the backend has to act on these events without a match to its own
    // window.
    static SDL_Event Window(SDL_WindowEventID event)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }

    std::vector<std::string> Heard() const { return m_Notifications->heard; }

    // Null until Start succeeds, and valid only as long as m_Player lives. The tests use it to
    // reach the SDL window.
    SdlBackend* m_Backend = nullptr;
    std::unique_ptr<Player> m_Player;
    Ptr<Notifications> m_Notifications;
};

TEST_F(SdlBackendTest, TheScreenIsTheWindowsDrawableSize)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(Screen::Width(), 640);
    EXPECT_EQ(Screen::Height(), 480);
    EXPECT_EQ(m_Player->GetBackend().Name(), "Desktop");
}

// SDL counts y downwards and the engine upwards, so y becomes height - 1 - y: in a window 480
// high, 0 turns into 479 and 479 into 0. The button numbers differ too: SDL has the middle button
// before the right one, the engine has right as 1 and middle as 2.
TEST_F(SdlBackendTest, MouseButtonsAndPositionsFromTheBottomLeftCorner)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Push(MouseMotion(10, 0));
    Frame();
    EXPECT_EQ(Input::MousePosition(), Vector3(10, 479, 0)); // the top row
    struct Case
    {
        uint8_t sdlButton;
        int button; // -1: dropped
    };
    for (const Case c : {Case{SDL_BUTTON_LEFT, 0}, Case{SDL_BUTTON_RIGHT, 1}, Case{SDL_BUTTON_MIDDLE, 2},
                         Case{SDL_BUTTON_X1, -1}, Case{SDL_BUTTON_X2, -1}})
    {
        SCOPED_TRACE(static_cast<int>(c.sdlButton));
        Push(MouseButton(true, c.sdlButton, 100, 479));
        Frame();
        EXPECT_EQ(Input::MousePosition(), Vector3(100, 0, 0)); // the bottom row
        // The three engine buttons are all compared, so a press that shows up on a wrong button
        // fails as well. For a side button the expected number is -1, which equals no b, and the
        // three must stay false.
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(Input::GetMouseButtonDown(b), b == c.button) << b;
        // The release also leaves nothing held when the next case starts.
        Push(MouseButton(false, c.sdlButton, 100, 479));
        Frame();
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(Input::GetMouseButtonUp(b), b == c.button) << b;
    }
}

// Both events are in the queue before the frame starts. If just the final state counted, the click
// would vanish for code that asks once a frame, so the release is held back: the first frame shows
// the button down, the second shows it going up.
TEST_F(SdlBackendTest, AClickWithinOneFrameReachesTheSnapshotOverTwoFrames)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Push(MouseButton(true, SDL_BUTTON_LEFT, 5, 5));
    Push(MouseButton(false, SDL_BUTTON_LEFT, 5, 5));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlBackendTest, TheWheelInNotches)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The whole-notch count differs from preciseY, so a translator reading this field would report
    // 2 instead of 1.5.
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 1.5f; // a precise device between two notches
    wheel.wheel.preciseX = -1;
    Push(wheel);
    Frame();
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(-1, 1.5f));
    // The axis is a tenth of the vertical notches: 1.5 gives 0.15.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.15f);
    // The flipped direction turns the sign of both components, so the same -1 and 1.5 come out as
    // 1 and -1.5.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED; // natural scrolling: SDL reports the other way round
    Push(wheel);
    Frame();
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(1, -1.5f));
    // A frame without a wheel event has a delta of zero; the last movement must not linger.
    Frame();
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 0));
}

// Asks the translator's static lookup directly, so it needs no window, no player and no Start.
TEST_F(SdlBackendTest, TheKeyTable)
{
    struct Case
    {
        SDL_Keycode sdl;
        KeyCode key;
    };
    const Case cases[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},
        {SDLK_MINUS, KeyCode::Minus},
        {SDLK_BACKQUOTE, KeyCode::BackQuote},
        {'~', KeyCode::Tilde},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_DELETE, KeyCode::Delete},
        {SDLK_KP_0, KeyCode::Keypad0},
        {SDLK_KP_PLUS, KeyCode::KeypadPlus},
        {SDLK_KP_MINUS, KeyCode::KeypadMinus},
        {SDLK_KP_ENTER, KeyCode::KeypadEnter},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_PAGEUP, KeyCode::PageUp},
        {SDLK_PAGEDOWN, KeyCode::PageDown},
        {SDLK_HOME, KeyCode::Home},
        {SDLK_F1, KeyCode::F1},
        {SDLK_F12, KeyCode::F12},
        {SDLK_F15, KeyCode::F15},
        {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_RSHIFT, KeyCode::RightShift},
        {SDLK_LCTRL, KeyCode::LeftControl},
        {SDLK_RALT, KeyCode::RightAlt},
        {SDLK_LGUI, KeyCode::LeftWindows},
        {SDLK_MODE, KeyCode::AltGr},
        {SDLK_NUMLOCKCLEAR, KeyCode::Numlock},
        {SDLK_PRINTSCREEN, KeyCode::Print},
        {SDLK_APPLICATION, KeyCode::Menu},
        // No engine key: dropped.
        {SDLK_AUDIOPLAY, KeyCode::None},
        {SDLK_F16, KeyCode::None},
        {0xE9, KeyCode::None}, // a letter of another layout
        {SDLK_UNKNOWN, KeyCode::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlInputTranslator::KeyFor(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
    // The engine's printable keys all have their SDL key.
    for (int code = 32; code < 128; ++code)
    {
        // Codes that have no KeyCode value are skipped. The others must map to themselves, since
        // both sides use the character code in this range; 97, for example, is SDLK_a and has to
        // come back as the KeyCode with value 97. A key added to the enum here without a mapping
        // fails this loop.
        if (EnumInfoOf<KeyCode>().FindByValue(code))
        {
            EXPECT_EQ(SdlInputTranslator::KeyFor(code), static_cast<KeyCode>(code)) << code;
        }
    }
}

TEST_F(SdlBackendTest, KeysReachTheSnapshotAndRepeatsAreNoPresses)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Push(Key(true, SDLK_F12));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F12));
    // The release is queued ahead of the late repeat. If the repeat counted as a press, F12 would
    // stay held with no release left to end it, and the checks after the next frame would see it.
    Push(Key(false, SDLK_F12));
    Push(Key(true, SDLK_F12, 1)); // a repeat arriving late: not a press
    // This key has no engine counterpart and is never released here, so it would keep AnyKey true
    // if it were not dropped.
    Push(Key(true, SDLK_AUDIOPLAY));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F12));
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::F12));
    EXPECT_FALSE(Input::AnyKey());
}

TEST_F(SdlBackendTest, TypedText)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    for (const char* typed : {"\xC3\xA9", "t\xC3\xA9"})
    {
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        // The copy stops one byte short of the buffer, and the event was zeroed above, so the text
        // always ends with a null.
        std::strncpy(text.text.text, typed, sizeof text.text.text - 1);
        Push(text);
    }
    Frame();
    // Two text events in one frame are joined in the order they arrived, with their UTF-8 bytes
    // unchanged.
    EXPECT_EQ(Input::InputString(), "\xC3\xA9t\xC3\xA9");
    // The string holds what was typed during one frame, so a frame without text empties it.
    Frame();
    EXPECT_EQ(Input::InputString(), "");
}

TEST_F(SdlBackendTest, FingersTakeTheLowestFreeSlotsAndTheirMouseEventsAreDropped)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    const SDL_TouchID screen = 3, otherScreen = 7;
    // Too large for 32 bits, so an id narrowed on its way through would no longer be the same
    // number. The engine's fingerId is the small slot number instead.
    const SDL_FingerID big = 1'000'000'000'000LL;
    Push(Finger(SDL_FINGERDOWN, screen, big, 0, 0));
    Push(Finger(SDL_FINGERDOWN, otherScreen, big, 1, 1)); // the same id on another device: another finger
    // SDL's companion mouse event for a finger. With touches on it must be ignored, or one tap
    // would count both as a touch and as a click.
    Push(MouseButton(true, SDL_BUTTON_LEFT, 0, 0, SDL_TOUCH_MOUSEID));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0, 479)); // top left
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(639, 0)); // bottom right
    EXPECT_FALSE(Input::GetMouseButton(0));

    Push(Finger(SDL_FINGERMOTION, screen, big, 0.5f, 0.5f));
    Push(Finger(SDL_FINGERUP, otherScreen, big, 1, 1));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The fractions are spread over the last pixel index, not the size: 0.5 * 639 is 319.5, and (1
    // - 0.5) * 479 is 239.5. The delta is measured from the earlier position (0, 479), hence 319.5
    // and -239.5.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(319.5f, 239.5f));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(319.5f, -239.5f));
    // A lifted finger is still listed for the frame in which it ends, which is why the count above
    // is 2; it is gone, and its slot free, one frame later.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);

    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Push(Finger(SDL_FINGERDOWN, otherScreen, 5, 0.25f, 0));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1); // slot 1 is free again

    // A real mouse still works beside the fingers.
    Push(MouseButton(true, SDL_BUTTON_RIGHT, 1, 1));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
}

// The counterpart of the test above: with touches off the finger event yields nothing, and the
// mouse event made from it is accepted. Either way one finger is reported once. The y of 240
// becomes 480 - 1 - 240 = 239.
TEST_F(SdlBackendTest, WithoutTouchesFingersAreLeftToTheirMouseEvents)
{
    ASSERT_NO_FATAL_FAILURE(Start(false));
    Push(Finger(SDL_FINGERDOWN, 3, 1, 0.5f, 0.5f));
    Push(MouseButton(true, SDL_BUTTON_LEFT, 320, 240, SDL_TOUCH_MOUSEID));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(320, 239, 0));
}

TEST_F(SdlBackendTest, LosingTheFocusReleasesEverythingHeld)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    Push(Key(true, SDLK_LSHIFT));
    Push(Key(true, SDLK_a));
    Push(MouseButton(true, SDL_BUTTON_MIDDLE, 1, 1));
    Push(Finger(SDL_FINGERDOWN, 1, 1, 0.5f, 0.5f));
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    // Released in a frame of its own, so the moment at which A goes up has passed before the focus
    // is lost.
    Push(Key(false, SDLK_a));
    Frame();
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Frame();
    // The real releases may go to another window once the focus is gone, so the backend makes them
    // up for whatever is still held. A touch is Canceled rather than Ended, so that it does not
    // pass for a finished tap.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::A)); // released before
    EXPECT_TRUE(Input::GetMouseButtonUp(2));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_FALSE(Input::AnyKey());
    EXPECT_EQ(Input::TouchCount(), 0);
    // The finger's end that comes after the focus is back changes nothing.
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    // The backend has already forgotten this finger; its late end must not bring back a touch.
    Push(Finger(SDL_FINGERUP, 1, 1, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"focus lost", "focus"}));
}

TEST_F(SdlBackendTest, GameControllersFeedTheirNamedAxesAndJoystickButtons)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto axis = [](SDL_JoystickID which, Uint8 axis, Sint16 value)
    {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = which;
        e.caxis.axis = axis;
        e.caxis.value = value;
        return e;
    };
    const auto button = [](SDL_JoystickID which, Uint8 button, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = which;
        e.cbutton.button = button;
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        return e;
    };
    // Two controllers by SDL's instance ids 7 and 3: numbered 1 and 2 in the order they first speak.
    Push(axis(7, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    Push(axis(7, SDL_CONTROLLER_AXIS_LEFTY, -32768)); // pushed up
    Push(axis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384));
    Push(button(3, SDL_CONTROLLER_BUTTON_A, true));
    Push(button(7, SDL_CONTROLLER_BUTTON_A, true));
    Push(button(7, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    Push(button(7, SDL_CONTROLLER_BUTTON_GUIDE, true)); // no axis, no key: dropped
    Frame();
    // Full deflection is exactly 1 in both directions although SDL's range is uneven, 32767 at one
    // end and -32768 at the other. The sign of y is turned, so that pushing up is positive. The
    // trigger's 16384 of 32767 is just over a half, hence the tolerance.
    EXPECT_EQ(Input::GetAxis("L_XAxis_1"), 1.0f);
    EXPECT_EQ(Input::GetAxis("L_YAxis_1"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("TriggersR_2"), 0.5f, 0.001f);
    EXPECT_EQ(Input::GetAxis("A_1"), 1.0f);
    EXPECT_EQ(Input::GetAxis("A_2"), 1.0f);
    // The d-pad arrives as buttons but feeds an axis, with left as -1.
    EXPECT_EQ(Input::GetAxis("DPad_XAxis_1"), -1.0f);
    // A controller button raises two keys: one for any joystick and one for the numbered
    // controller. Both controllers hold A here, so three keys go down.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Joystick1Button0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Joystick2Button0));

    // One controller lets go: the button of any joystick is still held by the other.
    Push(button(3, SDL_CONTROLLER_BUTTON_A, false));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Joystick2Button0));
    EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton0));
    EXPECT_EQ(Input::GetAxis("A_2"), 0.0f);

    // Removing controller 1 zeroes its axes and releases its buttons; a new controller takes the free number 1.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // In a removal event this is the instance id, the same number that the axis and button events
    // carry.
    removed.cdevice.which = 7;
    Push(removed);
    Frame();
    EXPECT_EQ(Input::GetAxis("L_XAxis_1"), 0.0f);
    EXPECT_EQ(Input::GetAxis("DPad_XAxis_1"), 0.0f);
    // The shared key goes up only now, as controller 1 was the last one holding A.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::JoystickButton0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Joystick1Button0));
    // An instance id not seen before. Number 2 still belongs to id 3, so the newcomer gets 1, and
    // with it the axis and key names that end in or contain 1.
    Push(button(9, SDL_CONTROLLER_BUTTON_START, true));
    Frame();
    EXPECT_EQ(Input::GetAxis("Start_1"), 1.0f);
    EXPECT_TRUE(Input::GetKey(KeyCode::Joystick1Button7));

    // Losing the focus releases what the controllers hold.
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Frame();
    EXPECT_EQ(Input::GetAxis("Start_1"), 0.0f);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Joystick1Button7));
}

// The minimise and restore events are sent twice, yet one pause and one resume are expected: a
// notification follows a change of state, not each window event.
TEST_F(SdlBackendTest, MinimisingPausesRestoringResumesAndClosingQuits)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    Frame();
    EXPECT_EQ(Screen::Width(), 640); // the last size stays
    Push(Window(SDL_WINDOWEVENT_RESTORED));
    Push(Window(SDL_WINDOWEVENT_RESTORED)); // restored from maximised: no pause to end
    Frame();
    EXPECT_FALSE(m_Player->HasQuit());
    Push(Window(SDL_WINDOWEVENT_CLOSE));
    Frame();
    EXPECT_TRUE(m_Player->HasQuit());
    EXPECT_EQ(Heard(), (std::vector<std::string>{"pause", "resume", "quit"}));
}

TEST_F(SdlBackendTest, AResizeReachesTheScreenAtTheNextFrame)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    SDL_SetWindowSize(m_Backend->Window(), 320, 200);
    // The window has already changed, but the engine takes the size over at a frame, so code
    // within one frame sees a single size.
    EXPECT_EQ(Screen::Width(), 640);
    Frame();
    EXPECT_EQ(Screen::Width(), 320);
    EXPECT_EQ(Screen::Height(), 200);
    Push(MouseMotion(0, 0));
    Frame();
    // The flip of y must use the new height: 200 - 1 - 0 is 199, where the old height would give
    // 479.
    EXPECT_EQ(Input::MousePosition(), Vector3(0, 199, 0));
}

TEST_F(SdlBackendTest, TheWindowShowsTheFrameThatCapturesReturn)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(1, 0, 0, 1));
    // The left half of the window: 0.5 * 640 = 320, so columns 0 to 319 are red and column 320 is
    // the first outside the camera, where opaque black is expected.
    camera->SetRect(Rect(0, 0, 0.5f, 1));
    Frame();
    const FrameImage frame = m_Player->GetBackend().CaptureFrame();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    const auto pixel = [&](int x, int y)
    {
        // Four bytes a pixel, rows packed without padding. The index is widened to size_t before
        // it is multiplied.
        const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 4];
        return Color32(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(pixel(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(pixel(319, 479), Color32(255, 0, 0, 255));
    EXPECT_EQ(pixel(320, 0), Color32(0, 0, 0, 255));

    // What the renderer shows is that frame.
    SDL_Renderer* renderer = SDL_GetRenderer(m_Backend->Window());
    ASSERT_NE(renderer, nullptr);
    std::vector<uint8_t> shown(frame.rgba.size());
    // RGBA32 means the byte order red, green, blue, alpha on any machine, and the pitch of 640 * 4
    // leaves no gaps between rows. The buffer therefore has the layout of the captured frame, and
    // the two vectors can be compared directly.
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shown.data(), 640 * 4), 0)
        << SDL_GetError();
    EXPECT_EQ(shown, frame.rgba);
}

TEST_F(SdlBackendTest, FramesWaitForTheFrameInterval)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Application::SetTargetFrameRate(25);
    Screen::SetVSyncCount(0); // no presenting in step with the display, which would let the limiter wake early
    Frame();
    Backend& backend = m_Player->GetBackend();
    // Its result is dropped: this call just sets a known start from which the next one is
    // measured.
    backend.WaitForNextFrame(0);
    const double before = backend.RealTime();
    const float dt = backend.WaitForNextFrame(0);
    const double after = backend.RealTime();
    // Never early; the frame time is the real time between the two starts.
    EXPECT_GE(dt, 0.04f * 0.999f);
    // The first reading is taken slightly after the earlier frame start, so dt may exceed the
    // difference by that little; the extra millisecond covers it. At 25 frames a second the lower
    // bound is 0.04 seconds, less a margin for rounding.
    EXPECT_LE(dt, after - before + 1e-3);
    Application::SetTargetFrameRate(0);
}

// The driver is replaced before Start opens the backend. Sound is optional, unlike the window:
// opening still succeeds, a null sink takes the device's place, and the log gets one line that is
// not an error.
TEST_F(SdlBackendTest, NoAudioDeviceIsOneLineAndTheSoundIsDropped)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_NE(dynamic_cast<NullAudioSink*>(m_Player->GetBackend().AudioOutput()), nullptr);
    EXPECT_EQ(m_Log.Count("SdlBackend: no audio device ("), 1);
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(SdlBackendTest, WithoutADisplayOrADriverThereIsNoWindow)
{
    // Takes back the dummy driver set by the constructor. With no driver named, a display has to
    // be found through the two variables removed next.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(SdlBackend::DisplayAvailable());
    std::string error;
    EXPECT_EQ(SdlBackend::Open({}, error), nullptr);
    EXPECT_EQ(error, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set");

    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_EQ(SdlBackend::Open({}, error), nullptr);
    // Naming a driver gets past the display check, and the failure then comes from the driver
    // itself. Only the start of the message is compared; searching backwards from position 0 can
    // match nowhere else.
    EXPECT_EQ(error.rfind("no video driver: ", 0), 0u) << error;
}

} // namespace
