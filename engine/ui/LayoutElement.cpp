/*
 * Stores authored layout sizes and requests a new layout through LayoutPass::MarkDirty only when a
 * value really changes; the size setters in the header all go through Set.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/LayoutPass.h"

namespace Engine
{

void LayoutElement::Set(float& field, float value)
{
    if (field == value) return;
    field = value;
    LayoutPass::MarkDirty();
}

void LayoutElement::SetIgnoreLayout(bool ignore)
{
    if (m_IgnoreLayout == ignore) return;
    m_IgnoreLayout = ignore;
    LayoutPass::MarkDirty();
}

void LayoutElement::SetLayoutPriority(int priority)
{
    if (m_LayoutPriority == priority) return;
    m_LayoutPriority = priority;
    LayoutPass::MarkDirty();
}

} // namespace Engine
