// The real "GamePlay" as the services see it: the root it opens on, every sound with its clip, and the
// ad, exit-dialog and toast overlays driven through the stand-ins.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "GameFixture.h"
#include "content/Scenes.h"
#include "content/services/ClipSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Commands.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/SaveFailureNotice.h"
#include "game/state/GameManager.h"
#include "game/state/SaveKeys.h"

namespace {

// Each test loads the real "GamePlay" scene, steps frames by hand and reads the result back
// through object paths. What the scene opens on depends on GameConstants and the saved consent
// keys, so a test sets them before the load that is to read them. Shown and ButtonAt use what At
// finds without a null check, so a path must name an existing object even when the test expects it
// hidden. Ad plays the part of the script that closes ads or makes them unavailable, while
// AdsUtility is the game's side of the same exchange.
class ServicesSceneTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        content::RegisterScenes();
    }
    static void LoadGamePlay() { eng::SceneManager::LoadNow("GamePlay"); }
    static eng::GameObject* At(const char* path) { return eng::GameObject::FindPath(path); }
    static bool Shown(const char* path) { return At(path)->activeInHierarchy(); }
    static eng::Button* ButtonAt(const char* path) { return At(path)->GetComponent<eng::Button>(); }
    // Only the error text comes back, so an empty string means the command reported no error.
    static std::string Ad(std::vector<std::string> args) {
        std::string error;
        eng::Commands::Dispatch("ad", args, error);
        return error;
    }
    // Consent answered once, SDK up.
    void StartWithAds() {
        // Both keys are stored before the load, so the scene starts with the consent question
        // already settled.
        eng::PlayerPrefs::SetInt(SaveKeys::ConsentAccepted, 1);
        eng::PlayerPrefs::SetInt(SaveKeys::ConsentGiven, 1);
        LoadGamePlay();
        Frames(1);
        // A failed ASSERT leaves only this helper, and the calling test still goes on to its next
        // line.
        ASSERT_TRUE(AdsUtility::isSdkInitialized());
    }
};

TEST_F(ServicesSceneTest, FreshLaunchOpensOnTheMainMenuAndAsksForConsent) {
    LoadGamePlay();
    EXPECT_TRUE(Shown("MainMenu"));
    for (const char* root : {"LevelSelection", "HUD", "GamePlayManager", "LevelHandler", "Environment"})
        EXPECT_FALSE(Shown(root)) << root;
    EXPECT_TRUE(Shown("Services/Consent/ConsentDialog"));
    EXPECT_EQ(At("Services/Consent/ConsentDialog/Card/Link")->GetComponent<eng::Text>()->text,
              "https://mechshift.example/privacy");
    // No frame is stepped between the click and the next check, so the button's handler itself
    // must hide the dialog.
    ASSERT_TRUE(ButtonAt("Services/Consent/ConsentDialog/Card/No")->Click());
    EXPECT_FALSE(Shown("Services/Consent/ConsentDialog"));
}

TEST_F(ServicesSceneTest, EverySoundHasItsOwnClipAndTheMusicLoops) {
    LoadGamePlay();
    SoundManager* sound = SoundManager::instance.get();
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->musicValue, 0.6f);
    EXPECT_FLOAT_EQ(sound->soundValue, 0.8f);
    std::set<const eng::AudioClip*> clips;
    size_t sources = 0;
    for (eng::AudioSource* src :
         At("Services/SoundManager")->GetComponentsInChildren<eng::AudioSource>(true)) {
        SCOPED_TRACE(src->gameObject()->name);
        ASSERT_TRUE(src->clip());
        EXPECT_GT(src->clip()->length(), 0.04);
        EXPECT_EQ(src->loop(), content::ClipSynth::Loops(src->gameObject()->name));
        clips.insert(src->clip().get());
        ++sources;
    }
    EXPECT_EQ(sources, 27u);
    EXPECT_EQ(clips.size(), sources);
    for (auto* music : {sound->mm.get(), sound->ss.get(), sound->gp.get()}) {
        EXPECT_TRUE(music->loop());
        EXPECT_GE(music->clip()->length(), 5.0);
    }
    // Clips are made when first played; their lengths were known before.
    for (auto* music : {sound->mm.get(), sound->ss.get(), sound->gp.get()})
        ASSERT_TRUE(music->clip()->EnsureSamples());
    EXPECT_NE(sound->mm->clip()->samples, sound->ss->clip()->samples);
    EXPECT_NE(sound->ss->clip()->samples.size(), sound->gp->clip()->samples.size());
}

