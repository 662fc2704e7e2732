#pragma once
// QBAds_Network: an ad provider for an ad network, kept for a build that links one. Nothing creates it: it is never
// initialised, has no placement and shows nothing.

#include "game/app/QBAds_Base.h"

namespace VUDaza
{

class QBAds_Network : public QBAds_Base
{
public:
    using QBAds_Base::OnEndAd;

    void Initialize() override { QBAds_Base::Initialize(); }
    void FrameUpdate() override { QBAds_Base::FrameUpdate(); }

    bool IsInitialized() override { return m_Initialized; }
    std::string GetNetworkId() override;
    std::string GetPlacementId(bool rewarded) override;
    void StartAd(bool rewarded, const std::string& placementId) override;
    // Logs the end under "QBAds".
    void OnEndAd(EAdResult result, const std::string& placementId, bool rewarded) override;
    void LoadVideo(bool rewarded) override;
    void ShowBanner(bool show) override;
};

} // namespace VUDaza
