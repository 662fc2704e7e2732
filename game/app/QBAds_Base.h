#pragma once
// QBAds_Base: the base of an ad provider behind the QBAds facade. The base keeps the request logic (the checks
// before a video, the placement, the one ad at watch and its completion); a provider fills the network operations.
// An ad is at watch from a successful ShowVideo until the provider calls the completion OnEndAd(result).
// Main thread only.

#include "engine/base/Delegate.h"
#include "framework/core/QBObject.h"
#include "game/app/EAdResult.h"

#include <string>

namespace VUDaza
{

class QBAds_Base : public QBTools::QBObject
{
public:
    QB_NESTED_ENUM(EBannerState, int, Hidden = 0, AskLoading = 1, Loading = 2, Shown = 3)

    using OnEndAdDlg = Engine::Delegate<void(EAdResult result)>;

    // ---- provider operations ----
    // The provider is ready to serve ads (m_Initialized).
    virtual bool IsInitialized() { return m_Initialized; }
    virtual std::string GetNetworkId() = 0;
    // The placement of a rewarded or plain video; empty when the provider has none.
    virtual std::string GetPlacementId(bool rewarded) = 0;
    // Starts showing the ad; the provider calls OnEndAd(result) when it ends.
    virtual void StartAd(bool rewarded, const std::string& placementId) = 0;
    // Told of the end of an ad, before the caller's callback.
    virtual void OnEndAd(EAdResult result, const std::string& placementId, bool rewarded) = 0;
    virtual void LoadVideo(bool rewarded) { (void)rewarded; }
    virtual void ShowBanner(bool show) = 0;

    // ---- requests ----
    // Initialised and a placement exists for the kind.
    bool IsVideoReady(bool rewarded);
    // Loads a video of the kind when none is ready.
    void PrepareVideo(bool rewarded);
    // False, after calling `onEndAd` (when given) with the reason, without internet access, before initialisation,
    // or while an ad is at watch (an "Error" line too).
    bool CanShowVideo(const OnEndAdDlg& onEndAd);
    // Starts an ad of the kind when CanShowVideo allows: an empty placement ends at once with Failed_NotReady;
    // otherwise the ad is at watch and `onEndAd` runs at its end.
    void ShowVideo(const OnEndAdDlg& onEndAd, const std::string& context, bool rewarded);
    bool IsShowingVideo();
    // The banner state is at least `minimum`.
    bool IsShowingBanner(EBannerState minimum) const;

    // The completion, called by the provider when its ad ends; nothing when no ad is at watch. The provider hook,
    // then the saved callback with `result`, then QBAds::OnWatchedAd.
    // NOTE: the callback may start the next ad (it runs once this one is cleared).
    void OnEndAd(EAdResult result);

    bool AdAtWatch() const { return m_AdAtWatch; }
    EBannerState BannerState() const { return m_BannerState; }
    const std::string& PlacementId() const { return m_PlacementId; }
    const std::string& AdContext() const { return m_AdContext; }

protected:
    bool m_Initialized = false;
    EBannerState m_BannerState = EBannerState::Hidden;
    OnEndAdDlg m_OnEndAd;
    std::string m_AdContext;
    bool m_RewardedAd = false;
    std::string m_PlacementId;

private:
    // Kept apart from the callback: a request without a callback is at watch all the same.
    bool m_AdAtWatch = false;
};

} // namespace VUDaza
