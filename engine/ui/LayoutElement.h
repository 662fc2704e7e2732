#pragma once
// Engine::LayoutElement: sizes authored for the layout of its object, over what its image or label would give
// (priority 1). A negative size (the default) is not given. With IgnoreLayout the layout group of the parent leaves
// the object where it is.

#include "engine/scene/Behaviour.h"
#include "engine/ui/LayoutSource.h"

namespace Engine
{

void RegisterUiTypes();

class LayoutElement : public Behaviour, public LayoutSource
{
public:
    LayoutElement() = default;

    bool IgnoreLayout() const { return m_IgnoreLayout; }
    void SetIgnoreLayout(bool ignore);
    float MinWidth() const { return m_MinWidth; }
    void SetMinWidth(float v) { Set(m_MinWidth, v); }
    float MinHeight() const { return m_MinHeight; }
    void SetMinHeight(float v) { Set(m_MinHeight, v); }
    float PreferredWidth() const { return m_PreferredWidth; }
    void SetPreferredWidth(float v) { Set(m_PreferredWidth, v); }
    float PreferredHeight() const { return m_PreferredHeight; }
    void SetPreferredHeight(float v) { Set(m_PreferredHeight, v); }
    float FlexibleWidth() const { return m_FlexibleWidth; }
    void SetFlexibleWidth(float v) { Set(m_FlexibleWidth, v); }
    float FlexibleHeight() const { return m_FlexibleHeight; }
    void SetFlexibleHeight(float v) { Set(m_FlexibleHeight, v); }
    void SetLayoutPriority(int priority);

    float LayoutMinSize(int axis) const override { return axis == 0 ? m_MinWidth : m_MinHeight; }
    float LayoutPreferredSize(int axis) const override { return axis == 0 ? m_PreferredWidth : m_PreferredHeight; }
    float LayoutFlexibleSize(int axis) const override { return axis == 0 ? m_FlexibleWidth : m_FlexibleHeight; }
    int LayoutPriority() const override { return m_LayoutPriority; }

private:
    friend void RegisterUiTypes();
    void Set(float& field, float value);

    bool m_IgnoreLayout = false;
    float m_MinWidth = -1.0f;
    float m_MinHeight = -1.0f;
    float m_PreferredWidth = -1.0f;
    float m_PreferredHeight = -1.0f;
    float m_FlexibleWidth = -1.0f;
    float m_FlexibleHeight = -1.0f;
    int m_LayoutPriority = 1;
};

} // namespace Engine
