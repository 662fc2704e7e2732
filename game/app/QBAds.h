#pragma once
// QBAds: the advertising facade, one instance in the root's component container. Every request goes to the
// registered ad providers (s_QBAds); the game registers none, so it shows no advertisement and a video request ends
// at once with EAdResult::Failed. Main thread only.

#include "engine/base/Event.h"
#include "framework/core/QBObject.h"
#include "game/app/QBAds_Base.h"

#include <string>
#include <vector>

namespace VUDaza
{

class QBAds : public QBTools::QBObject
{
public:
    static constexpr const char* c_Tag = "QBAds";

    // Raised after every ad end; nothing in the game subscribes.
    static Engine::Event<>& OnWatchedAd();
    // A banner was shown (true) or hidden; nothing raises it in the game.
    static Engine::Event<bool>& OnShowBanner();
    // The ad providers, in registration order; empty in the game.
    static std::vector<Engine::Ptr<QBAds_Base>>& s_QBAds();

    // At least one provider is registered: never, in this game.
    static bool HasImplementation();
    // The first provider loads a video of the kind when it has none ready.
    static void PrepareVideo(bool rewarded);
    // The first provider shows a video. With none, `onEndAd` (when given) receives Failed before this returns.
    static void ShowVideo(const QBAds_Base::OnEndAdDlg& onEndAd, const std::string& context, bool rewarded);
    // The first provider's answer; false with none.
    static bool IsVideoReady(bool rewarded);
    // Some initialised provider has an ad at watch.
    static bool IsShowingVideo();
    // Through the first provider; showing is refused while the monetization sheet allows no banner.
    static void ShowBanner(bool show);
    // Some provider shows its banner.
    static bool IsShowingBanner();

    static void ResetForTests();
};

} // namespace VUDaza
