/*
 * Drives the ad facade, and the provider base class behind it, with a provider that the tests
 * script. A video request is either refused, with the reason passed to the caller's callback, or
 * handed to the provider's StartAd. The end of an ad comes in separately through the base's
 * OnEndAd, which runs the provider's hook, the callback and the watched event in that order.
 * Providers sit in a static list, so the fixture resets the facade after each test.
 */
#include "game/app/QBAds.h"

#include "engine/runtime/Application.h"
#include "framework/core/QBLog.h"
#include "game/app/QBAds_Network.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using VUDaza::EAdResult;
using VUDaza::QBAds;
using VUDaza::QBAds_Base;

// A provider whose readiness the test sets; it records what the base asks of it.
class TestProvider : public QBAds_Base
{
public:
    using QBAds_Base::OnEndAd;

    std::string placement = "placement-1";
    std::vector<std::string> calls;

    // Readiness and banner state are written straight into the base's fields, so a test can pick
    // any combination without a real network behind it.
    void SetInitialized(bool initialized) { m_Initialized = initialized; }
    void SetBanner(EBannerState state) { m_BannerState = state; }

    std::string GetNetworkId() override { return "TestNetwork"; }
    // Only rewarded ads have a placement. Asking for an unrewarded one yields an empty id, which
    // is how the tests reach the Failed_NotReady refusal.
    std::string GetPlacementId(bool rewarded) override { return rewarded ? placement : ""; }
    // Records the call and reports no end, so the ad stays at watch until the test itself calls
    // OnEndAd.
    void StartAd(bool rewarded, const std::string& placementId) override
    {
        calls.push_back("StartAd " + std::string(rewarded ? "rewarded " : "") + placementId);
    }
    // Declaring this three-argument hook would hide the base's OnEndAd that takes just a result;
    // the using-declaration at the top of the class keeps it callable. Tests call the short one,
    // and the base answers by calling this one.
    void OnEndAd(EAdResult result, const std::string& placementId, bool rewarded) override
    {
        calls.push_back("Hook " + Engine::EnumName(result) + " " + placementId + (rewarded ? " rewarded" : ""));
    }
    void LoadVideo(bool rewarded) override { calls.push_back(rewarded ? "LoadVideo rewarded" : "LoadVideo"); }
    void ShowBanner(bool show) override { calls.push_back(show ? "ShowBanner" : "HideBanner"); }
};

class QBAdsTest : public QuorvaneTest::TestEnvironment
{
protected:
    // Lines under this tag are logged only while its type is on, and several tests compare them.
    QBAdsTest() { QBTools::QBLog::EnableLogType(QBAds::c_Tag, true); }
    ~QBAdsTest() override { QBAds::ResetForTests(); }

    Engine::Ptr<TestProvider> AddProvider()
    {
        auto provider = Engine::Ptr<TestProvider>(Engine::New<TestProvider>());
        // Goes to the end of the facade's list, so the first provider a test adds is the one the
        // facade asks.
        QBAds::s_QBAds().push_back(provider);
        return provider;
    }

    // The callback holds a plain pointer to the fixture and must not run after the test has ended.
    QBAds_Base::OnEndAdDlg Recorder()
    {
        return [this](EAdResult result) { m_Results.push_back(result); };
    }

    std::vector<EAdResult> m_Results;
};

TEST_F(QBAdsTest, WithoutAProviderAVideoFailsAtOnceAndNothingShows)
{
    int watched = 0;
    QBAds::OnWatchedAd().Add([&] { ++watched; });

    QBAds::ShowVideo(Recorder(), "Clue", true);
    EXPECT_THAT(m_Results, testing::ElementsAre(EAdResult::Failed)) << "inside the call";
    EXPECT_NO_THROW(QBAds::ShowVideo(nullptr, "Clue", true));
    // A video that failed to start does not count as watched, so the event stays silent even
    // though the callback ran.
    EXPECT_EQ(watched, 0);

    QBAds::PrepareVideo(true);
    QBAds::ShowBanner(true);
    QBAds::ShowBanner(false);
    EXPECT_FALSE(QBAds::HasImplementation());
    EXPECT_FALSE(QBAds::IsVideoReady(true));
    EXPECT_FALSE(QBAds::IsShowingVideo());
    EXPECT_FALSE(QBAds::IsShowingBanner());
    // Having no provider is a normal state and not an error: nothing is logged, although the log
    // type is on.
    EXPECT_TRUE(m_Log.Lines().empty());
}

