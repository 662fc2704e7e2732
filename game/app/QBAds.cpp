/*
 * Static front for the ad providers, keeping the provider list and two events in function-local
 * statics that are built on first use. Requests go to the first provider only, while
 * IsShowingVideo and IsShowingBanner ask each one in turn.
 */
#include "game/app/QBAds.h"

#include "game/data/MonetizationTBL.h"

namespace VUDaza
{

Engine::Event<>& QBAds::OnWatchedAd()
{
    static Engine::Event<> event;
    return event;
}

Engine::Event<bool>& QBAds::OnShowBanner()
{
    static Engine::Event<bool> event;
    return event;
}

std::vector<Engine::Ptr<QBAds_Base>>& QBAds::s_QBAds()
{
    static std::vector<Engine::Ptr<QBAds_Base>> providers;
    return providers;
}

bool QBAds::HasImplementation()
{
    return !s_QBAds().empty();
}

void QBAds::PrepareVideo(bool rewarded)
{
    if (HasImplementation()) s_QBAds().front()->PrepareVideo(rewarded);
}

void QBAds::ShowVideo(const QBAds_Base::OnEndAdDlg& onEndAd, const std::string& context, bool rewarded)
{
    // With a provider, reporting the result through onEndAd is left to it, so the callback may run
    // later than this call.
    if (HasImplementation())
        s_QBAds().front()->ShowVideo(onEndAd, context, rewarded);
    else if (onEndAd)
        onEndAd(EAdResult::Failed);
}

bool QBAds::IsVideoReady(bool rewarded)
{
    return HasImplementation() && s_QBAds().front()->IsVideoReady(rewarded);
}

bool QBAds::IsShowingVideo()
{
    for (const Engine::Ptr<QBAds_Base>& provider : s_QBAds())
        if (provider->IsShowingVideo()) return true;
    return false;
}

void QBAds::ShowBanner(bool show)
{
    // Only showing is checked against the sheet. Hiding passes through, so a visible banner can
    // still be removed after banners become disallowed.
    if (show && !MonetizationTBL::CanShowBanner()) return;
    if (HasImplementation()) s_QBAds().front()->ShowBanner(show);
}

bool QBAds::IsShowingBanner()
{
    for (const Engine::Ptr<QBAds_Base>& provider : s_QBAds())
        if (provider->IsShowingBanner(QBAds_Base::EBannerState::Shown)) return true;
    return false;
}

void QBAds::ResetForTests()
{
    s_QBAds().clear();
    OnWatchedAd().Clear();
    OnShowBanner().Clear();
}

} // namespace VUDaza
