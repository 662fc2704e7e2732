#pragma once
// GrayBinStripState: the gray bin's comic strip. Its last page also shows "StoreButtons": the partner's Google Play
// page (not on Apple platforms), App Store page (not on Android) and video page, links from the settings sheet.

#include "game/app/StripState.h"

namespace VUDaza
{

class GrayBinStripState : public StripState
{
public:
    GrayBinStripState();

    void Exit() override;
    void OnGuiLoaded(const std::string& name) override;
    bool OnUIButton(const Engine::Ptr<Engine::Button>& button) override;
    void OnSetStrip(int page, bool hasNext) override;

    Engine::Ptr<Engine::SceneObject> m_StoreButtons;
    Engine::Ptr<Engine::SceneObject> m_GooglePlay;
    Engine::Ptr<Engine::SceneObject> m_AppStore;
};

} // namespace VUDaza
