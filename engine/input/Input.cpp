/*
 * Turns input reports that arrive at irregular times into one stable snapshot per frame. Report
 * calls fill the reported side of a single shared state: waiting key edges, tracked fingers and
 * latest values. BeginFrame moves that side into the shown side, from which the readers take their
 * values, so two reads within a frame agree. Latest values such as the mouse position are copied,
 * wheel notches and text are drained, and keys and touches advance by at most one change. Nothing
 * here locks, so reports, reads and BeginFrame must not overlap on different threads.
 */
#include "engine/input/Input.h"

#include "engine/base/Exception.h"
#include "engine/runtime/Console.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <set>
#include <utility>

namespace Engine
{

namespace
{

// A key or button: what the backend says now, and the edges not yet shown. Each snapshot shows at most one edge;
// at most two wait (a whole press and release), older full presses are dropped so the snapshot never lags.
struct Edge
{
    bool reported = false;
    // Edges still to be shown, 0 to 2. For a key the backend reports, held differs from reported
    // exactly when this is odd.
    uint8_t pending = 0;
    bool held = false;
    bool down = false;
    bool up = false;
};

void ReportEdge(Edge& e, bool down)
{
    // Repeats of the same state, such as a key's auto-repeat, add no edge.
    if (e.reported == down) return;
    e.reported = down;
    // Dropping two edges at once keeps the count odd or even, so held still ends at the last
    // reported state. Down, up, down before one snapshot counts 1, 2, 3 and becomes 1: the next
    // snapshot shows one press, still held.
    if (++e.pending > 2) e.pending -= 2;
}

void TakeEdge(Edge& e)
{
    e.down = e.up = false;
    if (e.pending == 0) return;
    --e.pending;
    // Edges alternate, so no direction is stored: flipping held gives it. After a press and
    // release pending is 2; the first call shows down with held true, the second up with held
    // false, the third clears both flags.
    e.held = !e.held;
    e.down = e.held;
    e.up = !e.held;
}

// Anything but None means the touch takes no more reports, though it may still have frames to
// show.
enum class TouchEnd : uint8_t
{
    None,
    Ended,
    Canceled,
    Dropped,
};

// A finger the backend reported, from its TouchDown to the frame after its last snapshot.
struct TrackedTouch
{
    int64_t platformId = 0;
    // Stays -1 while the finger waits, so it occupies no id.
    int fingerId = -1; // given in its first snapshot
    Vector2 position;  // the latest live position
    // Kept apart from position: a finger lifted before its first snapshot begins at its last live
    // position and reaches the lift point in its end frame.
    Vector2 endPosition;
    Vector2 shownPosition; // position in the last snapshot
    // Seconds gathered over Stationary frames since the last Began or Moved frame.
    float sinceChange = 0;
    int tapCount = 1;
    TouchEnd end = TouchEnd::None;
    bool shown = false;
    bool finished = false; // its last snapshot is taken; forgotten at the next one
};

constexpr int c_FirstMouseKey = static_cast<int>(KeyCode::Mouse0);
constexpr int c_FirstAnyJoystickKey = static_cast<int>(KeyCode::JoystickButton0);
// Start of one block with c_JoystickButtons codes per joystick: button b of joystick index j lies
// j * 20 + b further on, so index 1, button 3 is 23 past this code.
constexpr int c_FirstJoystickKey = static_cast<int>(KeyCode::Joystick1Button0);
constexpr int c_JoystickButtons = 20;
constexpr int c_Joysticks = 8;

bool Finite(const Vector2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Compares without tolerance, so a move by a fraction of a pixel still shows as Moved.
bool SamePosition(const Vector2& a, const Vector2& b)
{
    return a.x == b.x && a.y == b.y;
}

// Mouse0-6 and JoystickButton0-19 mirror other inputs; the backend does not report them.
bool IsMirrorKey(int code)
{
    return code >= c_FirstMouseKey && code < c_FirstJoystickKey;
}

// Built from the enum's member list on first use. Zero is left out, and so are values that would
// not fit the key array.
const std::bitset<Input::c_KeyCount>& DefinedKeys()
{
    static const std::bitset<Input::c_KeyCount> defined = []
    {
        std::bitset<Input::c_KeyCount> bits;
        for (const EnumMember& m : EnumInfoOf<KeyCode>().members)
            if (m.value > 0 && m.value < Input::c_KeyCount) bits[static_cast<size_t>(m.value)] = true;
        return bits;
    }();
    return defined;
}

bool IsKey(int code)
{
    return code > 0 && code < Input::c_KeyCount && DefinedKeys()[static_cast<size_t>(code)];
}

// Axis names, sorted for lookups without allocation. Index 0 is the wheel.
struct AxisTable
{
    std::vector<std::pair<std::string, int>> sorted;
    int count = 0;

    int Find(std::string_view name) const
    {
        // The first entry not below the name is either the name itself or shows that it is absent,
        // which gives -1.
        const auto it = std::lower_bound(sorted.begin(), sorted.end(), name,
                                         [](const auto& entry, std::string_view n) { return entry.first < n; });
        return it != sorted.end() && it->first == name ? it->second : -1;
    }
};

// Indices are handed out before the sort and travel with their names, so they follow controller
// order, not the alphabet: L_XAxis_1 is 1, Start_1 is 18, L_XAxis_2 is 19, and count ends at 289.
// The wheel must be added first because GetAxis and ReportAxis single out index 0.
const AxisTable& Axes()
{
    static const AxisTable table = []
    {
        static constexpr const char* c_ControllerAxes[] = {
            "L_XAxis", "L_YAxis", "R_XAxis", "R_YAxis", "DPad_XAxis", "DPad_YAxis", "LS",        "RS",   "A",
            "B",       "X",       "Y",       "LB",      "RB",         "TriggersL",  "TriggersR", "Back", "Start"};
        AxisTable t;
        t.sorted.emplace_back("Mouse ScrollWheel", t.count++);
        for (int controller = 1; controller <= 16; ++controller)
            for (const char* axis : c_ControllerAxes)
                t.sorted.emplace_back(std::string(axis) + "_" + std::to_string(controller), t.count++);
        std::sort(t.sorted.begin(), t.sorted.end());
        return t;
    }();
    return table;
}

struct InputState
{
    std::array<Edge, Input::c_KeyCount> keys{};
    std::array<Edge, Input::c_MouseButtonCount> mouseButtons{};
    Vector2 reportedMouse;
    Vector2 mouse;
    Vector2 reportedScroll;
    Vector2 scroll;
    float wheelScale = 0.1f;
    // Both axis vectors get their full size from the table, so an index that Find returns for a
    // known name is in range.
    std::vector<float> reportedAxes = std::vector<float>(static_cast<size_t>(Axes().count), 0.0f);
    std::vector<float> axes = std::vector<float>(static_cast<size_t>(Axes().count), 0.0f);
    // Names already logged. The transparent comparator lets GetAxis search with a string_view
    // without building a string.
    std::set<std::string, std::less<>> unknownAxes;
    Vector3 reportedAcceleration = Vector3(0, -1, 0);
    Vector3 acceleration = Vector3(0, -1, 0);
    DeviceOrientation reportedOrientation = DeviceOrientation::Unknown;
    DeviceOrientation orientation = DeviceOrientation::Unknown;
    bool reportedSplashFinished = true;
    bool splashFinished = true;
    std::string reportedText;
    std::string text;
    std::vector<TrackedTouch> tracked;
    std::vector<Touch> touches;
    bool anyKey = false;
    bool anyKeyDown = false;

    InputState()
    {
        // Up to 32 fingers, neither list has to grow during a frame.
        tracked.reserve(32);
        touches.reserve(32);
    }
};

InputState& State()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static InputState* state = new InputState();
    return *state;
}

// Null for a code with no key, which the getters turn into false.
const Edge* KeyEdge(KeyCode key)
{
    const int code = static_cast<int>(key);
    return IsKey(code) ? &State().keys[static_cast<size_t>(code)] : nullptr;
}

const Edge* MouseEdge(int button)
{
    return button >= 0 && button < Input::c_MouseButtonCount ? &State().mouseButtons[static_cast<size_t>(button)]
                                                             : nullptr;
}

// Skips touches that have ended, so the platform may reuse an id while the old touch still has
// frames to show. Use the pointer before tracked gains or loses an element.
TrackedTouch* LiveTouch(int64_t platformId)
{
    for (TrackedTouch& t : State().tracked)
        if (t.platformId == platformId && t.end == TouchEnd::None) return &t;
    return nullptr;
}

// With ids 0 and 2 taken this returns 1. The loop ends because n tracked touches can block at most
// n ids.
int LowestFreeFingerId(const std::vector<TrackedTouch>& tracked)
{
    for (int id = 0;; ++id)
    {
        const bool used =
            std::any_of(tracked.begin(), tracked.end(), [id](const TrackedTouch& t) { return t.fingerId == id; });
        if (!used) return id;
    }
}

void TakeKeys(InputState& s)
{
    // Real keys and buttons advance first; the mirrors below are then rebuilt from them and must
    // not take edges of their own.
    for (int code = 1; code < Input::c_KeyCount; ++code)
        if (!IsMirrorKey(code)) TakeEdge(s.keys[static_cast<size_t>(code)]);
    for (Edge& button : s.mouseButtons)
        TakeEdge(button);
    // Copies the whole edge after it was taken, so a mirror key and its mouse button agree in the
    // same frame.
    for (int b = 0; b < Input::c_MouseButtonCount; ++b)
        s.keys[static_cast<size_t>(c_FirstMouseKey + b)] = s.mouseButtons[static_cast<size_t>(b)];
    for (int b = 0; b < c_JoystickButtons; ++b)
    {
        Edge any;
        for (int j = 0; j < c_Joysticks; ++j)
        {
            const Edge& e = s.keys[static_cast<size_t>(c_FirstJoystickKey + j * c_JoystickButtons + b)];
            // Each flag is combined on its own: if one joystick releases the button while another
            // keeps it down, held and up are both true.
            any.held = any.held || e.held;
            any.down = any.down || e.down;
            any.up = any.up || e.up;
        }
        s.keys[static_cast<size_t>(c_FirstAnyJoystickKey + b)] = any;
    }
    // Runs last because the mouse buttons count here only through their mirror keys.
    s.anyKey = s.anyKeyDown = false;
    for (const Edge& e : s.keys)
    {
        s.anyKey = s.anyKey || e.held;
        s.anyKeyDown = s.anyKeyDown || e.down;
    }
}

void TakeTouches(InputState& s, float dt)
{
    // Touches that showed their last frame in the previous snapshot go only now. Until then they
    // blocked their ids, so no new finger could take one in that same frame.
    std::erase_if(s.tracked, [](const TrackedTouch& t) { return t.finished; });
    // A finger gone before its first snapshot is never seen.
    std::erase_if(s.tracked, [](const TrackedTouch& t) { return !t.shown && t.end == TouchEnd::Dropped; });
    s.touches.clear();
    for (TrackedTouch& t : s.tracked)
    {
        // New fingers wait for the second loop, after the continuing ones have been handled.
        if (!t.shown) continue;
        if (t.end == TouchEnd::Dropped)
        {
            // Vanished: no last frame, but its id stays taken for this frame.
            t.finished = true;
            continue;
        }
        Touch touch;
        touch.fingerId = t.fingerId;
        touch.tapCount = t.tapCount;
        if (t.end != TouchEnd::None)
        {
            touch.phase = t.end == TouchEnd::Ended ? TouchPhase::Ended : TouchPhase::Canceled;
            touch.position = t.endPosition;
            touch.deltaPosition = t.endPosition - t.shownPosition;
            // Includes the Stationary time before the end. At 0.016 s per frame, two Stationary
            // frames show 0.016 and 0.032, and a Moved or Ended frame after them shows 0.048.
            touch.deltaTime = t.sinceChange + dt;
            t.finished = true;
        }
        else if (!SamePosition(t.position, t.shownPosition))
        {
            touch.phase = TouchPhase::Moved;
            touch.position = t.position;
            touch.deltaPosition = t.position - t.shownPosition;
            touch.deltaTime = t.sinceChange + dt;
            t.sinceChange = 0;
            // The next delta starts here, so several moves between two snapshots add up to one.
            t.shownPosition = t.position;
        }
        else
        {
            touch.phase = TouchPhase::Stationary;
            touch.position = t.position;
            t.sinceChange += dt;
            touch.deltaTime = t.sinceChange;
        }
        s.touches.push_back(touch);
    }
    // New fingers, in the order they touched; an end reported already shows in the next frame.
    for (TrackedTouch& t : s.tracked)
    {
        if (t.shown) continue;
        // Fingers get ids one after another, each seeing those just given, so two new fingers on
        // an empty screen get 0 and 1.
        t.fingerId = LowestFreeFingerId(s.tracked);
        t.shown = true;
        t.shownPosition = t.position;
        t.sinceChange = 0;
        Touch touch;
        touch.fingerId = t.fingerId;
        touch.phase = TouchPhase::Began;
        touch.position = t.position;
        touch.tapCount = t.tapCount;
        s.touches.push_back(touch);
    }
    // A new finger may have filled a gap below older ones, so list order is not yet id order. Ids
    // are unique here, so there are no ties.
    std::sort(s.touches.begin(), s.touches.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
}

} // namespace

// ---- reading ----

int Input::TouchCount()
{
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index)
{
    const auto& touches = State().touches;
    if (index < 0 || static_cast<size_t>(index) >= touches.size())
        throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    return touches[static_cast<size_t>(index)];
}

Vector3 Input::MousePosition()
{
    return Vector3(State().mouse.x, State().mouse.y, 0.0f);
}

bool Input::GetMouseButton(int button)
{
    const Edge* e = MouseEdge(button);
    return e && e->held;
}
bool Input::GetMouseButtonDown(int button)
{
    const Edge* e = MouseEdge(button);
    return e && e->down;
}
bool Input::GetMouseButtonUp(int button)
{
    const Edge* e = MouseEdge(button);
    return e && e->up;
}

Vector2 Input::MouseScrollDelta()
{
    return State().scroll;
}

float Input::GetAxis(std::string_view name)
{
    InputState& s = State();
    const int index = Axes().Find(name);
    if (index < 0)
    {
        if (s.unknownAxes.find(name) == s.unknownAxes.end())
        {
            s.unknownAxes.emplace(name);
            Console::LogError("Input axis '" + std::string(name) + "' is not set up");
        }
        return 0.0f;
    }
    // The scale applies at reading time, so a changed scale affects the current frame's notches at
    // once.
    if (index == 0) return s.scroll.y * s.wheelScale;
    return s.axes[static_cast<size_t>(index)];
}

float Input::ScrollWheelScale()
{
    return State().wheelScale;
}
void Input::SetScrollWheelScale(float scale)
{
    if (std::isfinite(scale)) State().wheelScale = scale;
}

bool Input::GetKey(KeyCode key)
{
    const Edge* e = KeyEdge(key);
    return e && e->held;
}
bool Input::GetKeyDown(KeyCode key)
{
    const Edge* e = KeyEdge(key);
    return e && e->down;
}
bool Input::GetKeyUp(KeyCode key)
{
    const Edge* e = KeyEdge(key);
    return e && e->up;
}
bool Input::AnyKey()
{
    return State().anyKey;
}
bool Input::AnyKeyDown()
{
    return State().anyKeyDown;
}

const std::vector<KeyCode>& Input::AllKeyCodes()
{
    static const std::vector<KeyCode> codes = []
    {
        std::vector<KeyCode> all;
        for (int code = 1; code < c_KeyCount; ++code)
            if (IsKey(code)) all.push_back(static_cast<KeyCode>(code));
        return all;
    }();
    return codes;
}

Vector3 Input::Acceleration()
{
    return State().acceleration;
}
Engine::DeviceOrientation Input::DeviceOrientation()
{
    return State().orientation;
}
bool Input::SplashScreenFinished()
{
    return State().splashFinished;
}
const std::string& Input::InputString()
{
    return State().text;
}

// ---- reports ----

void Input::ReportTouchDown(int64_t platformId, const Vector2& position, int tapCount)
{
    if (!Finite(position) || LiveTouch(platformId)) return;
    TrackedTouch t;
    t.platformId = platformId;
    t.position = position;
    // Counts below 1 are raised to 1, the value of a single touch.
    t.tapCount = std::max(tapCount, 1);
    State().tracked.push_back(t);
}

void Input::ReportTouchMove(int64_t platformId, const Vector2& position)
{
    TrackedTouch* t = LiveTouch(platformId);
    if (t && Finite(position)) t->position = position;
}

void Input::ReportTouchUp(int64_t platformId, const Vector2& position)
{
    TrackedTouch* t = LiveTouch(platformId);
    if (!t || !Finite(position)) return;
    t->end = TouchEnd::Ended;
    t->endPosition = position;
}

void Input::ReportTouchCancel(int64_t platformId)
{
    if (TrackedTouch* t = LiveTouch(platformId))
    {
        t->end = TouchEnd::Canceled;
        // A cancel brings no position, so the last live one stands in for the end frame.
        t->endPosition = t->position;
    }
}

void Input::ReportTouchDrop(int64_t platformId)
{
    // Needs no end position, because TakeTouches shows no end frame for a dropped touch.
    if (TrackedTouch* t = LiveTouch(platformId)) t->end = TouchEnd::Dropped;
}

void Input::ReportMousePosition(const Vector2& position)
{
    if (Finite(position)) State().reportedMouse = position;
}

void Input::ReportMouseButton(int button, bool down)
{
    if (button >= 0 && button < c_MouseButtonCount) ReportEdge(State().mouseButtons[static_cast<size_t>(button)], down);
}

void Input::ReportScroll(const Vector2& notches)
{
    if (Finite(notches)) State().reportedScroll += notches;
}

void Input::ReportKey(KeyCode key, bool down)
{
    const int code = static_cast<int>(key);
    // Mirror keys are refused because TakeKeys derives them and would never take their waiting
    // edges.
    if (IsKey(code) && !IsMirrorKey(code)) ReportEdge(State().keys[static_cast<size_t>(code)], down);
}

void Input::ReportText(std::string_view utf8)
{
    State().reportedText.append(utf8);
}

void Input::ReportAxis(std::string_view name, float value)
{
    const int index = Axes().Find(name);
    // Index 0 is the wheel, which is computed from the scroll, so only indices above it are
    // stored.
    if (index > 0 && std::isfinite(value)) State().reportedAxes[static_cast<size_t>(index)] = value;
}

void Input::ReportAcceleration(const Vector3& gravityUnits)
{
    if (Finite(gravityUnits)) State().reportedAcceleration = gravityUnits;
}

void Input::ReportDeviceOrientation(Engine::DeviceOrientation orientation)
{
    const int value = static_cast<int>(orientation);
    if (value >= 0 && value <= static_cast<int>(Engine::DeviceOrientation::FaceDown))
        State().reportedOrientation = orientation;
}

void Input::ReportSplashScreenFinished(bool finished)
{
    State().reportedSplashFinished = finished;
}

// ---- snapshot ----

void Input::BeginFrame(float unscaledDeltaTime)
{
    InputState& s = State();
    // A NaN, infinite or negative frame time counts as 0, which keeps the touch times finite and
    // stops them from running backwards.
    const float dt = std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0 ? unscaledDeltaTime : 0.0f;
    TakeKeys(s);
    TakeTouches(s, dt);
    s.mouse = s.reportedMouse;
    s.scroll = s.reportedScroll;
    // Notches belong to one frame; without this reset they would be shown again in the next.
    s.reportedScroll = Vector2();
    s.axes = s.reportedAxes; // same size: copies without allocating
    s.acceleration = s.reportedAcceleration;
    s.orientation = s.reportedOrientation;
    s.splashFinished = s.reportedSplashFinished;
    // The swap hands over the new text without copying. What comes back is the previous frame's
    // text, so it must be cleared before further reports append to it.
    s.text.swap(s.reportedText);
    s.reportedText.clear();
}

void Input::ResetForTests()
{
    // Also restores the wheel scale to 0.1 and forgets the logged axis names, so an unknown axis
    // logs again.
    State() = InputState{};
}

} // namespace Engine
