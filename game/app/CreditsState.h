#pragma once
// CreditsState: the credits screen (or only the partners, when the exchange key CreditsPartnersOnly says so). The
// list scrolls by itself from top to bottom 0.7 s after it shows, until a finger drags it. "Close" returns to the
// screen stored under PreCreditsState (an application or a game state; none when absent) and resets both keys. A
// second developer-mode sequence watcher runs while the credits are shown.

#include "game/app/MenuState.h"

namespace Engine
{
class RectNode;
class ScrollView;
struct Vector2;
} // namespace Engine

namespace QBTools
{
class QBTimer;
}

namespace VUDaza
{

class CreditsState : public MenuState
{
public:
    // Seconds before the automatic scroll, and its seconds per unit of content height.
    static constexpr float c_TimeBeforeAutoScroll = 0.7f;
    static constexpr float c_SecondsPerUnit = 0.014f;

    CreditsState();

    void Enter() override;
    void Exit() override;
    // The credits leave only once over: a change that replaces the stack waits for them.
    bool CanMoveTo(const Engine::Ptr<QBTools::FSMState>& nextState) override
    {
        (void)nextState;
        return false;
    }
    void FrontUpdate() override;
    void OnGuiLoaded(const std::string& name) override;
    bool OnUIButton(const Engine::Ptr<Engine::Button>& button) override;

    // The timer's value: the list goes from its top (t 0) to its bottom (t 1), smoothly.
    void SetAutoScrollValue(float t);
    // A single finger on the list stops the automatic scroll for this visit.
    void OnScrollRectValueChanged(const Engine::Vector2& position);

    Engine::Ptr<Engine::ScrollView> m_ScrollRect;
    Engine::Ptr<Engine::RectNode> m_Content;
    // Seconds before the automatic scroll; -1: none.
    float m_TimeBeforeAutoScroll = -1.0f;
    Engine::Ptr<QBTools::QBTimer> m_AutoScroll;
};

} // namespace VUDaza