// Each kind of level plays its own loop on the gameplay source, and the loops are made to be heard
// at full level without clipping.
TEST_F(ServicesSceneTest, EachKindOfLevelPlaysItsOwnGameplayLoop) {
    struct Case {
        const char* name;
        int level;
        bool tutorial;
        const char* clip;
    };
    const Case cases[] = {{"a story mission", 3, false, "gp"},
                          {"a robot battle", 12, false, "gpBattle"},
                          {"the air fight", 8, false, "gpAir"},
                          {"the tutorial", 0, true, "gpTutorial"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameConstants::ResetForTests();
        GameConstants::PlayLevel = !c.tutorial;
        GameConstants::PlayTutorial = c.tutorial;
        GameConstants::currentLevel = c.level;
        LoadGamePlay();
        Frames(3);
        eng::AudioSource* gp = SoundManager::instance->gp.get();
        EXPECT_EQ(gp->clip()->name, c.clip);
        EXPECT_TRUE(gp->isPlaying());
    }
    std::set<size_t> lengths;
    for (const char* name : {"gp", "gpBattle", "gpAir", "gpTutorial", "levelComplete", "levelFail"}) {
        SCOPED_TRACE(name);
        eng::AudioClipPtr clip = content::ClipSynth::Get(name);
        ASSERT_TRUE(clip->EnsureSamples());
        double peak = 0, power = 0;
        for (float v : clip->samples) {
            peak = std::max(peak, static_cast<double>(std::fabs(v)));
            power += static_cast<double>(v) * v;
        }
        const double rms = std::sqrt(power / static_cast<double>(clip->samples.size()));
        EXPECT_LE(peak, 0.9 + 1e-6);  // headroom: never clipped
        EXPECT_GT(rms, 0.08);         // and not lost under the effects
        lengths.insert(clip->samples.size());
        clip->ReleaseSamples();
    }
    EXPECT_EQ(lengths.size(), 6u);
}

TEST_F(ServicesSceneTest, BackFromALevelOpensLevelSelectionWithItsMusic) {
    GameConstants::TakeToSs = true;
    LoadGamePlay();
    EXPECT_TRUE(Shown("LevelSelection"));
    EXPECT_FALSE(Shown("MainMenu"));
    // The music must already be playing when the load returns, as no frame has been stepped.
    EXPECT_TRUE(SoundManager::instance->ss->isPlaying());
}

TEST_F(ServicesSceneTest, ArmedLevelBringsUpTheGameplayRoots) {
    GameConstants::PlayLevel = true;
    // Level 4 uses Setup1 and leaves NPCManager off; level 1, in the next test, uses Setup4 and
    // turns it on.
    GameConstants::currentLevel = 4;
    LoadGamePlay();
    for (const char* root :
         {"Environment", "LevelHandler", "MainCamera", "HUD", "GamePlayManager", "Character/Setup1"})
        EXPECT_TRUE(Shown(root)) << root;
    EXPECT_FALSE(Shown("NPCManager"));
    EXPECT_FALSE(Shown("MainMenu"));
}

TEST_F(ServicesSceneTest, RobotLevelRevealsTheControlsWithoutAnError) {
    GameConstants::PlayLevel = true;
    GameConstants::currentLevel = 1;
    LoadGamePlay();
    EXPECT_TRUE(Shown("NPCManager"));
    EXPECT_TRUE(Shown("Character/Setup4"));
    // Capture starts after the load, so only lines logged during the frames below are checked.
    eng::LogCapture log;
    // That makes 725 frames: twelve seconds at 60 a second, and five frames over.
    Frames(60 * 12 + 5);
    // A line that mentions GameManager fails the test whatever its severity.
    for (auto& line : log.lines()) EXPECT_EQ(line.find("GameManager"), std::string::npos) << line;
    auto* gm = At("GameManager")->GetComponent<GameManager>();
    EXPECT_TRUE(gm->convertToJetButton->activeSelf());
    EXPECT_TRUE(gm->robotControls->activeSelf());
    EXPECT_FALSE(gm->jetControls->activeSelf());
}

TEST_F(ServicesSceneTest, ScriptedInterstitialWaitsForTheScript) {
    StartWithAds();
    AdsUtility::showAd(5);
    Frames(1);
    EXPECT_TRUE(Shown("Services/AdOverlay/Interstitial"));
    eng::Button* close = ButtonAt("Services/AdOverlay/Interstitial/Close");
    // The button is there from the start but locked; 300 frames later it can be pressed, though
    // the ad is still up.
    EXPECT_FALSE(close->IsInteractable());
    Frames(60 * 5);
    EXPECT_TRUE(Shown("Services/AdOverlay/Interstitial"));  // no timer ends it in a scripted run
    EXPECT_TRUE(close->IsInteractable());
    EXPECT_EQ(Ad({"close"}), "");
    // The overlay follows the SDK's state on a frame, so one has to pass before it is seen to go.
    Frames(1);
    EXPECT_FALSE(Shown("Services/AdOverlay/Interstitial"));
}

TEST_F(ServicesSceneTest, BannersAppearWhereTheSdkPutsThem) {
    StartWithAds();
    // The main menu asks for the banner as it starts; begin without it.
    AdsUtility::hideBanner();
    Frames(1);
    EXPECT_FALSE(Shown("Services/AdOverlay/Banner"));
    AdsUtility::showBanner();
    AdsUtility::showBigBanner(BigBannerPosition::Right);
    Frames(2);
    EXPECT_TRUE(Shown("Services/AdOverlay/Banner"));
    ASSERT_TRUE(Shown("Services/AdOverlay/BigBanner"));
    // 120 x 320 at (222, 160) on a 360 x 640 screen, y measured from the top.
    auto* big = At("Services/AdOverlay/BigBanner")->GetComponent<eng::RectTransform>();
    EXPECT_FLOAT_EQ(big->anchorMin.x, 222.f / 360.f);
    EXPECT_FLOAT_EQ(big->anchorMax.x, 342.f / 360.f);
    // Anchors count from the bottom, so y is flipped. The lower edge is 160 + 320 = 480 from the
    // top, giving 1 - 480/640 = 0.25, and the upper edge gives 1 - 160/640 = 0.75.
    EXPECT_FLOAT_EQ(big->anchorMin.y, 1.f - 480.f / 640.f);
    EXPECT_FLOAT_EQ(big->anchorMax.y, 1.f - 160.f / 640.f);
    AdsUtility::hideBanner();
    AdsUtility::hideBigBanner();
    Frames(1);
    EXPECT_FALSE(Shown("Services/AdOverlay/Banner"));
    EXPECT_FALSE(Shown("Services/AdOverlay/BigBanner"));
}

TEST_F(ServicesSceneTest, InterstitialSurvivesTheReloadThatFollowsIt) {
    StartWithAds();
    GameConstants::PlayLevel = true;
    AdsUtility::showAd(5);  // robot selection asks, then reloads
    eng::SceneManager::LoadScene("GamePlay");
    Frames(2);
    EXPECT_TRUE(Shown("Services/AdOverlay/Interstitial"));
    // The HUD being up proves the reload took place; otherwise the ad might show merely because
    // the first scene was still there.
    EXPECT_TRUE(Shown("HUD"));
}

TEST_F(ServicesSceneTest, WindowedRewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    sdk::Platform::interactive = true;
    StartWithAds();
    int completed = 0;
    eng::Subscriptions subs;
    // The handler writes to completed by reference. The counter is declared before subs and so is
    // destroyed after it.
    subs.Add(AdsUtility::rewardedVideoCompleted, [&] { ++completed; });

    AdsUtility::showRewardedVideo();
    Frames(60);
    EXPECT_TRUE(Shown("Services/AdOverlay/RewardedVideo"));
    EXPECT_EQ(At("Services/AdOverlay/RewardedVideo/Countdown")->GetComponent<eng::Text>()->text,
              "Reward in 4");
    ASSERT_TRUE(ButtonAt("Services/AdOverlay/RewardedVideo/Close")->Click());
    EXPECT_FALSE(Shown("Services/AdOverlay/RewardedVideo"));
    // These 360 frames outlast the whole video, so a countdown still running after the close would
    // have paid its reward by now.
    Frames(60 * 6);
    EXPECT_EQ(completed, 0);

    AdsUtility::showRewardedVideo();
    eng::Time::SetTimeScale(0.05f);  // behind the fail dialog the world is slowed, the video is not
    // At scale 0.05 these 302 frames are only about a quarter of a second of game time, so the
    // reward can arrive only if the video counts unscaled time.
    Frames(60 * 5 + 2);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Shown("Services/AdOverlay/RewardedVideo"));
}

