#pragma once
// Engine::LayoutSource: what a component tells the layout about the size its object wants along each axis (0
// horizontal, 1 vertical). Images and labels give their content's size, layout groups their children's, a
// LayoutElement the sizes authored on it. LayoutSource::LayoutMinSize and the like are read through LayoutUtility,
// which combines the sources of one object.

namespace Engine
{

class LayoutSource
{
public:
    virtual ~LayoutSource() = default;

    // Called by the layout pass on every source, children before parents: for axis 0, then (once the widths are set)
    // for axis 1. Sources that compute their sizes from their children do it here.
    virtual void CalculateLayoutInput(int axis) { (void)axis; }
    // The sizes along an axis, in the object's local units. A negative value leaves that size to other sources.
    virtual float LayoutMinSize(int axis) const = 0;
    virtual float LayoutPreferredSize(int axis) const = 0;
    // How much of the space left over the object takes, relative to its siblings (0: none).
    virtual float LayoutFlexibleSize(int axis) const = 0;
    // Among the sources of one object, the highest priority that gives a value wins; equal priorities give the
    // largest value.
    virtual int LayoutPriority() const { return 0; }
};

// A component that sets rectangles during the layout pass: a layout group (its children's) or a content fitter
// (its own). Parents are set before their children; on one object the self controllers go first.
class LayoutController
{
public:
    virtual ~LayoutController() = default;
    virtual void SetLayout(int axis) = 0;
    virtual bool ControlsSelf() const { return false; }
};

} // namespace Engine
