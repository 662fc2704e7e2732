#pragma once
// Uninput: the input manager, a manager singleton of the creator table that the application root drives every frame.
// Once per platform frame (whoever calls FrameUpdate first) it samples keys, acceleration, device and screen
// orientation and the screen size, turns the platform's touches (mobile) or the three mouse buttons (desktop) into a
// table of at most 20 touch records with phases of its own, and runs a small gesture recogniser on that table.
//
// Readers take TouchCount() and the first that many records of Touches(). A tap is one touch in phase Leave that never
// Moved. A touch that began over an on-screen control is Invalid, then InvalidLeave, for its whole life.
// Positions are screen pixels from the bottom-left corner; relative values divide them by the screen size.
//
// Sections: touch records and features; life cycle and frame step; the touch table; keys and keyboard; motion and
// orientation; screen; gestures; state.
//
// The frame step allocates nothing: the tables are fixed arrays, records copy by value, the key lists keep their
// capacity. Main thread only.

#include "engine/base/Event.h"
#include "engine/base/Hashtable.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/input/Input.h"
#include "engine/runtime/Screen.h"
#include "framework/core/QBManager.h"
#include "framework/input/DeviceOrientationUpdater.h"
#include "framework/util/IntPair.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class Camera;
class SceneObject;
} // namespace Engine

namespace QBTools
{

class Uninput : public QBManager<Uninput>
{
public:
    // ---- touch records and features ----

    // A touch's phase in one frame. Leave: ended or cancelled this frame; Invalid: a live touch the game must ignore;
    // InvalidLeave: an invalid touch that ended this frame; None: an empty slot.
    QB_NESTED_ENUM(EPhase, int, Began = 0, Stationary = 1, Moved = 2, Leave = 3, Invalid = 4, InvalidLeave = 5,
                   None = 6)
    // Feature bits served by the frame step (all by default).
    QB_NESTED_ENUM(EFeatureType, int, None = 0, KeyboardInput = 1, Keyboard = 2, Motion = 4, Screen = 8, Touch = 16,
                   Gesture = 64, All = 255)

    // One touch record, a plain value copied between tables.
    struct STouch
    {
        EPhase Phase = EPhase::None;
        // Left its began position by the tolerance at some time in its life.
        bool Moved = false;
        // Pixels from the bottom-left corner.
        Engine::Vector2 Position;
        // Position divided per axis by the screen size.
        Engine::Vector2 RelativePosition;
        // Position and RelativePosition in the frame the touch began.
        Engine::Vector2 BeganPosition;
        Engine::Vector2 RelativeBeganPosition;
        // Seconds since the touch's previous sample.
        float DeltaTime = 0;
        // Pixels moved since the previous sample, and the same divided by the screen size.
        Engine::Vector2 DeltaPosition;
        Engine::Vector2 RelativeDeltaPosition;
        // The platform's finger id, or the mouse button (0 left, 1 right, 2 middle); -1 in an empty record.
        int32_t FingerID = -1;
        // The platform's tap count (0 for mouse buttons).
        int32_t TapCount = 0;

        // Field by field (vectors compare approximately).
        friend bool operator==(const STouch&, const STouch&) = default;
    };

    static constexpr int c_MaxTouchCount = 20;
    static constexpr int c_MaxMouseButton = 3;
    static constexpr float c_FingerToleranceBase = 10;
    static constexpr float c_ScreenDpiLowReference = 125;
    static constexpr float c_ScreenDpiNormalReference = 160;

    using TouchTable = std::array<STouch, c_MaxTouchCount>;

    // ---- gestures ----

    QB_NESTED_ENUM(EGestureStates, int, Freeing = 0, Waiting = 1, InitSingle = 2, TrackingSingle = 3, InitDouble = 4,
                   TrackingDouble = 5, Analysing = 6)
    QB_NESTED_ENUM(EFiringGesture, int, None = 0, LeftMove = 1, RightMove = 2, UpMove = 3, DownMove = 4, PinchIn = 5,
                   PinchOut = 6, SingleTap = 7, DoubleTap = 8, TripleTap = 9, LongTap = 10)
    QB_NESTED_ENUM(EGestureInfos, int, None = 0, LongTapEnd = 1, LongTapStart = 2, PinchStart = 3, PinchEnd = 4)

