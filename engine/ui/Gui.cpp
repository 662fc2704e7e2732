/*
 * Runs the immediate-mode controls over one shared state. RunPass resets the per-pass part, reads
 * the pointer once and lets the world call the behaviours, whose controls append to the draw list
 * as they are called. An interactive control takes the next id, has Interact compare it with the
 * pressed control, and then picks its look. The pressed and focused ids outlive the pass, so they
 * find their control again only if the calls before it stay the same in number.
 */
#include "engine/ui/Gui.h"

#include "engine/base/Exception.h"
#include "engine/input/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine
{

namespace
{

// The fixed text metric: every character this many ems wide, lines this many ems apart.
constexpr float c_CharacterWidth = 0.55f;
constexpr float c_LineSpacing = 1.17f;

// This frame's pointer, in GUI space (pixels from the top-left corner).
struct Pointer
{
    Vector2 position;
    bool down = false; // went down this frame
    bool up = false;   // went up this frame
    bool held = false;
};

// The skin, hot and keyboard carry over from pass to pass. Ids start at 1, which leaves 0 free to
// mean no control.
struct State
{
    bool inPass = false;
    Engine::Color color = Engine::Color::White();
    Engine::Color backgroundColor = Engine::Color::White();
    Engine::Color contentColor = Engine::Color::White();
    GuiSkin skin = GuiSkin::Default();
    GuiDrawList list;
    int nextId = 0;
    int hot = 0;
    int keyboard = 0;
    // A control took this frame's press / the focused field took this frame's typed text.
    bool pressTaken = false;
    bool typedTaken = false;
    Pointer pointer;
    // Lines of the text being laid out (views into the caller's text).
    std::vector<std::string_view> lines;
};

State& Get()
{
    // Built on first use, so GuiSkin::Default() does not run during static initialisation.
    static State state;
    return state;
}

void RequirePass(const char* control)
{
    if (!Get().inPass)
        throw InvalidOperationException(std::string("Gui.") + control + "() can only be called inside OnImmediateGui");
}

Pointer ReadPointer()
{
    Pointer p;
    const auto height = static_cast<float>(Screen::Height());
    // The mouse wins over touches while its left button is held or changes; the release frame
    // counts too, or the control would miss the end of the press.
    const bool mouseActive = Input::GetMouseButton(0) || Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0);
    if (!mouseActive && Input::TouchCount() > 0)
    {
        const Touch touch = Input::GetTouch(0);
        // Input has y upward from the bottom, so it is flipped: on a screen 1080 high, y 1000
        // becomes 80.
        p.position = Vector2(touch.position.x, height - touch.position.y);
        p.down = touch.phase == TouchPhase::Began;
        // A cancelled touch counts as a release, so no control stays pressed after it.
        p.up = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        p.held = !p.up;
        return p;
    }
    const Vector3 mouse = Input::MousePosition();
    p.position = Vector2(mouse.x, height - mouse.y);
    p.down = Input::GetMouseButtonDown(0);
    p.up = Input::GetMouseButtonUp(0);
    p.held = Input::GetMouseButton(0);
    return p;
}

Rect Inset(const Rect& r, const GuiStyle::Padding& padding)
{
    // Padding larger than the rectangle gives a size of 0, not a negative one; WrapParagraph then
    // leaves the text unwrapped.
    return Rect(r.x + padding.left, r.y + padding.top, std::max(0.0f, r.width - padding.left - padding.right),
                std::max(0.0f, r.height - padding.top - padding.bottom));
}

// Splits one paragraph into lines that fit `width`, breaking at spaces; a word wider than the width stays whole.
void WrapParagraph(std::string_view paragraph, float width, float fontSize, std::vector<std::string_view>& out)
{
    if (width <= 0 || Gui::LineWidth(paragraph, fontSize) <= width)
    {
        out.push_back(paragraph);
        return;
    }
    size_t start = 0;
    while (start < paragraph.size())
    {
        // npos means that the line has no word yet. The first word is accepted unmeasured, so a
        // word that is too wide gets its own line and the loop still advances.
        size_t lineEnd = std::string_view::npos;
        size_t scan = start;
        while (true)
        {
            // Tries one more word each round, measuring from the line's start. At font size 10 a
            // character is 5.5 wide, so with width 40 "aaa bbb cc" takes "aaa bbb" (38.5), refuses
            // the whole (55) and leaves "cc" for the next line.
            size_t wordEnd = paragraph.find(' ', scan);
            if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
            if (lineEnd != std::string_view::npos &&
                Gui::LineWidth(paragraph.substr(start, wordEnd - start), fontSize) > width)
                break;
            lineEnd = wordEnd;
            if (wordEnd == paragraph.size()) break;
            scan = wordEnd + 1;
        }
        out.push_back(paragraph.substr(start, lineEnd - start));
        start = lineEnd;
        // Drops the spaces at the break, so the next line starts with a word and trailing spaces
        // add no empty line.
        while (start < paragraph.size() && paragraph[start] == ' ')
            ++start;
    }
}

// Adds the text runs of `text` laid out in `area` by the style.
void AddText(const Rect& area, std::string_view text, const GuiStyle& style, const GuiStyleState& state)
{
    if (text.empty()) return;
    State& s = Get();
    const Rect content = Inset(area, style.padding);
    const float fontSize = Gui::FontSize(style);
    const float lineHeight = Gui::LineHeight(fontSize);

    s.lines.clear();
    size_t start = 0;
    // The test includes text.size() so that a final line break still yields its empty last line:
    // "a\n" gives "a" and "".
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        // Removes the carriage return of a CRLF line end.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (style.wordWrap)
            WrapParagraph(paragraph, content.width, fontSize, s.lines);
        else
            s.lines.push_back(paragraph);
        start = end + 1;
    }

    // The alignment is read as a three by three grid, row by row: 5 gives row 1 and column 2, so
    // centred vertically and right aligned.
    const int anchor = static_cast<int>(style.alignment);
    const int row = std::clamp(anchor / 3, 0, 2);
    const int column = std::clamp(anchor % 3, 0, 2);
    const float blockHeight = lineHeight * static_cast<float>(s.lines.size());
    float top = content.y;
    // Two lines at font size 10 make a block of 23.4; in a content height of 40 it starts 8.3
    // down. A block taller than the content starts above it by half the excess.
    if (row == 1) top += (content.height - blockHeight) / 2;
    if (row == 2) top += content.height - blockHeight;
    const Engine::Color color = state.textColor * s.color * s.contentColor;
    for (size_t i = 0; i < s.lines.size(); ++i)
    {
        const std::string_view line = s.lines[i];
        const float width = Gui::LineWidth(line, fontSize);
        float x = content.x;
        if (column == 1) x += (content.width - width) / 2;
        if (column == 2) x += content.width - width;
        s.list.AddText(Rect(x, top + lineHeight * static_cast<float>(i), width, lineHeight), line, fontSize, color,
                       content);
    }
}

