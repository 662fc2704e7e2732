/*
 * Resizes a rect to fit its label's preferred size, within limits, along the controlled axes.
 * Refresh() looks up the rects and forces one pass; RefreshInternal() does the measuring, at once
 * or on the next frame, and records its inputs so that unchanged frames return early.
 */
#include "framework/data/localization/TextSizer.h"

#include "engine/base/Mathf.h"
#include "framework/util/EngineExtensions.h"

namespace QBTools::UI
{

Engine::Vector2 TextSizer::SelfSize() const
{
    return m_SelfRectTransform ? m_SelfRectTransform->Size() : Engine::Vector2(0, 0);
}

float TextSizer::MinX() const
{
    return Controls(Mode::Horizontal) ? MinSize.x : SelfSize().x - Padding.x;
}
float TextSizer::MinY() const
{
    return Controls(Mode::Vertical) ? MinSize.y : SelfSize().y - Padding.y;
}
float TextSizer::MaxX() const
{
    // An uncontrolled axis measures against its present inner width: size 200 with padding 10
    // gives 190.
    return Controls(Mode::Horizontal) ? MaxSize.x : SelfSize().x - Padding.x;
}
float TextSizer::MaxY() const
{
    return Controls(Mode::Vertical) ? MaxSize.y : SelfSize().y - Padding.y;
}

void TextSizer::Refresh(bool immediate)
{
    // Forcing matters after a change to the limits or padding, which the early-return test does
    // not compare.
    m_ForceRefresh = true;
    m_IsTextNull = !m_Text;
    if (m_Text) m_TextRectTransform = Engine::RectNode::Of(m_Text->GetSceneObject());
    m_SelfRectTransform = Engine::RectNode::Of(GetSceneObject());
    EngineExtensions::IsValid(m_SelfRectTransform, Name() + ".RectNode");
    if (immediate) RefreshInternal();
}

void TextSizer::OnFrame()
{
    QBBehaviour::OnFrame();
    RefreshInternal();
}

void TextSizer::RefreshInternal()
{
    // The label may have gone since the last Refresh.
    if (m_IsTextNull || !m_Text) return;
    const std::string& text = m_Text->Text();
    const Engine::Vector2 size = SelfSize();
    if (text == m_LastText && (size - m_LastSize).SqrMagnitude() < 1e-10f && !m_ForceRefresh &&
        ControlAxes == m_LastControlAxes)
        return;
    const Engine::Vector2 preferred = m_Text->PreferredSize(MaxX(), MaxY());
    // Clamped by hand: a maximum below the minimum leaves the minimum, as the limits are read in this order.
    auto clamp = [](float v, float low, float high) { return Engine::Mathf::Max(low, Engine::Mathf::Min(v, high)); };
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!Controls(axis == 0 ? Mode::Horizontal : Mode::Vertical)) continue;
        // Padding is added after clamping, so the limits bound the text alone: preferred 250,
        // maximum 200 and padding 10 give 210.
        const float length =
            axis == 0 ? clamp(preferred.x, MinX(), MaxX()) + Padding.x : clamp(preferred.y, MinY(), MaxY()) + Padding.y;
        if (m_SelfRectTransform) m_SelfRectTransform->SetSizeAlongAnchors(axis, length);
        if (ResizeTextObject && m_TextRectTransform) m_TextRectTransform->SetSizeAlongAnchors(axis, length);
    }
    m_LastText = text;
    // Read again after resizing; keeping the earlier size would make this pass's own change
    // trigger another one.
    m_LastSize = SelfSize();
    m_ForceRefresh = false;
    m_LastControlAxes = ControlAxes;
}

} // namespace QBTools::UI
