#pragma once
// A behaviour of the command-line launch scene: reports when the scene starts and how many frames it ran.

#include "engine/scene/Behaviour.h"

namespace QuorvaneApp
{

class LaunchReport : public Engine::Behaviour
{
public:
    void OnFirstFrame() override;
    void OnFrame() override { ++m_Frames; }
    void OnAppQuit() override;

    std::string m_Message = "Quorvane started";

private:
    int m_Frames = 0;
};

void RegisterAppTypes();

} // namespace QuorvaneApp