    // ---- keyboard ----

    QB_NESTED_ENUM(EKeyboardType, int, Default = 0, ASCIICapable = 1, NumbersAndPunctuation = 2, URL = 3, NumberPad = 4,
                   PhonePad = 5, NamePhonePad = 6, EmailAddress = 7)

    using DeviceOrientationUpdater = QBTools::DeviceOrientationUpdater;

    using TouchCountChanger = Engine::Delegate<void(int from, int to)>;
    using InputEventHandler = Engine::Delegate<void()>;
    using GestureRecognizer = Engine::Delegate<void(EFiringGesture gesture, Engine::Value data)>;
    using KeyboardNotifier = Engine::Delegate<void(std::string itemId, std::string text)>;
    using DeviceOrientationChanger =
        Engine::Delegate<void(Engine::DeviceOrientation from, Engine::DeviceOrientation to)>;
    using ScreenOrientationChanger =
        Engine::Delegate<void(Engine::ScreenOrientation from, Engine::ScreenOrientation to)>;
    using ResolutionChanger = Engine::Delegate<void()>;
    using ResolutionChangerDetailed = Engine::Delegate<void(int oldWidth, int oldHeight, int newWidth, int newHeight)>;

    // ---- events (listeners add and remove themselves; each is raised only with listeners) ----

    // The number of live touches changed (previous frame's count, this frame's). Also raised by the editor digit keys.
    static Engine::Event<int, int>& OnTouchCountChanged();
    // At the end of the feature steps of a frame with a live touch or a change of the scroll-wheel value.
    static Engine::Event<>& OnInputEvent();
    // A gesture was recognised this frame; the data is none.
    static Engine::Event<EFiringGesture, Engine::Value>& OnGestureRecognized();
    // An on-screen keyboard request ended (item id, typed text).
    static Engine::Event<std::string, std::string>& OnKeyboardEnded();
    // The plain / interface device-orientation tracker changed (previous, current).
    static Engine::Event<Engine::DeviceOrientation, Engine::DeviceOrientation>& OnDeviceOrientationChanged();
    static Engine::Event<Engine::DeviceOrientation, Engine::DeviceOrientation>& OnDeviceOrientationGUIChanged();
    // The screen orientation changed (previous, current).
    static Engine::Event<Engine::ScreenOrientation, Engine::ScreenOrientation>& OnScreenOrientationChanged();
    // The screen size changed. For each change the detailed event (old width, old height, new width, new height) comes
    // first, then the plain one. The first frame step reports a change from (-1, -1).
    static Engine::Event<>& OnScreenResolutionChanged();
    static Engine::Event<int, int, int, int>& OnScreenResolutionChangedDetailed();

    // ---- life cycle and frame step ----

    Uninput();

    // The creator registered in the singleton table (see SingletonConstructor::StandardCreateInstance).
    static Engine::Ptr<QBObject> CreateInstance();

    // The manager's scene object, then the start of both orientation trackers, of the screen (orientation, dpi) and
    // of the touch table (empty records, tolerances by platform).
    void Initialize() override;
    void Shutdown() override;
    void Clear() override;
    // The frame step, at most once per platform frame (Engine::Time::FrameCount): child components, then (unless
    // overridden) keys, keyboard, motion, screen and touches by feature bit, OnInputEvent, then the gestures.
    void FrameUpdate() override;

    // The singleton serves any of `features`.
    static bool IsEnabled(EFeatureType features);
    // Sets or clears `features` on the singleton.
    static void ActivateFeature(EFeatureType features, bool on);

    // ---- the touch table (static readers act on the singleton) ----

