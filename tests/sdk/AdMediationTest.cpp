// The ad-mediation stand-in as scripts and screens drive it: initialisation on the next frame, what
// can be shown when, and the "ad" script command.
#include <gtest/gtest.h>

#include "engine/core/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/AdMediation.h"

namespace {

class AdMediationTest : public ::testing::Test {
  protected:
    // The engine and ad state is static and would carry over from one test to the next in the same
    // process, so it is reset here as well as in TearDown.
    void SetUp() override {
        eng::Engine::ResetForTests();
        sdk::AdMediation::ResetForTests();
        sdk::AdMediation::RegisterCommands();
        eng::SceneManager::Register("empty", [](eng::Scene&) {});
        eng::SceneManager::LoadNow("empty");
    }
    void TearDown() override {
        eng::Engine::ResetForTests();
        sdk::AdMediation::ResetForTests();
    }
    // Hands back only the error text that Dispatch fills in, so an empty string means the command
    // was accepted.
    static std::string Ad(std::vector<std::string> args) {
        std::string error;
        eng::Commands::Dispatch("ad", args, error);
        return error;
    }
};

TEST_F(AdMediationTest, NothingShowsBeforeTheSdkReportsSuccess) {
    int succeeded = 0;
    // The handler holds a reference to a local, so it must not be called once the test body has
    // returned.
    sdk::AdMediation::onInitializationSucceeded.Subscribe([&] { ++succeeded; });
    sdk::AdMediation::ShowInterstitial(5);
    EXPECT_EQ(sdk::AdMediation::Shown().kind, sdk::AdKind::None);

    sdk::AdMediation::Init(false);
    // Checked between Init and Frame to pin down that Init alone changes nothing yet; the frame
    // completes it.
    EXPECT_FALSE(sdk::AdMediation::isInitialized());
    EXPECT_FALSE(sdk::AdMediation::IsRewardedVideoAvailable(4));
    eng::Engine::Frame(1.0 / 60);
    EXPECT_TRUE(sdk::AdMediation::isInitialized());
    EXPECT_EQ(succeeded, 1);

    sdk::AdMediation::ShowInterstitial(5);
    EXPECT_EQ(sdk::AdMediation::Shown().kind, sdk::AdKind::Interstitial);
    sdk::AdMediation::ShowRewardedVideo(4);  // one ad at a time
    EXPECT_EQ(sdk::AdMediation::Shown().kind, sdk::AdKind::Interstitial);
    EXPECT_EQ(Ad({"complete"}), "");  // ends an interstitial too, without a reward
    EXPECT_EQ(sdk::AdMediation::Shown().kind, sdk::AdKind::None);
}

TEST_F(AdMediationTest, AvailabilityGovernsBothKinds) {
    // Initialisation is finished first, so that the None below can only come from availability
    // being off.
    sdk::AdMediation::Init(true);
    eng::Engine::Frame(1.0 / 60);
    EXPECT_EQ(Ad({"available", "0"}), "");
    EXPECT_FALSE(sdk::AdMediation::IsRewardedVideoAvailable(4));
    sdk::AdMediation::ShowInterstitial(3);
    EXPECT_EQ(sdk::AdMediation::Shown().kind, sdk::AdKind::None);
    EXPECT_EQ(Ad({"available", "1"}), "");
    sdk::AdMediation::ShowRewardedVideo(4);
    EXPECT_EQ(sdk::AdMediation::Shown().kind, sdk::AdKind::Rewarded);
}

TEST_F(AdMediationTest, ScriptCommandRefusesWhatItDoesNotKnow) {
    // In order: no word, an unknown word, a missing value, a value other than 0 or 1, and two with
    // a word too many.
    for (auto args : std::vector<std::vector<std::string>>{
             {}, {"skip"}, {"available"}, {"available", "2"}, {"available", "1", "2"}, {"close", "now"}}) {
        // Indexing an empty vector is undefined, hence the guard. The three "available" cases
        // share one label.
        SCOPED_TRACE(args.empty() ? "(none)" : args[0]);
        EXPECT_NE(Ad(args), "");
    }
    // The capture must exist before the command runs. A well-formed command with nothing to act on
    // logs a message and leaves the error empty.
    eng::LogCapture log;
    EXPECT_EQ(Ad({"close"}), "");  // nothing on screen: said, not fatal
    EXPECT_TRUE(log.Contains("no ad is on screen"));
}

}  // namespace
