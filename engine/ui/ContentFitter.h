#pragma once
// Engine::ContentFitter: sizes its own object's rectangle, along each axis, to the minimum or preferred size its
// layout sources give (a layout group's children, a label's text), for the current anchors.

#include "engine/base/Enum.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/LayoutSource.h"

namespace Engine
{

void RegisterUiTypes();

class ContentFitter : public Behaviour, public LayoutController
{
public:
    QB_NESTED_ENUM(FitMode, int, Unconstrained = 0, MinSize = 1, PreferredSize = 2)

    ContentFitter() = default;

    FitMode HorizontalFit() const { return m_HorizontalFit; }
    void SetHorizontalFit(FitMode fit);
    FitMode VerticalFit() const { return m_VerticalFit; }
    void SetVerticalFit(FitMode fit);

    void SetLayout(int axis) override;
    bool ControlsSelf() const override { return true; }

private:
    friend void RegisterUiTypes();
    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;
};

} // namespace Engine