    // Live records at the head of Touches(). The setter takes 0 to 20; any other count is refused with an "Error" line.
    static int TouchCount();
    static void SetTouchCount(int count);
    // The final table, compacted in finger-id order; read indices 0 to TouchCount() - 1. The reference stays valid
    // for the whole run; its records change at each frame step.
    static const TouchTable& Touches();
    static void SetTouches(const TouchTable& touches);
    // The count before its last change.
    static int LastTouchCount();
    // False when one of the live records is Invalid or InvalidLeave (true with no touch).
    static bool AreTouchesValid();
    // The mouse position of the last desktop fill, in pixels.
    static Engine::Vector2 MousePosition();
    // This frame's "Mouse ScrollWheel" value.
    static float Roll();
    // Per-axis movement per frame, in pixels, that keeps an already moved touch Moved.
    static float ContinuousFingerTolerance();
    static void SetContinuousFingerTolerance(float pixels);
    // Per-axis distance from the began position, in pixels, that first marks a touch as moved.
    static float BeganFingerTolerance();
    static void SetBeganFingerTolerance(float pixels);
    // Run the over-the-controls check after each touch update (true by default).
    static bool DetectMouseOverUI();
    static void SetDetectMouseOverUI(bool detect);
    // Treat input as mobile touches on a platform that is not mobile (a remote test device feeding the editor).
    static bool UseRemoteTestDevice();
    static void SetUseRemoteTestDevice(bool use);
    // An Android or iPhone platform, or UseRemoteTestDevice.
    static bool IsMobilePlatform();
    // The screen dpi used by the tolerances over 160.
    static float DpiScale();
    // The screen dpi used by the tolerances and the gesture components (160 when the platform reported below 100).
    float ScreenDpi() const { return m_ScreenDpi; }

    // Marks live record `i` (0 to TouchCount() - 1) Invalid, or InvalidLeave when it is in phase Leave, in the final
    // table and in the raw slot of its finger, so the mark lasts for the touch's life. An index outside the live
    // records, or a record whose finger lies outside 0-19, changes nothing and logs an "Error" line.
    static void InvalidateTouch(int i);
    // The inverse: Invalid becomes Stationary, InvalidLeave becomes Leave; other phases stay. Same checks.
    static void CancelTouchInvalidation(int i);
    // The over-the-controls check through the UIWrapper hooks: invalidates the first touch in phase Began that lies
    // over a control and returns true; false when none does or a hook is missing ("Error" line).
    static bool InvalidateTouch();

    // ---- keys and keyboard ----

    // Keys held / pressed in this frame, in ascending code order. Valid until the next frame step.
    static const std::vector<Engine::KeyCode>& PressedKeys();
    static void SetPressedKeys(const std::vector<Engine::KeyCode>& keys);
    static const std::vector<Engine::KeyCode>& KeysDown();
    static void SetKeysDown(const std::vector<Engine::KeyCode>& keys);
    // Opens an on-screen keyboard request: outside macOS and Windows it stores `itemId`; the request ends at the next
    // frame step with an empty text (OnKeyboardEnded). No keyboard is shown.
    static void OpenKeyboard(const std::string& itemId, const std::string& text, EKeyboardType type);
    // Always false: no on-screen keyboard is shown.
    static bool IsKeyboardOpened();

    // ---- motion and orientation ----

    // The last accelerometer sample in units of gravity ((0, -1, 0) at rest); simulated by keys in the editor.
    static Engine::Vector3 Acceleration();
    static void SetAcceleration(const Engine::Vector3& acceleration);
    // Default of both trackers, read when the manager is made.
    static inline Engine::DeviceOrientation s_DefaultDeviceOrientation = Engine::DeviceOrientation::LandscapeLeft;
    // The filtered orientations of the game's tracker (Unknown disabled) and of the interface's (Unknown, FaceUp and
    // FaceDown disabled). A setter forces a value for the tracker's next update.
    static Engine::DeviceOrientation DeviceOrientation();
    static void SetDeviceOrientation(Engine::DeviceOrientation orientation);
    static Engine::DeviceOrientation DeviceOrientationGUI();
    static void SetDeviceOrientationGUI(Engine::DeviceOrientation orientation);
    // Enables or disables one orientation of a tracker; values outside 0-6 are ignored.
    static void EnableDeviceOrientation(Engine::DeviceOrientation orientation, bool enabled);
    static void EnableDeviceOrientationGUI(Engine::DeviceOrientation orientation, bool enabled);
    static bool IsDeviceOrientationEnabled(Engine::DeviceOrientation orientation);
    static bool IsDeviceOrientationGUIEnabled(Engine::DeviceOrientation orientation);