void AddBackground(const Rect& area, GuiBackground background)
{
    State& s = Get();
    s.list.AddBackground(area, background, s.color * s.backgroundColor);
}

// A state's look, or the normal one when the state has no background of its own.
const GuiStyleState& Look(const GuiStyle& style, const GuiStyleState& state)
{
    // The state is replaced as a whole, so its text colour counts only if it also has a
    // background.
    return state.background != GuiBackground::None ? state : style.normal;
}

// The press and release of one interactive control.
struct Interaction
{
    bool inside = false;
    bool clicked = false;
    // Pressed and still held.
    bool active = false;
};

Interaction Interact(int id, const Rect& area, bool takesFocus)
{
    State& s = Get();
    const Pointer& p = s.pointer;
    Interaction result;
    result.inside = area.Contains(p.position);
    // Of overlapping controls, the one called first takes the press. A press on a control that
    // takes no focus also clears the keyboard focus.
    if (p.down && result.inside && !s.pressTaken)
    {
        s.pressTaken = true;
        s.hot = id;
        s.keyboard = takesFocus ? id : 0;
    }
    // Checked after the press, so a press and release within one frame still make a click. A
    // release outside ends the press without a click.
    if (s.hot == id && p.up)
    {
        s.hot = 0;
        result.clicked = result.inside;
    }
    // Does not ask for the pointer to be inside, so a slider keeps following a drag that leaves
    // its rectangle.
    result.active = s.hot == id && p.held;
    return result;
}

// The focused field's edit: typed characters appended, '\b' (or the Backspace key) removes the last character.
void ApplyTypedText(std::string& text)
{
    // For "é", stored as C3 A9, the loop removes A9 and the last step removes C3, so no partial
    // character remains.
    const auto removeLast = [&text]
    {
        // A UTF-8 character: its continuation bytes, then its first byte.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
            text.pop_back();
        if (!text.empty()) text.pop_back();
    };
    const std::string& typed = Input::InputString();
    bool sawBackspace = false;
    for (const char c : typed)
    {
        // Unsigned, because the bytes of non-ASCII characters can be negative as char and would
        // fail the 0x20 test below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\b')
        {
            sawBackspace = true;
            // Applied in typing order: "ab\bc" adds "ac".
            removeLast();
        }
        else if (byte >= 0x20 && byte != 0x7F)
            text.push_back(c);
    }
    // The key counts only when the typed text held no '\b'; otherwise one press reported both ways
    // would remove two characters.
    if (!sawBackspace && Input::GetKeyDown(KeyCode::Backspace)) removeLast();
}

