// The advert layer: the manager's events and flags over the simulated network, in simulated time.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ads/AdBuildSettings.h"
#include "ads/AdSdk.h"
#include "ads/Fb_AdManager.h"
#include "ads/OpenLinks.h"
#include "engine/app/Application.h"
#include "support/TestWorld.h"

namespace {

using game::AdNetwork;
using game::AdNetworkResult;
using game::Fb_AdManager;
using testing_support::TestWorld;

// A test world whose simulated network answers with a chosen result. A delayed load takes 2
// seconds and a shown advert closes after 1, so the RunFor(1.5) calls in the tests outlast a show
// but not a delayed load.
struct AdWorld : TestWorld {
    AdNetwork& network = AdNetwork::Of(*this);

    explicit AdWorld(AdNetworkResult result = AdNetworkResult::Succeed) {
        network.settings.result = result;
        network.settings.delaySeconds = 2;
        network.settings.showSeconds = 1;
    }
    // The ids are assigned before any frame runs, so the manager already has them when it starts.
    // An id left empty disables that kind of advert.
    Fb_AdManager& Manager(std::string interstitial, std::string rewarded = {}, std::string banner = {}) {
        auto& m = CreateObject("AdManager").AddComponent<Fb_AdManager>();
        m.InterstitialPlacementID = std::move(interstitial);
        m.RewardedPlacementID = std::move(rewarded);
        m.BannerPlacementID = std::move(banner);
        return m;
    }
    /// The advert lines of the log, oldest first.
    std::vector<std::string> AdLines() const {
        std::vector<std::string> lines;
        // The cast lets this const helper call log(); the lines are only read. The leading space
        // in " ad" keeps words such as "loaded" from matching by themselves, and "ctivity" matches
        // with either a capital or a small first letter.
        for (const auto& line : const_cast<AdWorld*>(this)->log().Lines())
            if (line.text.find(" ad") != std::string::npos || line.text.find("ctivity") != std::string::npos)
                lines.push_back(line.text);
        return lines;
    }
};

// Empty ids must produce no request at all, so nothing is pending after the start, and both show
// calls find no advert to act on and log nothing.
TEST(AdManager, AManagerWithNoPlacementIdsLoadsAndShowsNothing) {
    AdWorld w;
    Fb_AdManager& m = w.Manager("");
    w.Run(2);
    EXPECT_EQ(Fb_AdManager::Instance(w), &m);
    EXPECT_EQ(w.network.pending(), 0u);
    m.ShowInterstitial();
    m.ShowRewardedVideo();
    w.RunFor(3);
    EXPECT_TRUE(w.AdLines().empty());
    EXPECT_FALSE(m.adView);
    EXPECT_FALSE(m.interstitialAd);
    EXPECT_FALSE(m.rewardedVideoAd);
}

TEST(AdManager, AnInterstitialLoadsShowsClosesAndTheNextOneStaysLoaded) {
    AdWorld w;
    Fb_AdManager& m = w.Manager("inter");
    w.Run(3);
    EXPECT_TRUE(m.isLoaded1);
    // A second handle to the advert, because the manager's field is about to be replaced by the
    // next one and the shown advert is still examined after it closes.
    const auto shown = m.interstitialAd;
    game::ShowInterstitialAndLoadNext(w);
    EXPECT_FALSE(m.isLoaded1) << "a shown advert is no longer loaded";
    EXPECT_NE(m.interstitialAd, shown) << "the next one is loading";
    w.RunFor(1.5);
    EXPECT_TRUE(shown->released()) << "the one that closed is released";
    ASSERT_TRUE(m.interstitialAd);
    EXPECT_FALSE(m.interstitialAd->released()) << "the newer one stays";
    // The flag now speaks for the second advert: it went false at the show and true again when the
    // replacement loaded, and the close of the first must not clear it.
    EXPECT_TRUE(m.isLoaded1);
    EXPECT_TRUE(m.didClose);
    // The second "loaded" comes before the first advert's close, since the replacement loads at
    // once while the show lasts a second.
    const std::vector<std::string> expected = {"Interstitial ad loaded.", "Interstitial ad logged impression.",
                                               "Interstitial ad loaded.", "Interstitial ad did close."};
    EXPECT_EQ(w.AdLines(), expected);
}

TEST(AdManager, AClickIsLoggedBetweenImpressionAndClose) {
    AdWorld w;
    w.network.settings.click = true;
    Fb_AdManager& m = w.Manager("inter");
    w.Run(2);
    m.ShowInterstitial();
    w.RunFor(1.5);
    const std::vector<std::string> expected = {"Interstitial ad loaded.", "Interstitial ad logged impression.",
                                               "Interstitial ad clicked.", "Interstitial ad did close."};
    EXPECT_EQ(w.AdLines(), expected);
}

TEST(AdManager, AFailedLoadIsOnlyLoggedAndShowingDoesNothing) {
    AdWorld w(AdNetworkResult::Fail);
    Fb_AdManager& m = w.Manager("inter", "reward");
    w.Run(2);
    EXPECT_FALSE(m.isLoaded1);
    EXPECT_FALSE(m.isLoaded2);
    // With nothing loaded this shows nothing but still requests the next advert, which gives the
    // third failure line below. The rewarded call after it requests nothing.
    game::ShowInterstitialAndLoadNext(w);
    m.ShowRewardedVideo();
    w.Run(2);
    const std::vector<std::string> expected = {
        "Interstitial ad failed to load with error: No fill",
        "RewardedVideo ad failed to load with error: No fill",
        "Interstitial ad failed to load with error: No fill",
    };
    EXPECT_EQ(w.AdLines(), expected);
    EXPECT_EQ(w.time().timeScale, 1) << "the game never waits for an advert";
}

TEST(AdManager, ADelayedLoadArrivesLaterEvenWhileTheGameIsPaused) {
    AdWorld w(AdNetworkResult::Delay);
    Fb_AdManager& m = w.Manager("inter");
    w.Run(1);
    w.time().timeScale = 0;
    // One frame plus 1.5 seconds is short of the 2 second delay, and the further second below
    // passes it. Time scale stays 0 throughout, so the load must not be counted in scaled game
    // time.
    w.RunFor(1.5);
    EXPECT_FALSE(m.isLoaded1);
    m.ShowInterstitial();
    EXPECT_TRUE(w.AdLines().empty()) << "a show before the load is over does nothing";
    w.RunFor(1);
    EXPECT_TRUE(m.isLoaded1);
    EXPECT_EQ(w.AdLines(), std::vector<std::string>{"Interstitial ad loaded."});
}

TEST(AdManager, TwoQuickShowPointsShowOnlyTheAdvertLoadedBefore) {
    AdWorld w(AdNetworkResult::Delay);
    Fb_AdManager& m = w.Manager("inter");
    // 2.5 seconds outlast the 2 second delay, so the first advert is ready. The first show point
    // then starts another 2 second load, which one frame later cannot be finished, and the second
    // show point finds nothing to show.
    w.RunFor(2.5);
    game::ShowInterstitialAndLoadNext(w);
    w.Run(1);
    game::ShowInterstitialAndLoadNext(w);
    w.RunFor(1.5);
    EXPECT_EQ(w.log().Count("Interstitial ad logged impression."), 1u);
    (void)m;
}

TEST(AdManager, TheRewardedVideoOnlyLogsAndIsNeverReloaded) {
    AdWorld w;
    Fb_AdManager& m = w.Manager("", "reward");
    w.Run(2);
    EXPECT_EQ(m.rewardedVideoAd->reward.userId, "USER_ID");
    EXPECT_EQ(m.rewardedVideoAd->reward.currency, "REWARD_ID");
    m.ShowRewardedVideo();
    w.RunFor(1.5);
    // The second call comes after the first video has closed. Without a reload there is nothing
    // left to show, so the expected lines hold a single impression and a single close.
    m.ShowRewardedVideo();
    w.RunFor(1.5);
    const std::vector<std::string> expected = {"RewardedVideo ad loaded.", "RewardedVideo ad logged impression.",
                                               "Rewarded video ad validated by server", "Rewarded video ad did close."};
    EXPECT_EQ(w.AdLines(), expected);
    EXPECT_TRUE(m.didClose2);
    EXPECT_FALSE(m.isLoaded2);
}

TEST(AdManager, TheBannerStartsAtTheTopAndMovesToItsOffsetOnceLoaded) {
    AdWorld w;
    Fb_AdManager& m = w.Manager("", "", "banner");
    w.Run(1);
    ASSERT_TRUE(m.adView);
    EXPECT_EQ(m.currentAdViewPosition, 1);
    w.Run(1);
    EXPECT_EQ(m.adView->bannerPosition(), game::Ad::BannerPosition::Custom);
    EXPECT_EQ(m.adView->bannerY(), 1.0f);
    struct Case {
        int position;
        int expected;
    };
    // The cases run in order on one manager, and an out-of-range position keeps the previous one:
    // 7 follows 0 and leaves 0, while -1 follows 1 and leaves 1. Reordering them changes the
    // expected values.
    for (const Case c : {Case{2, 2}, Case{0, 0}, Case{7, 0}, Case{1, 1}, Case{-1, 1}}) {
        m.SetAdViewPosition(c.position);
        EXPECT_EQ(m.currentAdViewPosition, c.expected) << c.position;
    }
    m.SetAdViewPosition(0);
    EXPECT_EQ(m.adView->bannerY(), 100.0f);
    // This handle keeps the banner readable after its manager has been destroyed.
    const auto banner = m.adView;
    w.Destroy(&m.gameObject());
    w.Run(1);
    EXPECT_TRUE(banner->released());
    EXPECT_TRUE(w.log().Contains("AdView was destroyed!"));
}

TEST(AdManager, TheInstanceIsPerWorldAndGoesWithItsManager) {
    AdWorld a, b;
    Fb_AdManager& m = a.Manager("inter");
    a.Run(2);
    b.Run(2);
    EXPECT_EQ(Fb_AdManager::Instance(a), &m);
    EXPECT_EQ(Fb_AdManager::Instance(b), nullptr);
    game::ShowInterstitialAndLoadNext(b);  // no manager: skipped
    // The first manager is still alive here, so the newer one takes over the instance merely by
    // starting later.
    Fb_AdManager& later = a.Manager("inter2");
    a.Run(1);
    EXPECT_EQ(Fb_AdManager::Instance(a), &later) << "the manager that started last";
    // Both managers go before the frame runs, so neither can remain as the instance. The show
    // request after that must be skipped and leave no load pending.
    a.Destroy(&later.gameObject());
    a.Destroy(&m.gameObject());
    a.Run(1);
    EXPECT_EQ(Fb_AdManager::Instance(a), nullptr);
    game::ShowInterstitialAndLoadNext(a);
    a.Run(2);
    EXPECT_EQ(a.network.pending(), 0u) << "adverts of a destroyed manager deliver nothing";
}

TEST(AdManager, AShownAdvertRunsToItsCloseWhenItsSceneGoes) {
    AdWorld w;
    Fb_AdManager& m = w.Manager("inter");
    w.Run(2);
    game::ShowInterstitialAndLoadNext(w);
    // Destroyed without running a frame in between, so the shown advert is still open and the next
    // one still loading. The first has to reach its close without its manager, while the second
    // must never report a load.
    w.DestroyImmediate(&m.gameObject());  // a map change right after the show point
    w.RunFor(1.5);
    EXPECT_EQ(w.log().Count("Interstitial ad logged impression."), 1u);
    EXPECT_EQ(w.log().Count("Interstitial ad did close."), 1u);
    EXPECT_EQ(w.log().Count("Interstitial ad loaded."), 1u) << "the next load dies with its manager";
}

// Gives a test a settings directory of its own. The process id in the name keeps test processes
// running side by side apart, and removal after each test stops one test's file from reaching the
// next.
struct BuildFiles : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("arpg-ads-" + std::to_string(::getpid()));
    void Write(const std::string& text) {
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a world reads it.
        std::ofstream(dir / "build_settings.json") << text;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(BuildFiles, TheBuildSettingsFileGivesIdsAddressesAndTheNetwork) {
    Write(R"json({"interstitialPlacementId": "I1", "rewardedPlacementId": "R1",
              "socialPageUrl": "https://example.com/page", "privacyPolicyUrl": "javascript:alert(1)",
              "network": {"result": "delay", "delaySeconds": 4}})json");
    // Built after the file is written, because the world's network settings are checked below
    // before any frame has run.
    TestWorld w(testing_support::TestOptions(dir));
    std::vector<std::string> opened;
    auto& app = w.AddSubsystem<engine::Application>([&w](const std::string& line) { w.log().Warning(line); });
    // Records each address handed to it instead of opening it, and reports success.
    app.SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_EQ(AdNetwork::Of(w).settings.result, AdNetworkResult::Delay);
    EXPECT_EQ(AdNetwork::Of(w).settings.delaySeconds, 4.0f);
    auto& m = w.CreateObject("Ads").AddComponent<Fb_AdManager>();
    m.RewardedPlacementID = "scene-id";
    w.Run(1);
    EXPECT_EQ(m.InterstitialID, "I1") << "the build fills an id the scene leaves empty";
    EXPECT_EQ(m.RewardedID, "scene-id") << "the scene's own id wins";
    EXPECT_EQ(m.BannerID, "");
    auto& links = m.gameObject().AddComponent<game::OpenLinks>();
    links.FBook();
    // The privacy address in the file has a javascript: scheme and must not reach the opener, so
    // the recorded list holds the https page alone.
    links.PrivacyPolicy();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/page"}) << "an unsafe address is refused";
}

TEST_F(BuildFiles, AMalformedBuildSettingsFileIsLoggedAndTurnsAdvertsOff) {
    // The first text does not parse; the second is valid JSON with a result name that is not
    // known. Both must be reported and leave the defaults in place.
    for (const char* text : {"{ not json", R"({"network": {"result": "sometimes"}})"}) {
        Write(text);
        TestWorld w(testing_support::TestOptions(dir));
        const game::AdBuildSettings& s = game::AdBuildSettings::Of(w);
        EXPECT_EQ(s.network.result, AdNetworkResult::Succeed) << text;
        // The network result falls back to Succeed, so it is the empty ids that keep adverts off.
        EXPECT_TRUE(s.interstitialPlacementId.empty());
        EXPECT_TRUE(w.log().Contains("build_settings.json")) << text;
    }
}

}  // namespace
