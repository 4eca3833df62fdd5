// The ads facade: interstitial rotation, the large banner's geometry and request, rewarded videos
// with their completion, the exit dialog, and the links it opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Commands.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace {

class AdsUtilityTest : public GameFixture {
  protected:
    // The rewarded tests close and complete ads through Commands::Dispatch, so the commands must
    // be registered first. Init is answered on a later frame, hence the one frame before the
    // check. A failed ASSERT in SetUp makes gtest skip the test body.
    void SetUp() override {
        GameFixture::SetUp();
        sdk::AdMediation::RegisterCommands();
        Load("ads", [] {});
        sdk::AdMediation::Init(true);
        Frames(1);
        ASSERT_TRUE(AdsUtility::isSdkInitialized());
    }
    std::vector<int> InterstitialPlacements() const {
        std::vector<int> out;
        for (auto& l : trace_.OfKind("ads"))
            if (l["call"] == "showInterstitial") out.push_back(l["placement"].get<int>());
        return out;
    }
    void CloseAd() { sdk::AdMediation::Finish(false); }
    eng::TraceCapture trace_;
};

// The third show of a round ignores the placement it was given: 5, 3, 2 comes out as 5, 3, 0. The
// seventh call proves that the count starts again, as it gives 5.
TEST_F(AdsUtilityTest, EveryThirdInterstitialGoesToPlacementZero) {
    for (int p : {5, 3, 2, 5, 3, 2, 5}) {
        AdsUtility::showAd(p);
        CloseAd();
    }
    EXPECT_EQ(InterstitialPlacements(), (std::vector<int>{5, 3, 0, 5, 3, 0, 5}));
}

TEST_F(AdsUtilityTest, ExitAdShowsTheDialogAndCountsTowardsTheRotation) {
    AdsUtility::showAd(5);
    CloseAd();
    // The exit ad uses placement 0 and is the second show of the round, which makes showAd(3) the
    // third and turns it to 0 too. Were the exit ad not counted, the list would end in 3.
    AdsUtility::showExitAd();
    EXPECT_TRUE(sdk::AndroidUtility::exitDialogVisible());
    CloseAd();
    AdsUtility::showAd(3);
    EXPECT_EQ(InterstitialPlacements(), (std::vector<int>{5, 0, 0}));
    EXPECT_EQ(AdsUtility::ad_Counter, 0);

    sdk::AndroidUtility::AnswerExitDialog(false);
    EXPECT_FALSE(eng::Engine::quitRequested());
    AdsUtility::showExitAd();
    sdk::AndroidUtility::AnswerExitDialog(true);
    EXPECT_TRUE(eng::Engine::quitRequested());
}

TEST_F(AdsUtilityTest, LargeBannerSitsBesideTheMiddleOfTheScreen) {
    struct Case {
        int position;
        AdsUtility::BannerRect rect;
    };
    // 1080 x 1920 at 480 dpi: 360 x 640 density-independent pixels.
    const Case cases[] = {
        {1, {120, 320, 222, 160}},
        {0, {120, 320, 18, 160}},
        {7, {120, 320, 0, 0}},
    };
    // The size is a third of the width by half the height: 360 / 3 = 120 and 640 / 2 = 320. y is a
    // quarter of the height, 160. The side margin is a twentieth of the width, 18, so x is 18 on
    // the left and 360 - 18 - 120 = 222 on the right. Position 7 is neither side: it keeps the
    // size but lands at 0, 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        AdsUtility::showBigBanner(static_cast<BigBannerPosition>(c.position));
        auto view = BigBannerAd::instance().bannerView();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->width(), c.rect.w);
        EXPECT_EQ(view->height(), c.rect.h);
        EXPECT_EQ(view->x(), c.rect.x);
        EXPECT_EQ(view->y(), c.rect.y);
    }
    EXPECT_EQ(sdk::BannerView::Live().size(), 1u);  // each show replaces the last banner

    sdk::Platform::SetDisplay(720, 1280, 320.f);  // 360 x 640 again, from another phone
    // Pixels are divided by dpi / 160, here 2, before the layout. Laid out in raw pixels, x would
    // be 720 - 36 - 240 = 444.
    AdsUtility::showBigBanner(BigBannerPosition::Right);
    EXPECT_EQ(BigBannerAd::instance().bannerView()->x(), 222);

    sdk::Platform::SetDisplay(1280, 720, 0.f);  // a desktop that cannot tell its density: 160 dpi
    AdsUtility::showBigBanner(BigBannerPosition::Left);
    auto view = BigBannerAd::instance().bannerView();
    // 1280 / 3 is 426.67 and the fraction is dropped.
    EXPECT_EQ(view->width(), 426);
    EXPECT_EQ(view->height(), 360);
    EXPECT_EQ(view->x(), 64);
    EXPECT_EQ(view->y(), 180);
}

