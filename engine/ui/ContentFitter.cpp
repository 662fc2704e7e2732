/*
 * Resizes the owner's rectangle along one axis to its measured minimum or preferred size; setting
 * a fit mode marks the layout dirty.
 */
#include "engine/ui/ContentFitter.h"

#include "engine/ui/LayoutPass.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectNode.h"

namespace Engine
{

void ContentFitter::SetHorizontalFit(FitMode fit)
{
    m_HorizontalFit = fit;
    LayoutPass::MarkDirty();
}

void ContentFitter::SetVerticalFit(FitMode fit)
{
    m_VerticalFit = fit;
    LayoutPass::MarkDirty();
}

void ContentFitter::SetLayout(int axis)
{
    RectNode* rect = Owner() ? RectNode::Of(*Owner()) : nullptr;
    const FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    // Returning before the measurement leaves an unconstrained axis at the size it already has.
    if (!rect || fit == FitMode::Unconstrained) return;
    const int a = axis == 0 ? 0 : 1;
    const float size =
        fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, a) : LayoutUtility::GetPreferredSize(*rect, a);
    rect->SetSizeAlongAnchors(a, size);
}

} // namespace Engine
