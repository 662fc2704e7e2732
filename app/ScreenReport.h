#pragma once
// A behaviour of the window test scene: logs every change of the screen's size that the input manager reports
// ("Screen resolution changed from 320x240 to 400x300"), so a script that resizes the window sees it arrive.

#include "engine/scene/Behaviour.h"

namespace QuorvaneApp
{

class ScreenReport : public Engine::Behaviour
{
public:
    void OnFirstFrame() override;
    void OnTeardown() override;

private:
    void OnResolutionChanged(int oldWidth, int oldHeight, int newWidth, int newHeight);
    bool m_Listening = false;
};

} // namespace QuorvaneApp
