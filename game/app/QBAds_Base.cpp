/*
 * Runs one video ad at a time: ShowVideo checks the request, stores it and calls the provider's
 * StartAd, and the one-argument OnEndAd reports the result and clears the stored request.
 */
#include "game/app/QBAds_Base.h"

#include "engine/runtime/Application.h"
#include "framework/core/QBLog.h"
#include "game/app/QBAds.h"
#include "game/app/QBAnalytics.h"

namespace VUDaza
{

bool QBAds_Base::IsVideoReady(bool rewarded)
{
    return IsInitialized() && !GetPlacementId(rewarded).empty();
}

void QBAds_Base::PrepareVideo(bool rewarded)
{
    if (!IsVideoReady(rewarded)) LoadVideo(rewarded);
}

bool QBAds_Base::CanShowVideo(const OnEndAdDlg& onEndAd)
{
    const auto refuse = [&](EAdResult result)
    {
        if (onEndAd) onEndAd(result);
        return false;
    };
    // The order decides the reason reported: offline and uninitialized together give
    // Failed_NoInternet.
    if (Engine::Application::InternetReachability() == Engine::NetworkReachability::NotReachable)
        return refuse(EAdResult::Failed_NoInternet);
    if (!IsInitialized()) return refuse(EAdResult::Failed_NotInitialized);
    if (m_AdAtWatch)
    {
        QBTools::QBLog::LogRed("Error", "QBAds_Base.CanShowVideo() failed - an ad is already at watch");
        return refuse(EAdResult::Failed_AlreadyPlayingAd);
    }
    return true;
}

void QBAds_Base::ShowVideo(const OnEndAdDlg& onEndAd, const std::string& context, bool rewarded)
{
    if (!CanShowVideo(onEndAd)) return;
    m_PlacementId = GetPlacementId(rewarded);
    if (m_PlacementId.empty())
    {
        QBTools::QBLog::Log(QBAds::c_Tag, "QBAds_Base.ShowVideo() failed - placementId is null or empty");
        if (onEndAd) onEndAd(EAdResult::Failed_NotReady);
        return;
    }
    // The request is stored before StartAd because a provider may finish inside that call, and
    // OnEndAd ignores a completion while m_AdAtWatch is false.
    m_OnEndAd = onEndAd;
    m_AdContext = context;
    m_RewardedAd = rewarded;
    m_AdAtWatch = true;
    QBTools::QBLog::Log(QBAds::c_Tag, "QBAds_Base.ShowVideo() - placementId: " + m_PlacementId);
    StartAd(rewarded, m_PlacementId);
}

bool QBAds_Base::IsShowingVideo()
{
    return IsInitialized() && m_AdAtWatch;
}

bool QBAds_Base::IsShowingBanner(EBannerState minimum) const
{
    // Relies on the enum's ascending values: Loading (2) does not satisfy a minimum of Shown (3),
    // but satisfies AskLoading (1).
    return static_cast<int>(m_BannerState) >= static_cast<int>(minimum);
}

void QBAds_Base::OnEndAd(EAdResult result)
{
    if (!m_AdAtWatch) return;
    // Analytics and the provider hook read the stored request, so both come before it is cleared.
    QBAnalytics::AdEnd(m_RewardedAd, result, m_AdContext);
    OnEndAd(result, m_PlacementId, m_RewardedAd);
    const OnEndAdDlg callback = std::move(m_OnEndAd);
    m_OnEndAd = nullptr;
    m_PlacementId.clear();
    m_AdContext.clear();
    m_AdAtWatch = false;
    if (callback) callback(result);
    // Raised last, so if the callback has started another ad, listeners already see that one at
    // watch.
    QBAds::OnWatchedAd().Invoke();
}

} // namespace VUDaza
