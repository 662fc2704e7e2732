/*
 * Provider with empty network operations, whose only visible effect is the log line written when
 * an ad ends.
 */
#include "game/app/QBAds_Network.h"

#include "framework/core/QBLog.h"
#include "game/app/QBAds.h"

namespace VUDaza
{

std::string QBAds_Network::GetNetworkId()
{
    return "AdNetwork";
}

std::string QBAds_Network::GetPlacementId(bool rewarded)
{
    (void)rewarded;
    // An empty placement keeps IsVideoReady false, and ShowVideo would stop with Failed_NotReady
    // before reaching StartAd.
    return {};
}

void QBAds_Network::StartAd(bool rewarded, const std::string& placementId)
{
    (void)rewarded;
    (void)placementId;
}

void QBAds_Network::OnEndAd(EAdResult result, const std::string& placementId, bool rewarded)
{
    QBTools::QBLog::LB(QBAds::c_Tag, "QBAds_Network.OnEndAd()", Engine::Value(result),
                       "rewarded: ", Engine::Value(rewarded), "placementId: ", placementId);
}

void QBAds_Network::LoadVideo(bool rewarded)
{
    (void)rewarded;
}

void QBAds_Network::ShowBanner(bool show)
{
    (void)show;
}

} // namespace VUDaza