    // ---- screen ----

    static inline Engine::ScreenOrientation s_DefaultScreenOrientation = Engine::ScreenOrientation::LandscapeLeft;
    // This frame step's screen orientation, and whether it is LandscapeLeft or LandscapeRight.
    static Engine::ScreenOrientation ScreenOri();
    static void SetScreenOri(Engine::ScreenOrientation orientation);
    static bool IsLandscape();
    static void SetIsLandscape(bool landscape);
    // The screen's auto-rotation permissions: landscape left, landscape right, portrait, portrait upside down.
    static void ActivateScreenAutoRotate(bool left, bool right, bool up, bool down);
    // `v` rotated by the last seen screen orientation.
    static Engine::Vector2 TransformWithOrientation(const Engine::Vector2& v);
    // Screenshot aids: a camera to capture (no reader) and a plane resized to the screen's aspect by StartScreenshot.
    static Engine::Ptr<Engine::Camera> CameraToCapture();
    static void SetCameraToCapture(const Engine::Ptr<Engine::Camera>& camera);
    static Engine::Ptr<Engine::SceneObject> ExchangePlane();
    static void SetExchangePlane(const Engine::Ptr<Engine::SceneObject>& plane);
    // A legacy device flag; always false.
    static bool IsFourthGenAppleDevice();
    // A new table from graphics chip name to the largest texture side in pixels.
    static Engine::Hashtable ComputeMaxTextureSizeByGPU();

    // Parts of the start-up and of the frame step, callable alone.
    void StartScreenshot();
    void UpdateScreenshot() {}
    void StartAutoRotation() {}
    void StartKeyboard() {}
    void StartScreenOrientation();
    void StartMotion();
    void UpdateKeyboardInput() { CheckInputKey(); }
    void UpdateMotion();
    void UpdateScreen();

    // ---- gestures (static properties act on the singleton) ----

    // The gesture recognised in this frame step, None otherwise.
    static EFiringGesture Gesture();
    static void SetGesture(EFiringGesture gesture);
    // Long-tap and pinch phase information of this frame step.
    static EGestureInfos GestureInfo();
    static void SetGestureInfo(EGestureInfos info);
    // Progress of a long touch: 0 at 0.5 s, 1 at 1 s of still time.
    static float LongTouchInfoValue();
    static void SetLongTouchInfoValue(float value);
    // The two fingers' squared distance over the one when the pinch started.
    static float PinchValue();
    static void SetPinchValue(float value);
    // The next touch starts a new multi-tap.
    static void ResetContext();
    // Seconds within which touch starts count as one multi-tap (0.185).
    float MultipleTimeDelay() const { return m_MultipleTimeDelay; }
    void SetMultipleTimeDelay(float seconds) { m_MultipleTimeDelay = seconds; }
    // Records `gesture` as this frame's and ends the multi-tap.
    void FireGesture(EFiringGesture gesture);
    void StartGesture() {}
    EGestureStates GestureState() const { return m_GestureState; }

    // Tests only: empties every event and restores the static settings.
    static void ResetForTests();

private:
    // Touch table (UninputTouch.cpp).
    void StartTouch();
    void InitFingerTolerance();
    void UpdateTouch();
    void PrepareTouches();
    void ComputePlatformTouches();
    void FillMobileTouches();
    void EnsureMobileTouches();
    void FillPCTouches();
    void UpdatePCTouch(int button, bool keepPhase);
    // The move test of a touch still down: its raw record against the previous frame's record of its slot.
    void ComputeTouchMove(STouch& raw, const STouch& previous, bool keepPhase) const;
    void ComputeFinalTouches();
    void ReportEditorDigitKeys();
    bool InvalidateTouchesOverUi();
    // The raw slot of live record `i`, or -1 with an "Error" line naming `operation`.
    int RawSlotOfLiveTouch(int i, const char* operation) const;
    void MarkTouch(int i, const char* operation, bool invalidate);