// A control that only shows: its background and its text in the normal look.
void StaticControl(const char* control, const Rect& position, std::string_view text, const GuiStyle& style)
{
    // Takes no id, so labels and boxes can come and go without renumbering the interactive
    // controls after them.
    RequirePass(control);
    AddBackground(position, style.normal.background);
    AddText(position, text, style, style.normal);
}

int NextId()
{
    return ++Get().nextId;
}

} // namespace

// ---- colours and skin ----

const Engine::Color& Gui::Color()
{
    return Get().color;
}
void Gui::SetColor(const Engine::Color& color)
{
    // Works outside a pass too, but RunPass sets the three colours back to white before any
    // behaviour runs.
    Get().color = color;
}
const Engine::Color& Gui::BackgroundColor()
{
    return Get().backgroundColor;
}
void Gui::SetBackgroundColor(const Engine::Color& color)
{
    Get().backgroundColor = color;
}
const Engine::Color& Gui::ContentColor()
{
    return Get().contentColor;
}
void Gui::SetContentColor(const Engine::Color& color)
{
    Get().contentColor = color;
}
const GuiSkin& Gui::Skin()
{
    return Get().skin;
}
void Gui::SetSkin(const GuiSkin& skin)
{
    // The skin is copied, so later changes to the caller's object have no effect here.
    Get().skin = skin;
}

// ---- controls ----

void Gui::Label(const Rect& position, std::string_view text)
{
    Label(position, text, Get().skin.label);
}

void Gui::Label(const Rect& position, std::string_view text, const GuiStyle& style)
{
    StaticControl("Label", position, text, style);
}

void Gui::Box(const Rect& position, std::string_view text)
{
    Box(position, text, Get().skin.box);
}

void Gui::Box(const Rect& position, std::string_view text, const GuiStyle& style)
{
    StaticControl("Box", position, text, style);
}

bool Gui::Button(const Rect& position, std::string_view text)
{
    return Button(position, text, Get().skin.button);
}

bool Gui::Button(const Rect& position, std::string_view text, const GuiStyle& style)
{
    RequirePass("Button");
    // The id is taken whether or not the pointer is near, which keeps the numbering of later
    // controls independent of the pointer.
    const Interaction i = Interact(NextId(), position, false);
    // The pressed look goes before hover and stays while the button is held, even with the pointer
    // dragged outside.
    const GuiStyleState& look = i.active   ? Look(style, style.active)
                                : i.inside ? Look(style, style.hover)
                                           : style.normal;
    AddBackground(position, look.background);
    AddText(position, text, style, look);
    return i.clicked;
}

std::string Gui::TextField(const Rect& position, std::string_view text)
{
    return TextField(position, text, Get().skin.textField);
}

std::string Gui::TextField(const Rect& position, std::string_view text, const GuiStyle& style)
{
    RequirePass("TextField");
    State& s = Get();
    const int id = NextId();
    const Interaction i = Interact(id, position, true);
    std::string edited(text);
    // Read after Interact, so a field pressed in this frame already takes this frame's typed text.
    const bool focused = s.keyboard == id;
    if (focused && !s.typedTaken)
    {
        // Focus can move during a pass: an earlier field edits, then a later one takes the press.
        // This flag keeps the same text from going into both.
        s.typedTaken = true;
        ApplyTypedText(edited);
    }
    const GuiStyleState& look = focused    ? Look(style, style.focused)
                                : i.inside ? Look(style, style.hover)
                                           : style.normal;
    AddBackground(position, look.background);
    AddText(position, edited, style, look);
    return edited;
}

