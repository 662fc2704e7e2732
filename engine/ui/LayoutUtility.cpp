/*
 * Reduces the layout sources on one node to a single number per query. Combined feeds them one by
 * one to Take, from the list cached by LayoutPass during a run and otherwise from the node's
 * components, filtered for activity here. Both routes use the same rule, and the result is the
 * fallback when no source has a say.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/base/Mathf.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/RectNode.h"

#include <climits>

namespace Engine
{

namespace
{
// Order does not matter to the outcome. With priority 0 giving 50, then priority 1 giving 30, then
// priority 1 giving 40, the value goes 50, 30, 40: a higher priority may lower it, an equal one
// can only raise it. A source answering -1 changes nothing, however high its priority.
template <class Read>
void Take(const LayoutSource& source, Read read, float& value, int& priority)
{
    const float v = read(source);
    if (!(v >= 0.0f)) return; // negative or NaN: no say
    if (source.LayoutPriority() > priority)
    {
        value = v;
        priority = source.LayoutPriority();
    }
    else if (source.LayoutPriority() == priority && v > value)
        value = v;
}

template <class Read>
float Combined(const RectNode& rect, float fallback, Read read)
{
    float value = fallback;
    // The lowest possible priority lets the first source with a usable value replace the fallback,
    // even if its own priority is negative.
    int priority = INT_MIN;
    // During a layout run the node's sources are read once, at its start.
    std::span<LayoutSource* const> cached;
    if (LayoutPass::CachedSources(rect, cached))
    {
        for (const LayoutSource* source : cached)
            Take(*source, read, value, priority);
        // An empty cached list is a full answer too: the node has no enabled sources, so the
        // components are not searched again.
        return value;
    }
    const SceneObject* object = rect.Owner();
    if (!object || !object->ActiveInHierarchy()) return fallback;
    for (const auto& c : object->Components())
    {
        const auto* source = dynamic_cast<const LayoutSource*>(c.Get());
        if (!source) continue;
        if (const auto* b = dynamic_cast<const Behaviour*>(c.Get()); b && !b->IsActiveAndEnabled()) continue;
        Take(*source, read, value, priority);
    }
    return value;
}
} // namespace

float LayoutUtility::GetMinSize(const RectNode& rect, int axis)
{
    return Combined(rect, 0.0f, [axis](const LayoutSource& s) { return s.LayoutMinSize(axis); });
}

float LayoutUtility::GetPreferredSize(const RectNode& rect, int axis)
{
    // The two sizes can come from different sources: a minimum of 80 beside a preferred size of 50
    // gives 80. Linear groups rely on this when they interpolate from minimum to preferred.
    return Mathf::Max(GetMinSize(rect, axis),
                      Combined(rect, 0.0f, [axis](const LayoutSource& s) { return s.LayoutPreferredSize(axis); }));
}

float LayoutUtility::GetFlexibleSize(const RectNode& rect, int axis)
{
    return Combined(rect, 0.0f, [axis](const LayoutSource& s) { return s.LayoutFlexibleSize(axis); });
}

// One enabled element that asks for it is enough; priorities play no part. A node without an owner
// is reported as ignored, so groups leave it out.
bool LayoutUtility::IgnoresLayout(const RectNode& rect)
{
    std::span<LayoutSource* const> cached;
    if (LayoutPass::CachedSources(rect, cached))
    {
        for (const LayoutSource* source : cached)
            if (const auto* element = dynamic_cast<const LayoutElement*>(source); element && element->IgnoreLayout())
                return true;
        return false;
    }
    const SceneObject* object = rect.Owner();
    if (!object) return true;
    for (const auto& c : object->Components())
        if (const auto* element = dynamic_cast<const LayoutElement*>(c.Get());
            element && !element->IsDestroyed() && element->IsActiveAndEnabled() && element->IgnoreLayout())
            return true;
    return false;
}

} // namespace Engine