    // Keys, keyboard, motion, screen (UninputDevice.cpp).
    void CheckInputKey();
    void UpdateKeyboard();
    void UpdateAcceleration();
    void SimulateAcceleration();
    void UpdateDeviceOrientation();
    void StartScreen();
    void UpdateScreenOrientation();
    void UpdateScreenResolution();

    // Gestures (UninputGesture.cpp).
    void UpdateGesture();
    void DetectGesture();
    void InitGestureWithOneFinger(const Engine::Vector2& p0);
    void UpdateGestureWithOneFinger(const Engine::Vector2& p0);
    void InitGestureWithTwoFingers(const Engine::Vector2& p0, const Engine::Vector2& p1);
    void UpdateGestureWithTwoFingers(const Engine::Vector2& p0, const Engine::Vector2& p1);
    void UpdateWaiting();
    void FakeComputerGesture();

    bool Serves(EFeatureType feature) const;

    // ---- state: touches ----
    bool m_Overridden = false;
    EFeatureType m_EnableFeatures = EFeatureType::All;
    int32_t m_LastUpdateFrame = -1;
    STouch m_EmpyTouch;
    // The raw and previous tables swap roles each frame.
    TouchTable m_TouchTableA{};
    TouchTable m_TouchTableB{};
    TouchTable* m_Touches = &m_TouchTableA;
    TouchTable* m_PreviousTouches = &m_TouchTableB;
    TouchTable m_FinalTouches{};
    int32_t m_TouchCount = 0;
    int32_t m_PreviousTouchCount = 0;
    int32_t m_LastTouchCount = 0;
    float m_ContinuousFingerTolerance = 1;
    float m_BeganFingerTolerance = 1;
    float m_Roll = 0;
    float m_PreviousRoll = 0;
    Engine::Vector2 m_MousePosition;
    bool m_DetectMouseOverUI = true;
    float m_ScreenDpi = 125;
    float m_DpiScale = 1;

    // ---- state: keys, motion, screen ----
    const std::vector<Engine::KeyCode>* m_KeyCodes = nullptr;
    std::vector<Engine::KeyCode> m_PressedKeys;
    std::vector<Engine::KeyCode> m_KeysDown;
    std::string m_KeyboardItemID;
    DeviceOrientationUpdater m_OrientationUpdater;
    DeviceOrientationUpdater m_OrientationGUIUpdater;
    Engine::Vector3 m_Acceleration = Engine::Vector3(0, -1, 0);
    Engine::Ptr<Engine::Camera> m_CameraToCapture;
    Engine::Ptr<Engine::SceneObject> m_ExchangePlane;
    Engine::ScreenOrientation m_ScreenOrientation = Engine::ScreenOrientation::LandscapeLeft;
    Engine::ScreenOrientation m_PreviousScreenOrientation = Engine::ScreenOrientation::LandscapeLeft;
    Engine::ScreenOrientation m_LastValidScreenOrientation = Engine::ScreenOrientation::LandscapeLeft;
    bool m_IsLandscape = true;
    bool m_FourthGenDevice = false;
    bool m_FourthGenDeviceInit = false;
    IntPair m_ScreenResolution{-1, -1};

    // ---- state: gestures ----
    float m_MultipleTimeDelay = 0.185f;
    bool m_UseGest = true;
    int32_t m_MaxDistTrigger = 1600;
    int32_t m_MinDistTrigger = 25;
    int32_t m_DBTapDistTrigger = 225;
    float m_LongTouchMinDelay = 0.5f;
    float m_LongTouchDelay = 1.0f;
    float m_LongTouchInfoValue = 0;
    float m_TouchDelay = 0;
    EGestureStates m_GestureState = EGestureStates::Waiting;
    EFiringGesture m_FiredGesture = EFiringGesture::None;
    EGestureInfos m_GestureInfo = EGestureInfos::None;
    Engine::Vector2 m_Finger0StartPos;
    int32_t m_FingersBaseDist = 0;
    float m_LastTap = 0;
    bool m_LongTapTrackOn = false;
    int32_t m_TapCount = 0;
    float m_PinchValue = 0;
};

} // namespace QBTools