TEST_F(ServicesSceneTest, ExitDialogAndToastShowOverTheScreen) {
    StartWithAds();
    AdsUtility::showExitAd();
    // The dialog is expected only once this ad has been closed.
    Ad({"close"});  // the exit interstitial
    Frames(1);
    ASSERT_TRUE(Shown("Services/ExitDialog/Dialog"));
    EXPECT_EQ(At("Services/ExitDialog/Dialog/Card/Title")->GetComponent<eng::Text>()->text,
              "Quit Mechshift?");
    ASSERT_TRUE(ButtonAt("Services/ExitDialog/Dialog/Card/No")->Click());
    EXPECT_FALSE(Shown("Services/ExitDialog/Dialog"));
    EXPECT_FALSE(eng::Engine::quitRequested());

    // With no ad to offer, the video request ends in a toast, and the later exit request reaches
    // its dialog without a close command.
    Ad({"available", "0"});
    AdsUtility::showRewardedVideo();
    Frames(1);
    EXPECT_TRUE(Shown("Services/Toast/Panel"));
    EXPECT_EQ(At("Services/Toast/Panel/Text")->GetComponent<eng::Text>()->text,
              "No Video is Availble, Please Try Later.");
    Frames(120);
    EXPECT_FALSE(Shown("Services/Toast/Panel"));

    AdsUtility::showExitAd();
    Frames(1);
    // This comes last because the quit request is checked as a flag, which had to be still unset
    // after the No button.
    ASSERT_TRUE(ButtonAt("Services/ExitDialog/Dialog/Card/Yes")->Click());
    EXPECT_TRUE(eng::Engine::quitRequested());
}

