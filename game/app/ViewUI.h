#pragma once
// ViewUI: a view that shows one group of objects and hides a complementary group, following its toggle "Toggle".

#include "game/app/BaseUI.h"

namespace VUDaza
{

class ViewUI : public BaseUI
{
public:
    void OnFirstFrame() override;
    void FindComponents() override;
    bool OnUIToggle(const Engine::Ptr<Engine::Toggle>& toggle, bool on) override;

    // The first group takes `on`, the complementary group the opposite.
    void Toggle(bool on);
    static void ActivateArray(bool active, const std::vector<Engine::Ptr<Engine::SceneObject>>& objects);

    bool m_ToggleOnAtStart = false;
    std::vector<Engine::Ptr<Engine::SceneObject>> m_ToActivateOnToggle;
    std::vector<Engine::Ptr<Engine::SceneObject>> m_ComplementaryList;
    Engine::Ptr<Engine::Toggle> m_Toggle;
};

} // namespace VUDaza
