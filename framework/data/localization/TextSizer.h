#pragma once
// TextSizer: fits a rectangle to the preferred size of a rich-text label, within limits and with padding (popup
// texts, the heads-up bar's header and clue texts). Along each axis that ControlAxes names, the sizer's own
// rectangle (and the label's, with ResizeTextObject) takes the label's preferred size for the width and height
// limits, clamped to MinSize .. MaxSize, plus Padding. Along an axis it does not control, the limits are the own
// rectangle's current size minus the padding, so that the text wraps at the width it has.
//
// It resizes at most once per frame (its frame pass), and only after the text, its own size or ControlAxes changed
// or a refresh was forced; it stays idle until its first Refresh finds a label.

#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/TextLabel.h"
#include "framework/core/QBBehaviour.h"

#include <string>

namespace QBTools
{
void RegisterDataTypes();
}

namespace QBTools::UI
{

class TextSizer : public QBBehaviour
{
public:
    // Bit 1 horizontal, bit 2 vertical.
    QB_NESTED_ENUM(Mode, int, None = 0, Horizontal = 1, Vertical = 2, Both = 3)

    // The measured label (authored).
    const Engine::Ptr<Engine::TextLabel>& Text() const { return m_Text; }
    void SetText(Engine::Ptr<Engine::TextLabel> label) { m_Text = std::move(label); }
    bool ResizeTextObject = true;
    Engine::Vector2 Padding = Engine::Vector2(0, 0);
    Engine::Vector2 MaxSize = Engine::Vector2(1000, Engine::Mathf::Infinity);
    Engine::Vector2 MinSize = Engine::Vector2(0, 0);
    Mode ControlAxes = Mode::Both;

    // The limits of the measured size (see the file comment).
    virtual float MinX() const;
    virtual float MinY() const;
    virtual float MaxX() const;
    virtual float MaxY() const;

    // Forces the next resize pass and re-reads the label and the rectangles; with `immediate` the pass runs now,
    // otherwise at the next frame pass. Nothing happens without a label.
    virtual void Refresh(bool immediate);

    void OnFrame() override;

    // The state of the last resize pass.
    bool ForceRefresh() const { return m_ForceRefresh; }
    const std::string& LastText() const { return m_LastText; }
    const Engine::Vector2& LastSize() const { return m_LastSize; }

private:
    friend void QBTools::RegisterDataTypes();
    void RefreshInternal();
    bool Controls(Mode axis) const { return (static_cast<int>(ControlAxes) & static_cast<int>(axis)) != 0; }
    Engine::Vector2 SelfSize() const;

    Engine::Ptr<Engine::TextLabel> m_Text;
    bool m_ForceRefresh = false;
    std::string m_LastText;
    Mode m_LastControlAxes = Mode::None;
    Engine::Vector2 m_LastSize = Engine::Vector2(0, 0);
    bool m_IsTextNull = true;
    Engine::Ptr<Engine::RectNode> m_TextRectTransform;
    Engine::Ptr<Engine::RectNode> m_SelfRectTransform;
};

} // namespace QBTools::UI