float Gui::HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue)
{
    RequirePass("HorizontalSlider");
    State& s = Get();
    // The ends may be given in reverse, such as 10 on the left and 0 on the right, so the limits
    // are sorted first.
    const float low = std::min(leftValue, rightValue);
    const float high = std::max(leftValue, rightValue);
    // NaN fails every comparison and would pass through the min and max below unchanged.
    if (std::isnan(value)) value = leftValue;
    value = std::min(std::max(value, low), high);

    const Interaction i = Interact(NextId(), position, false);
    // The thumb is never wider than the slider, so the travel does not go negative.
    const float thumbWidth = std::min(s.skin.sliderThumbWidth, position.width);
    const float travel = position.width - thumbWidth;
    // In the release frame the slider is no longer active; testing clicked as well lets a release
    // inside set the final value.
    if (i.active || i.clicked)
    {
        // Centres the thumb on the pointer. With x 10, width 110 and thumb 10 the travel is 100,
        // so a pointer at 65 gives (65 - 10 - 5) / 100 = 0.5, which is 5 on a range from 0 to 10.
        const float t =
            travel > 0 ? std::clamp((s.pointer.position.x - position.x - thumbWidth / 2) / travel, 0.0f, 1.0f) : 0.0f;
        value = std::min(std::max(leftValue + (rightValue - leftValue) * t, low), high);
    }
    const float span = rightValue - leftValue;
    // Equal ends or an infinite span give no usable fraction, so the thumb rests at the left end.
    const float t = span != 0 && std::isfinite(span) ? std::clamp((value - leftValue) / span, 0.0f, 1.0f) : 0.0f;
    AddBackground(position, s.skin.horizontalSlider.normal.background);
    const GuiStyle& thumb = s.skin.horizontalSliderThumb;
    AddBackground(Rect(position.x + travel * t, position.y, thumbWidth, position.height),
                  (i.active ? Look(thumb, thumb.active) : thumb.normal).background);
    return value;
}

bool Gui::Toggle(const Rect& position, bool value, std::string_view text)
{
    return Toggle(position, value, text, Get().skin.toggle);
}

bool Gui::Toggle(const Rect& position, bool value, std::string_view text, const GuiStyle& style)
{
    RequirePass("Toggle");
    const Interaction i = Interact(NextId(), position, false);
    // Flipped before drawing, so the box shows the new value in the frame of the click.
    if (i.clicked) value = !value;
    const float side = std::min(Get().skin.toggleBoxSize, position.height);
    const GuiStyleState& look = value ? Look(style, style.onNormal) : style.normal;
    // The box is centred vertically: a side of 14 in a height of 20 starts 3 down.
    AddBackground(Rect(position.x, position.y + (position.height - side) / 2, side, side), look.background);
    // The text is laid out in the full rectangle, so the style's left padding has to make room for
    // the box.
    AddText(position, text, style, style.normal);
    return value;
}

// ---- text metrics ----

float Gui::FontSize(const GuiStyle& style)
{
    // Zero or a negative size means the style sets none.
    return style.fontSize > 0 ? style.fontSize : c_DefaultFontSize;
}

float Gui::LineWidth(std::string_view line, float fontSize)
{
    // Characters, not bytes: UTF-8 continuation bytes and control characters take no room.
    size_t characters = 0;
    for (const char c : line)
    {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80 && byte >= 0x20 && byte != 0x7F) ++characters;
    }
    // "héllo" is six bytes but five characters, so at size 14 it measures 5 * 0.55 * 14 = 38.5.
    return static_cast<float>(characters) * c_CharacterWidth * fontSize;
}

float Gui::LineHeight(float fontSize)
{
    return c_LineSpacing * fontSize;
}

// ---- the frame ----

bool Gui::InPass()
{
    return Get().inPass;
}

const GuiDrawList& Gui::DrawList()
{
    return Get().list;
}

int Gui::HotControl()
{
    return Get().hot;
}

int Gui::KeyboardControl()
{
    return Get().keyboard;
}

// The draw list is cleared here and not after the pass, so the backend can read it in between. The
// press is also ended here after the pass, because the pressed control may not have been called in
// the release frame and hot would stay set.
void Gui::RunPass()
{
    State& s = Get();
    s.list.Clear();
    s.nextId = 0;
    s.pressTaken = false;
    s.typedTaken = false;
    s.color = s.backgroundColor = s.contentColor = Engine::Color::White();
    // One snapshot serves the whole pass, so every control answers to the same pointer.
    s.pointer = ReadPointer();
    s.inPass = true;
    World::Get().ImmediateGuiPass();
    s.inPass = false;
    // A release ends any press, over a control or not; a press on no control takes the focus away.
    if (s.pointer.up) s.hot = 0;
    // Only after the pass is it known that no control took the press. Until then the focused field
    // keeps its focus and still receives the text typed in this frame.
    if (s.pointer.down && !s.pressTaken) s.keyboard = 0;
}

void Gui::ResetForTests()
{
    // Replaces the carried-over state as well: skin, pressed control and focus.
    Get() = State{};
}

} // namespace Engine
