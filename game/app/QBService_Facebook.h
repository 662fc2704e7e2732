#pragma once
// QBService_Facebook: the scene shell of a social service. No such service ships with the game: the shell only keeps
// one registered instance and freezes the game's time while the service would hide it.

#include "engine/scene/Behaviour.h"

namespace VUDaza
{

class QBService_Facebook : public Engine::Behaviour
{
public:
    // The time scale saved while the game is hidden; -1 while it is shown.
    float m_TimeScale = -1;

    // The registered shell; none before one is created.
    static Engine::Ptr<QBService_Facebook>& Instance();

    // A second shell destroys its object; the first registers.
    void OnCreate() override;
    void OnTeardown() override;

    // Hidden (false): the time scale is saved and set to 0. Shown again (true): the saved scale comes back. A
    // repeated call changes nothing, so a second hide never saves the frozen scale.
    void OnHideGame(bool isGameShown);

    static void ResetForTests();
};

} // namespace VUDaza