TEST_F(AdsUtilityTest, LargeBannerAsksForNonPersonalisedAdsWithoutConsentAndHides) {
    BigBannerAd::instance().BigBannerId = "big-unit";
    BigBannerAd::instance().m_consent = false;
    AdsUtility::showBigBanner(BigBannerPosition::Right);
    EXPECT_EQ(BigBannerAd::instance().lastRequest().extras.at("npa"), "1");
    auto view = BigBannerAd::instance().bannerView();
    Frames(1);
    EXPECT_TRUE(view->visible());

    BigBannerAd::instance().m_consent = true;
    AdsUtility::showBigBanner(BigBannerPosition::Left);
    EXPECT_TRUE(BigBannerAd::instance().lastRequest().extras.empty());
    // The pointer still names the first banner, so this shows that the second show destroyed it.
    EXPECT_TRUE(view->destroyed());

    eng::LogCapture log;
    AdsUtility::hideBigBanner();
    EXPECT_TRUE(log.Contains("Hiding Banner in Utils."));
    EXPECT_FALSE(BigBannerAd::instance().bannerView());
    EXPECT_TRUE(sdk::BannerView::Live().empty());
    AdsUtility::hideBigBanner();  // nothing to hide: harmless
}

TEST_F(AdsUtilityTest, RewardedVideoRewardsOnlyAWatchedVideo) {
    int completed = 0;
    eng::Subscriptions subs;
    subs.Add(AdsUtility::rewardedVideoCompleted, [&] { ++completed; });

    AdsUtility::showRewardedVideo();
    EXPECT_EQ(sdk::AdMediation::Shown().kind, sdk::AdKind::Rewarded);
    EXPECT_EQ(sdk::AdMediation::Shown().placement, 4);
    std::string error;
    ASSERT_TRUE(eng::Commands::Dispatch("ad", {"close"}, error)) << error;
    EXPECT_EQ(completed, 0);

    AdsUtility::showRewardedVideo();
    ASSERT_TRUE(eng::Commands::Dispatch("ad", {"complete"}, error)) << error;
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(sdk::AdMediation::Shown().kind, sdk::AdKind::None);
}

TEST_F(AdsUtilityTest, NoVideoShowsTheToastAndAsksForOne) {
    std::string error;
    ASSERT_TRUE(eng::Commands::Dispatch("ad", {"available", "0"}, error)) << error;
    // Drops any earlier loadRewarded line, so that only a request made by this click can satisfy
    // the check below.
    trace_.Clear();
    eng::LogCapture log;
    AdsUtility::showRewardedVideo();
    EXPECT_EQ(sdk::AdMediation::Shown().kind, sdk::AdKind::None);
    EXPECT_EQ(sdk::AndroidUtility::ToastText(), "No Video is Availble, Please Try Later.");
    EXPECT_TRUE(log.Contains("Rewarded Button Clicked... NotRewardedVideoAvailable 4"));
    bool loadAsked = false;
    for (auto& l : trace_.OfKind("ads")) loadAsked |= l["call"] == "loadRewarded" && l["placement"] == 4;
    EXPECT_TRUE(loadAsked);
    // 120 frames make up the 2 s at 60 a second; 5 more put the check past the edge.
    Frames(60 * 2 + 5);
    EXPECT_EQ(sdk::AndroidUtility::ToastText(), "");  // gone after 2 s
}

// A mail program shows a plus in a mailto link as a plus, so a space has to become %20 and a real
// plus %2B. Text outside ASCII is escaped byte by byte: the two UTF-8 bytes of one letter give
// %C3%A9.
TEST_F(AdsUtilityTest, EscapedTextHasNoPlusLeft) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a b", "a%20b"},
        {"a+b", "a%2Bb"},
        {"Issues With: Mechshift", "Issues%20With%3A%20Mechshift"},
        {"x&y=z?", "x%26y%3Dz%3F"},
        {"safe-_.*09AZaz", "safe-_.*09AZaz"},
        {"\xC3\xA9", "%C3%A9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string escaped = AdsUtility::MyEscapeURL(c.in);
        EXPECT_EQ(escaped, c.out);
        EXPECT_EQ(escaped.find('+'), std::string::npos);
    }
}

TEST_F(AdsUtilityTest, FeedbackMailAndStorePageOpenAsLinks) {
    AdsUtility::sendFeedbackEmail("help@mechshift.example");
    AdsUtility::openRateApp();
    auto links = trace_.OfKind("sdk");
    ASSERT_EQ(links.size(), 2u);
    // The address keeps its @, and the ? and & that part the fields stay raw, while the subject
    // and body texts are escaped.
    EXPECT_EQ(links[0]["url"],
              "mailto:help@mechshift.example?subject=Issues%20With%3A%20Mechshift%20Platform%3A%20" +
                  sdk::Platform::Name() + "&body=Please%20Type%20Your%20Feedback%20Below");
    EXPECT_EQ(links[1]["url"], "https://play.google.com/store/apps/details?id=com.mechshift.game");
    EXPECT_TRUE(links[0]["opened"].get<bool>());
}

}  // namespace
