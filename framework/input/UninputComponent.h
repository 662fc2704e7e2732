#pragma once
// UninputComponent: the base of the input manager's child components. The manager's frame step runs its children
// first, before it builds the frame's touch table, so a child reads the table of the previous frame step.

#include "framework/core/QBObject.h"

namespace QBTools
{

class Uninput;

class UninputComponent : public QBObject
{
public:
    // Takes the input manager singleton (and does nothing else).
    void Initialize() override;

    // The input manager taken at Initialize; none before, or once the manager is gone.
    Engine::Ptr<Uninput> GetUninput() const { return m_Uninput.Lock(); }

protected:
    // The manager owns its children: the link back is weak.
    Engine::WeakPtr<Uninput> m_Uninput;
};

} // namespace QBTools
