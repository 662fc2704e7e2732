#pragma once
// QBDropdown: opens and closes a container by easing its vertical scale (12 per second toward the target, snapped
// once within 1e-4): Closed -> Opening -> Opened -> Closing -> Closed, Toggle reversing a move in progress and the
// immediate forms jumping to the end. The container is authored or, at the first frame, the node of the first
// vertical layout group on the object (through UIWrapper).

#include "engine/base/Vector3.h"
#include "engine/scene/Node.h"
#include "framework/core/QBBehaviour.h"

namespace VUDaza
{

class QBDropdown : public QBTools::QBBehaviour
{
public:
    QB_NESTED_ENUM(EDropState, int, Closed = 0, Closing = 1, Opening = 2, Opened = 3)

    // The distance to the target under which the scale snaps to it.
    static constexpr float c_SnapDistance = 1e-4f;

    void OnFirstFrame() override;
    void OnFrame() override;

    void Open(bool immediate = false);
    void Close(bool immediate = false);
    void Toggle();
    // Opening or Opened.
    bool Opened() const { return m_CurrentState == EDropState::Opening || m_CurrentState == EDropState::Opened; }
    bool StartOpened() const { return m_StartOpened; }
    void SetStartOpened(bool startOpened) { m_StartOpened = startOpened; }
    EDropState State() const { return m_CurrentState; }
    const Engine::Ptr<Engine::Node>& Container() const { return m_Container; }

    bool m_StartOpened = false;
    Engine::Ptr<Engine::Node> m_Container;

private:
    void UpdateState(bool immediate);
    void UpdateOpening(bool immediate);
    void UpdateClosing(bool immediate);
    // Moves the vertical scale toward `target`; true once it is there.
    bool UpdateScale(float target, bool immediate);
    void ShowContainer(bool shown, float scale);

    bool m_Started = false;
    EDropState m_CurrentState = EDropState::Closed;
    Engine::Vector3 m_CurrentScale = Engine::Vector3(1, 0, 1);
};

} // namespace VUDaza
