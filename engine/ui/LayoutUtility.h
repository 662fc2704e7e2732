#pragma once
// Engine::LayoutUtility: the sizes the layout sources of an object agree on (see LayoutSource): sources are the
// enabled components of an active object; without any, every size is 0.

namespace Engine
{

class RectNode;

class LayoutUtility
{
public:
    static float GetMinSize(const RectNode& rect, int axis);
    // Never below the minimum size.
    static float GetPreferredSize(const RectNode& rect, int axis);
    static float GetFlexibleSize(const RectNode& rect, int axis);
    // True when a LayoutElement on the object asks the layout to leave it out.
    static bool IgnoresLayout(const RectNode& rect);
};

} // namespace Engine