TEST_F(QBAdsTest, AVideoIsRefusedWithItsReasonBeforeItStarts)
{
    const auto provider = AddProvider();

    // Each call clears the obstacle that stopped the one before, which exposes the order of the
    // checks. Here the provider is not initialised either, yet the missing connection is the
    // reason given.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    QBAds::ShowVideo(Recorder(), "Clue", true);
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    QBAds::ShowVideo(Recorder(), "Clue", true);
    provider->SetInitialized(true);
    // Unrewarded on purpose: the empty placement id is now the only thing that stops the ad.
    QBAds::ShowVideo(Recorder(), "Clue", false);
    EXPECT_THAT(m_Results, testing::ElementsAre(EAdResult::Failed_NoInternet, EAdResult::Failed_NotInitialized,
                                                EAdResult::Failed_NotReady));
    EXPECT_TRUE(m_Log.Contains("QBAds - QBAds_Base.ShowVideo() failed - placementId is null or empty"));
    EXPECT_TRUE(provider->calls.empty());
    EXPECT_FALSE(QBAds::IsShowingVideo());

    QBAds::ShowVideo(Recorder(), "Clue", true);
    // The first ad has not ended, so this one is refused. It is the one refusal here logged as an
    // error, and StartAd is not called again.
    QBAds::ShowVideo(Recorder(), "Solution", true);
    EXPECT_THAT(m_Results, testing::ElementsAre(EAdResult::Failed_NoInternet, EAdResult::Failed_NotInitialized,
                                                EAdResult::Failed_NotReady, EAdResult::Failed_AlreadyPlayingAd));
    EXPECT_THAT(m_Log.Errors(), testing::ElementsAre(testing::HasSubstr(
                                    "QBAds_Base.CanShowVideo() failed - an ad is already at watch")));
    EXPECT_THAT(provider->calls, testing::ElementsAre("StartAd rewarded placement-1"));
}

TEST_F(QBAdsTest, TheEndOfAnAdRunsTheHookThenTheCallbackThenTheEvent)
{
    const auto provider = AddProvider();
    provider->SetInitialized(true);
    std::vector<std::string> order;
    QBAds::OnWatchedAd().Add([&] { order.push_back("OnWatchedAd"); });

    provider->OnEndAd(EAdResult::Finished);
    EXPECT_TRUE(provider->calls.empty()) << "no ad at watch: nothing";

    // The callback inspects the facade from the inside: by the time it runs, the ad and its
    // placement id are already cleared.
    QBAds::ShowVideo(
        [&](EAdResult result)
        {
            order.push_back("callback " + Engine::EnumName(result));
            EXPECT_FALSE(QBAds::IsShowingVideo()) << "cleared before the callback";
            EXPECT_TRUE(provider->PlacementId().empty());
        },
        "Clue", true);
    EXPECT_TRUE(QBAds::IsShowingVideo());
    EXPECT_EQ(provider->AdContext(), "Clue");
    EXPECT_TRUE(m_Log.Contains("QBAds - QBAds_Base.ShowVideo() - placementId: placement-1"));

    provider->OnEndAd(EAdResult::Skipped);
    // The hook is still given placement-1 and the rewarded flag as arguments, although the
    // callback finds the provider's own id empty.
    EXPECT_THAT(provider->calls,
                testing::ElementsAre("StartAd rewarded placement-1", "Hook Skipped placement-1 rewarded"));
    // The event fires for a skipped ad too, so a listener that must know whether the ad was seen
    // to its end needs the callback's result.
    EXPECT_THAT(order, testing::ElementsAre("callback Skipped", "OnWatchedAd"));
    EXPECT_TRUE(provider->AdContext().empty());

    // An ad without a callback is at watch all the same, and ends the same way.
    QBAds::ShowVideo(nullptr, "Clue", true);
    EXPECT_TRUE(QBAds::IsShowingVideo());
    provider->OnEndAd(EAdResult::Finished);
    EXPECT_FALSE(QBAds::IsShowingVideo());
    EXPECT_THAT(order, testing::ElementsAre("callback Skipped", "OnWatchedAd", "OnWatchedAd"));
}

TEST_F(QBAdsTest, TheFacadeAsksTheFirstProvider)
{
    const auto first = AddProvider();
    const auto second = AddProvider();
    // Only the second provider is ready, so a false answer below shows that the facade does not
    // search the list for a ready one.
    second->SetInitialized(true);
    second->SetBanner(QBAds_Base::EBannerState::Shown);

    EXPECT_TRUE(QBAds::HasImplementation());
    EXPECT_FALSE(QBAds::IsVideoReady(true)) << "the first is not initialised";
    QBAds::PrepareVideo(true);
    EXPECT_THAT(first->calls, testing::ElementsAre("LoadVideo rewarded"));
    first->SetInitialized(true);
    EXPECT_TRUE(QBAds::IsVideoReady(true));
    QBAds::PrepareVideo(true);
    EXPECT_EQ(first->calls.size(), 1u) << "a ready video is not loaded again";

    EXPECT_TRUE(QBAds::IsShowingBanner()) << "any provider's banner";
    // A banner that is Shown also answers true when asked about the Loading state.
    EXPECT_TRUE(second->IsShowingBanner(QBAds_Base::EBannerState::Loading));
    QBAds::ShowBanner(true);
    QBAds::ShowBanner(false);
    EXPECT_THAT(first->calls, testing::ElementsAre("LoadVideo rewarded", "HideBanner"))
        << "the game shows no banner: only hiding reaches the provider";
    EXPECT_TRUE(second->calls.empty());
}

TEST_F(QBAdsTest, TheNetworkProviderIsNeverReady)
{
    const auto network = Engine::Ptr<VUDaza::QBAds_Network>(Engine::New<VUDaza::QBAds_Network>());
    QBAds::s_QBAds().push_back(network);
    EXPECT_FALSE(network->IsInitialized());
    EXPECT_FALSE(network->GetNetworkId().empty());
    // A provider exists, so the refusal is Failed_NotInitialized and not the plain Failed given
    // when the list is empty.
    QBAds::ShowVideo(Recorder(), "Clue", true);
    EXPECT_THAT(m_Results, testing::ElementsAre(EAdResult::Failed_NotInitialized));
    EXPECT_FALSE(QBAds::IsVideoReady(true));
}

} // namespace