// The disk refuses a set in the middle of a run (here: a file-size limit, which holds for root too):
// the value still holds for the run, the failure is logged, and the player reads it in a toast.
TEST_F(ServicesSceneTest, ASetTheDiskRefusesIsToldOnScreen) {
    namespace fs = std::filesystem;
    // The process id keeps runs that share the temp directory apart.
    const fs::path dir = fs::path(testing::TempDir()) / ("save-failure-" + std::to_string(getpid()));
    fs::remove_all(dir);
    // The size limit and the ignored signal apply to a whole process, so a child takes them and
    // the other tests are untouched.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Plain exit codes: the child's own expectations would not reach the parent.
        signal(SIGXFSZ, SIG_IGN);
        eng::PlayerPrefs::Open(dir.string());
        eng::PlayerPrefs::SetInt(SaveKeys::ConsentAccepted, 1);
        LoadGamePlay();
        Frames(2);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered, and only after the scene has loaded, so earlier saves
        // are not refused. The 512 KiB string below cannot fit under 256 KiB.
        limit.rlim_cur = 256 * 1024;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        eng::LogCapture log;
        eng::PlayerPrefs::SetString("big", std::string(512 * 1024, 'x'));
        if (eng::PlayerPrefs::FailedWrites() != 1) _exit(11);
        if (eng::PlayerPrefs::GetString("big", "").size() != 512 * 1024) _exit(12);
        if (!log.Contains("store: could not save \"big\"")) _exit(13);
        Frames(1);
        // Searching from position 0 and comparing with 0 tests that the toast starts with the
        // prefix.
        if (sdk::AndroidUtility::ToastText().rfind(SaveFailureNotice::Prefix, 0) != 0) _exit(14);
        // _exit skips exit handlers and the rest of the test run, which belong to the parent.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The directory is removed before the status is checked, so a failing child leaves nothing
    // behind.
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no limit, 11 no failure counted, 12 value lost for the run, "
                                         "13 no log line, 14 no toast";
}

}  // namespace
