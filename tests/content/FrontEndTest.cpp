// The screens around the levels in the real scenes, driven as a player would: from a cold start
// through the splash to the main menu, the welcome bonus, the rate-us prompt, settings, level
// selection, robot selection and into gameplay, plus the daily award and the back key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "GameFixture.h"
#include "content/Data.h"
#include "content/Scenes.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Commands.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/DailyRewardManager.h"
#include "game/frontend/RobotSelectionHandler.h"
#include "game/state/SaveKeys.h"

namespace {

constexpr int64_t kHour = TimeSpan::TicksPerHour;
constexpr int64_t kStart = 638'448'516'000'000'000;  // 2024-03-01 09:00 UTC

class FrontEndTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        DailyRewardManager::ResetForTests();
        content::RegisterScenes();
        // Consent answered on an earlier launch, so the ad SDK comes up by itself.
        eng::PlayerPrefs::SetInt(SaveKeys::ConsentAccepted, 1);
        eng::PlayerPrefs::SetInt(SaveKeys::ConsentGiven, 1);
    }
    void TearDown() override {
        DailyRewardManager::ResetForTests();
        GameFixture::TearDown();
    }

    // A launch: the splash, then the background load of "GamePlay".
    void Launch() {
        eng::SceneManager::LoadNow("Splash");
        Frames(12);
        ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "GamePlay");
    }
    // The app quits as the player would (its quit steps run) and the process ends.
    static void Shutdown() {
        eng::Engine::Quit();
        eng::SceneManager::Unload();
    }
    // A new process on the same store.
    void StartAgain() {
        eng::Engine::ClearQuit();
        GameConstants::ResetForTests();
        DailyRewardManager::ResetForTests();
        sdk::AdMediation::ResetForTests();
        Launch();
    }
    void Relaunch() {
        Shutdown();
        StartAgain();
    }
    // A reload of "GamePlay" in the same run (a back button, a finished level).
    void Reload() {
        eng::SceneManager::LoadScene("GamePlay");
        Frames(2);
    }

    static eng::GameObject* Obj(const std::string& path) { return eng::GameObject::FindPath(path); }
    static bool Shown(const std::string& path) {
        eng::GameObject* o = Obj(path);
        return o && o->activeInHierarchy();
    }
    // Clicks the one active button with this object name, as a tap would.
    static bool Click(const std::string& name) {
        eng::Button* found = nullptr;
        for (eng::Button* b : eng::Button::ActiveButtons())
            if (b->gameObject()->name == name) {
                EXPECT_EQ(found, nullptr) << "two active buttons named " << name;
                found = b;
            }
        EXPECT_NE(found, nullptr) << "no active button named " << name;
        if (!found) return false;
        bool ran = found->Click();
        Frames(1);
        return ran;
    }
    static bool Interactable(const std::string& name) {
        for (eng::Button* b : eng::Button::ActiveButtons())
            if (b->gameObject()->name == name) return b->IsInteractable();
        return false;
    }
    static void Ad(const std::string& verb) {
        std::string error;
        ASSERT_TRUE(eng::Commands::Dispatch("ad", {verb}, error)) << error;
        Frames(1);
    }
    static int Coins() { return eng::PlayerPrefs::GetInt(SaveKeys::coins, 0); }
    static int Unlocked() { return eng::PlayerPrefs::GetInt(SaveKeys::LevelsUnlocked, 0); }
    static bool Locked(int card) {
        return Obj("LevelSelection/LevelCanvas/SimpleLevels/LevelCards/LevelCard" + std::to_string(card) +
                   "/Lock" + std::to_string(card))
            ->activeSelf();
    }
    static int Count(const eng::TraceCapture& trace, const std::string& kind, const std::string& field,
                     const std::string& value) {
        int n = 0;
        for (auto& l : trace.OfKind(kind))
            if (l.value(field, "") == value) ++n;
        return n;
    }
    // From the main menu into robot selection through card 0.
    void OpenRobotSelection() {
        ASSERT_TRUE(Click("PlayButton"));
        ASSERT_TRUE(Click("LevelCard0"));
        ASSERT_TRUE(Shown("RobotSelection"));
    }
    static RobotSelectionHandler* Robots() {
        return Obj("RobotSelection")->GetComponent<RobotSelectionHandler>();
    }
};

TEST_F(FrontEndTest, SplashShowsLoadingThenTheMenuWithTheWelcomeBonusClaimedOnce) {
    eng::SceneManager::LoadNow("Splash");
    Frames(3);
    EXPECT_FALSE(Shown("Splash/SplashCanvas/DummyLoading"));
    Frames(4);  // 0.1 s in
    EXPECT_TRUE(Shown("Splash/SplashCanvas/DummyLoading"));
    Frames(3);
    ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "GamePlay");
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_TRUE(SoundManager::instance->mm->isPlaying());

    ASSERT_TRUE(Shown("MainMenu/MenuOverlays/WelcomeBonus"));
    EXPECT_TRUE(Click("ClaimBonusButton"));
    EXPECT_EQ(Coins(), 1000);
    EXPECT_FALSE(Shown("MainMenu/MenuOverlays/WelcomeBonus"));
    EXPECT_EQ(eng::GameObject::Find("Coins")->GetComponentInChildren<eng::Text>()->text, "1000");

    Relaunch();
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_FALSE(Shown("MainMenu/MenuOverlays/WelcomeBonus"));
    EXPECT_EQ(Coins(), 1000);
}

TEST_F(FrontEndTest, BonusLeftUnclaimedIsOfferedAgainAtTheNextStart) {
    Launch();
    EXPECT_TRUE(Shown("MainMenu/MenuOverlays/WelcomeBonus"));
    Relaunch();
    EXPECT_TRUE(Shown("MainMenu/MenuOverlays/WelcomeBonus"));
    EXPECT_EQ(Coins(), 0);
}

TEST_F(FrontEndTest, RateUsOnEveryThirdMenuStartUntilRateOrNever) {
    struct Case {
        const char* answer;  // at the third start
        bool offeredAtSixth;
    };
    for (const Case& c :
         {Case{"RateButton", false}, Case{"NeverButton", false}, Case{"NotNowButton", true}}) {
        SCOPED_TRACE(c.answer);
        Shutdown();
        eng::PlayerPrefs::OpenInMemory();
        eng::PlayerPrefs::SetInt(SaveKeys::ConsentAccepted, 1);
        eng::PlayerPrefs::SetInt(SaveKeys::ConsentGiven, 1);
        eng::TraceCapture trace;
        for (int start = 1; start <= 6; ++start) {
            if (start == 1)
                StartAgain();
            else
                Relaunch();
            bool offered = Shown("MainMenu/MenuOverlays/RateUs");
            if (start == 3) {
                EXPECT_TRUE(offered);
                EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::RateIt, 0), 4);
                EXPECT_TRUE(Click(c.answer));
                EXPECT_FALSE(Shown("MainMenu/MenuOverlays/RateUs"));
            } else if (start == 6) {
                EXPECT_EQ(offered, c.offeredAtSixth);
            } else {
                EXPECT_FALSE(offered) << "start " << start;
            }
        }
        EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::RateIt, 0), 7);
        EXPECT_EQ(Count(trace, "sdk", "call", "openURL"), std::string(c.answer) == "RateButton" ? 1 : 0);
    }
}

// A mouse drag sends a change per motion event: the music follows each one, the store gets one
// write when the button is let go.
TEST_F(FrontEndTest, SettingsSlidersAreHeardWhileDraggedAndStoredOnReleaseAndBackReloadsTheMenu) {
    Launch();
    {
        // Opening the dialog shows the stored volumes; it stores nothing.
        eng::TraceCapture trace;
        ASSERT_TRUE(Click("SettingsButton"));
        ASSERT_TRUE(Shown("MainMenu/MenuOverlays/Settings"));
        Frames(2);
        EXPECT_TRUE(trace.OfKind("store").empty()) << trace.OfKind("store")[0].dump();
    }
    auto* music = eng::GameObject::Find("MusicSlider")->GetComponent<eng::Slider>();
    auto* sound = eng::GameObject::Find("SoundSlider")->GetComponent<eng::Slider>();
    EXPECT_FLOAT_EQ(music->value(), 0.6f);
    EXPECT_FLOAT_EQ(sound->value(), 0.8f);

    // `heard` is the volume the slider moves: the music's source, or the effects group.
    auto drag = [](eng::Slider* slider, std::initializer_list<float> stops, const eng::TraceCapture& trace,
                   const std::function<float()>& heard) {
        eng::UiElement el;
        ASSERT_TRUE(eng::UiSystem::ElementOf(slider->gameObject(), el));
        const eng::Rect& r = el.screenRect;
        const float y = r.y + r.height / 2;
        auto x = [&](float v) { return r.x + v * r.width; };
        eng::UiSystem::PointerDown(1, x(*stops.begin()), y);
        Frames(1);
        for (float v : stops) {
            eng::UiSystem::PointerMove(1, x(v) + 2.f, y);  // two motion events in one frame
            eng::UiSystem::PointerMove(1, x(v), y);
            Frames(1);
            EXPECT_NEAR(slider->value(), v, 0.01f);
            EXPECT_NEAR(heard(), v, 0.01f) << "not heard while dragged";
        }
        EXPECT_TRUE(trace.OfKind("store").empty()) << "stored while dragging";
        eng::UiSystem::PointerUp(1, x(*std::prev(stops.end())), y);
        Frames(1);
    };
    {
        eng::TraceCapture trace;
        drag(music, {0.5f, 0.4f, 0.3f, 0.25f}, trace, [] { return SoundManager::instance->mm->volume(); });
        auto stored = trace.OfKind("store");
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0]["key"], SaveKeys::musicValue);
        EXPECT_NEAR(eng::PlayerPrefs::GetFloat(SaveKeys::musicValue, 0), 0.25f, 0.01f);
        EXPECT_FLOAT_EQ(SoundManager::instance->mm->volume(), music->value());
    }
    {
        eng::TraceCapture trace;
        drag(sound, {0.5f, 0.f}, trace, [] { return eng::AudioMixer::Volume(eng::AudioGroup::Effects); });
        ASSERT_EQ(trace.OfKind("store").size(), 1u);
        EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat(SaveKeys::fxValue, 1), 0.f);
    }
    EXPECT_TRUE(Click("SettingsBackButton"));
    Frames(1);
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_FALSE(Shown("MainMenu/MenuOverlays/Settings"));
}

TEST_F(FrontEndTest, LevelSelectionPlaysOnlyUnlockedCardsAndAVideoUnlocksUpToItsCard) {
    Launch();
    eng::TraceCapture trace;
    ASSERT_TRUE(Click("PlayButton"));
    EXPECT_TRUE(Shown("LevelSelection"));
    EXPECT_FALSE(Shown("MainMenu"));
    EXPECT_TRUE(SoundManager::instance->ss->isPlaying());
    EXPECT_FALSE(SoundManager::instance->mm->isPlaying());
    EXPECT_FALSE(Locked(0));
    for (int card = 1; card <= 11; ++card) EXPECT_TRUE(Locked(card)) << card;

    // A locked card stays on the screen but counts its click.
    EXPECT_TRUE(Click("LevelCard5"));
    EXPECT_TRUE(Shown("LevelSelection"));
    EXPECT_EQ(Count(trace, "analytics", "name", "Level_CardClicked_No_6"), 1);

    EXPECT_TRUE(Click("WatchVideo7"));
    Ad("complete");
    EXPECT_EQ(Unlocked(), 7);
    EXPECT_EQ(GameConstants::currentLevel, 7);
    for (int card = 0; card <= 11; ++card) EXPECT_EQ(Locked(card), card > 7) << card;

    // A video closed early unlocks nothing.
    EXPECT_TRUE(Click("WatchVideo10"));
    Ad("close");
    EXPECT_EQ(Unlocked(), 7);

    EXPECT_TRUE(Click("LevelCard6"));
    EXPECT_TRUE(Shown("RobotSelection"));
    EXPECT_FALSE(Shown("LevelSelection"));
    EXPECT_EQ(GameConstants::currentLevel, 6);
}

TEST_F(FrontEndTest, ContractsPageHoldsTheAlwaysOpenRobotBattles) {
    Launch();
    ASSERT_TRUE(Click("PlayButton"));
    eng::Button* contracts = eng::GameObject::Find("ContractsButton")->GetComponent<eng::Button>();
    EXPECT_TRUE(contracts->PointerDown());
    EXPECT_TRUE(Shown("LevelSelection/LevelCanvas/SimpleLevels"));  // it changes on release
    EXPECT_TRUE(contracts->PointerUp());
    EXPECT_FALSE(Shown("LevelSelection/LevelCanvas/SimpleLevels"));
    EXPECT_TRUE(Click("BattleCard14"));
    EXPECT_TRUE(Shown("RobotSelection"));
    EXPECT_EQ(GameConstants::currentLevel, 14);
    EXPECT_EQ(Unlocked(), 0);
}

TEST_F(FrontEndTest, GuidedPurchaseRunsOnTheFirstOpeningOnlyAndSpendsNothing) {
    Launch();
    OpenRobotSelection();
    EXPECT_TRUE(Robots()->isShowingTutorial);
    EXPECT_TRUE(Shown("RobotSelection/RobotCanvas/Info/BuyButton"));
    EXPECT_FALSE(Shown("RobotSelection/RobotCanvas/Info/SelectButton"));
    for (const char* locked : {"RobotBackButton", "RightArrow", "CoinsVideoButton"})
        EXPECT_FALSE(Interactable(locked)) << locked;
    EXPECT_TRUE(Click("BuyButton"));
    EXPECT_TRUE(Click("YesButton"));
    EXPECT_TRUE(Shown("RobotSelection/RobotDialogs/PurchaseSuccessfulDialogue"));
    EXPECT_TRUE(Click("PurchaseOkButton"));
    EXPECT_FALSE(Robots()->isShowingTutorial);
    EXPECT_EQ(Coins(), 0);
    for (const char* key : {SaveKeys::robot1, SaveKeys::robot2, SaveKeys::robot3})
        EXPECT_EQ(eng::PlayerPrefs::GetInt(key, 0), 0) << key;
    EXPECT_TRUE(Shown("RobotSelection/RobotCanvas/Info/SelectButton"));
    EXPECT_TRUE(Interactable("RobotBackButton"));

    EXPECT_TRUE(Click("RobotBackButton"));
    EXPECT_TRUE(Shown("LevelSelection"));
    EXPECT_TRUE(Click("LevelCard0"));
    EXPECT_FALSE(Robots()->isShowingTutorial);
    EXPECT_TRUE(Interactable("RightArrow"));
}

TEST_F(FrontEndTest, ArrowsBrowseTheFourRobotsWithinRange) {
    eng::PlayerPrefs::SetInt(SaveKeys::RobotSelectionFirstTime, 1);
    Launch();
    OpenRobotSelection();
    auto arrows = [] {
        return std::make_pair(Shown("RobotSelection/RobotCanvas/Stage/LeftArrow"),
                              Shown("RobotSelection/RobotCanvas/Stage/RightArrow"));
    };
    EXPECT_EQ(arrows(), std::make_pair(false, true));
    for (int robot = 1; robot <= 3; ++robot) {
        EXPECT_TRUE(Click("RightArrow"));
        EXPECT_EQ(Robots()->currentRobot, robot);
        EXPECT_EQ(arrows(), std::make_pair(true, robot < 3));
        // One picture at a time, and the price of the robot on display.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Shown("RobotSelection/RobotCanvas/Stage/Robot" + std::to_string(i)), i == robot);
        EXPECT_EQ(Robots()->cost->text, std::to_string(Robots()->costDetails[static_cast<size_t>(robot)]));
        EXPECT_TRUE(Shown("RobotSelection/RobotCanvas/Info/BuyButton"));
    }
}

// robots.json decides how many robots there are: a fifth row is browsed, priced and bought like the
// others, and the robots bought before it came read as they did.
TEST_F(FrontEndTest, AFifthRobotRowIsOfferedAndRobotsBoughtBeforeStayOwned) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / ("five-robots-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(content::DataFile::Directory(), dir, fs::copy_options::recursive);
    nlohmann::json file = nlohmann::json::parse(std::ifstream(dir / "robots.json"));
    nlohmann::json fifth = file["robots"][3];
    fifth["name"] = "NOVA";
    fifth["cost"] = 2000;
    file["robots"].push_back(fifth);
    std::ofstream(dir / "robots.json") << file.dump();
    const char* was = std::getenv("MECHSHIFT_DATA");
    const std::string previous = was ? was : "";
    setenv("MECHSHIFT_DATA", dir.c_str(), 1);

    eng::PlayerPrefs::SetInt(SaveKeys::RobotSelectionFirstTime, 1);
    eng::PlayerPrefs::SetInt(SaveKeys::robot3, 1);  // bought when there were four
    eng::PlayerPrefs::SetInt(SaveKeys::coins, 2000);
    Launch();
    OpenRobotSelection();
    EXPECT_EQ(Robots()->robotCount(), 5);
    for (int robot = 1; robot <= 4; ++robot) ASSERT_TRUE(Click("RightArrow"));
    EXPECT_FALSE(Shown("RobotSelection/RobotCanvas/Stage/RightArrow"));
    EXPECT_TRUE(Shown("RobotSelection/RobotCanvas/Stage/LeftArrow"));
    EXPECT_TRUE(Shown("RobotSelection/RobotCanvas/Stage/Robot4"));
    EXPECT_EQ(Robots()->cost->text, "2000");
    EXPECT_TRUE(Click("BuyButton"));
    EXPECT_TRUE(Click("YesButton"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("robot4", 0), 1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Click("PurchaseOkButton"));
    ASSERT_TRUE(Click("LeftArrow"));
    EXPECT_TRUE(Shown("RobotSelection/RobotCanvas/Info/SelectButton")) << "robot 3 stays owned";

    if (previous.empty())
        unsetenv("MECHSHIFT_DATA");
    else
        setenv("MECHSHIFT_DATA", previous.c_str(), 1);
    fs::remove_all(dir);
}

TEST_F(FrontEndTest, BuyingAsksAtThePriceTakesExactlyItAndOneCoinShortChangesNothing) {
    eng::PlayerPrefs::SetInt(SaveKeys::RobotSelectionFirstTime, 1);
    Launch();
    OpenRobotSelection();
    ASSERT_TRUE(Click("RightArrow"));
    const int price = Robots()->costDetails[1];
    EXPECT_EQ(price, 1000);  // the welcome bonus buys the first robot

    eng::PlayerPrefs::SetInt(SaveKeys::coins, price - 1);
    EXPECT_TRUE(Click("BuyButton"));
    // The question names the price the player agrees to, for the robot on display.
    EXPECT_EQ(Robots()->confirmationText->text, "Buy this robot for 1000 coins?");
    EXPECT_TRUE(Click("YesButton"));
    EXPECT_TRUE(Shown("RobotSelection/RobotDialogs/NotEnoughCoinsDialogue"));
    EXPECT_EQ(Coins(), price - 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::robot1, 0), 0);
    EXPECT_TRUE(Click("NotEnoughOkButton"));

    eng::PlayerPrefs::SetInt(SaveKeys::coins, price);
    ASSERT_TRUE(Click("RightArrow"));
    EXPECT_TRUE(Click("BuyButton"));
    EXPECT_EQ(Robots()->confirmationText->text,
              "Buy this robot for " + std::to_string(Robots()->costDetails[2]) + " coins?");
    EXPECT_TRUE(Click("NoButton"));
    ASSERT_TRUE(Click("LeftArrow"));
    EXPECT_TRUE(Click("BuyButton"));
    EXPECT_TRUE(Click("YesButton"));
    EXPECT_TRUE(Shown("RobotSelection/RobotDialogs/PurchaseSuccessfulDialogue"));
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::robot1, 0), 1);
    EXPECT_EQ(Robots()->totalCoinsText->text, "0");
    EXPECT_TRUE(Click("PurchaseOkButton"));
    EXPECT_TRUE(Shown("RobotSelection/RobotCanvas/Info/SelectButton"));
    EXPECT_FALSE(Shown("RobotSelection/RobotCanvas/Info/BuyButton"));
}

// Coins and what they were paid for are saved together: the second write failing (a full disk, a
// kill) keeps neither on file, so the bonus is never paid twice and no robot is owned unpaid.
TEST_F(FrontEndTest, TheBonusAndAPurchaseAreSavedWholeOrNotAtAll) {
    DiskStore store;
    eng::PlayerPrefs::SetInt(SaveKeys::ConsentAccepted, 1);
    eng::PlayerPrefs::SetInt(SaveKeys::ConsentGiven, 1);
    eng::PlayerPrefs::SetInt(SaveKeys::RobotSelectionFirstTime, 1);
    Launch();
    DiskStore::FailWritesOf(SaveKeys::welcomeBonus);
    ASSERT_TRUE(Click("ClaimBonusButton"));
    EXPECT_EQ(Coins(), 1000);
    store.Reopen();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::welcomeBonus, 0), 0);

    eng::PlayerPrefs::SetInt(SaveKeys::coins, 1000);
    OpenRobotSelection();
    ASSERT_TRUE(Click("RightArrow"));
    ASSERT_TRUE(Click("BuyButton"));
    DiskStore::FailWritesOf(SaveKeys::coins);
    ASSERT_TRUE(Click("YesButton"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::robot1, 0), 1);
    store.Reopen();
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::robot1, 0), 0);
    EXPECT_EQ(Coins(), 1000);
}

TEST_F(FrontEndTest, CoinVideoOnRobotSelectionPaysOnceAndNeverTouchesLevels) {
    eng::PlayerPrefs::SetInt(SaveKeys::RobotSelectionFirstTime, 1);
    eng::PlayerPrefs::SetInt(SaveKeys::LevelsUnlocked, 5);
    Launch();
    ASSERT_TRUE(Click("PlayButton"));
    ASSERT_TRUE(Click("LevelCard2"));
    EXPECT_TRUE(Click("CoinsVideoButton"));
    Ad("complete");
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(Robots()->totalCoinsText->text, "100");
    EXPECT_EQ(Unlocked(), 5);

    // Back while the next video plays: level selection takes its end, and the card that led to
    // robot selection is below the unlocked level, so nothing may be taken back.
    EXPECT_TRUE(Click("CoinsVideoButton"));
    EXPECT_TRUE(Click("RobotBackButton"));
    Ad("complete");
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(Unlocked(), 5);
}

TEST_F(FrontEndTest, SelectArmsTheLevelAndTheRobotBeforeTheLoad) {
    eng::PlayerPrefs::SetInt(SaveKeys::RobotSelectionFirstTime, 1);
    eng::PlayerPrefs::SetInt(SaveKeys::robot2, 1);
    eng::PlayerPrefs::SetInt(SaveKeys::LevelsUnlocked, 3);
    Launch();
    eng::TraceCapture trace;
    ASSERT_TRUE(Click("PlayButton"));
    ASSERT_TRUE(Click("LevelCard3"));
    ASSERT_TRUE(Click("RightArrow"));
    ASSERT_TRUE(Click("RightArrow"));
    ASSERT_TRUE(Shown("RobotSelection/RobotCanvas/Info/SelectButton"));

    eng::Button* select = eng::GameObject::Find("SelectButton")->GetComponent<eng::Button>();
    ASSERT_TRUE(select->Click());
    // Before the load at the start of the next frame.
    EXPECT_TRUE(GameConstants::PlayLevel);
    EXPECT_EQ(GameConstants::currentRobot, 2);
    EXPECT_EQ(GameConstants::currentLevel, 3);
    bool placement5 = false;
    for (auto& l : trace.OfKind("ads"))
        if (l.value("call", "") == "showInterstitial" && l.value("placement", -1) == 5) placement5 = true;
    EXPECT_TRUE(placement5);
    Frames(1);
    EXPECT_TRUE(Shown("HUD"));
    EXPECT_FALSE(Shown("MainMenu"));
    EXPECT_FALSE(GameConstants::PlayLevel);
}

TEST_F(FrontEndTest, DailyAwardOpensOnTheMenuAtTheClaimPointWaitsThroughAQuitAndPaysFiftyOnce) {
    DailyClock::SetZoneOffsetForTests(0);
    DailyClock::SetNowForTests(kStart);
    Launch();
    EXPECT_TRUE(Click("ClaimBonusButton"));
    Frames(90);
    EXPECT_FALSE(Shown("MainMenu/MenuOverlays/DailyAward"));

    // The quit stored its span; make it 20 h, then start again 5 h later.
    Shutdown();
    eng::PlayerPrefs::SetString(SaveKeys::differnce, "20:00:00");
    DailyClock::SetNowForTests(kStart + 5 * kHour);
    eng::LogCapture log;
    StartAgain();
    EXPECT_TRUE(log.Contains("Claim Reward"));
    EXPECT_FALSE(Shown("MainMenu/MenuOverlays/DailyAward"));
    Frames(65);
    ASSERT_TRUE(Shown("MainMenu/MenuOverlays/DailyAward"));

    // The player quits without claiming it: the next launch offers it again, and only once.
    Shutdown();
    DailyClock::SetNowForTests(kStart + 6 * kHour);
    log.Clear();
    StartAgain();
    EXPECT_FALSE(log.Contains("Claim Reward"));
    Frames(65);
    ASSERT_TRUE(Shown("MainMenu/MenuOverlays/DailyAward"));
    EXPECT_TRUE(Click("ClaimAwardButton"));
    EXPECT_EQ(Coins(), 1050);
    EXPECT_FALSE(Shown("MainMenu/MenuOverlays/DailyAward"));

    // Back on the menu later in the same run, or after the next launch: nothing more to claim.
    Reload();
    Frames(90);
    EXPECT_FALSE(Shown("MainMenu/MenuOverlays/DailyAward"));
    Relaunch();
    Frames(90);
    EXPECT_FALSE(Shown("MainMenu/MenuOverlays/DailyAward"));
    EXPECT_EQ(Coins(), 1050);
}

TEST_F(FrontEndTest, HoldingTheBackKeyAsksToQuitOnceASecond) {
    Launch();
    eng::TraceCapture trace;
    eng::Input::SetKey("escape", true);
    Frames(150);  // 2.5 s
    eng::Input::SetKey("escape", false);
    Frames(120);
    EXPECT_EQ(Count(trace, "sdk", "call", "showExitDialog"), 3);

    // A tap that is down and up again between two frames (12 ms) asks once too.
    eng::Input::SetKey("escape", true);
    eng::Input::SetKey("escape", false);
    Frames(1);
    EXPECT_EQ(Count(trace, "sdk", "call", "showExitDialog"), 4);
    Frames(120);
    EXPECT_EQ(Count(trace, "sdk", "call", "showExitDialog"), 4);
}

// Every front-end button handler starts with the click sound, before anything else it does; the two
// claim buttons play their own sound instead, and Never stores its answer before the click.
TEST_F(FrontEndTest, EveryButtonPlaysTheClickSoundFirst) {
    eng::PlayerPrefs::SetInt(SaveKeys::RateIt, 3);
    eng::PlayerPrefs::SetInt(SaveKeys::RobotSelectionFirstTime, 1);
    DailyClock::SetZoneOffsetForTests(0);
    DailyClock::SetNowForTests(kStart);
    eng::PlayerPrefs::SetString(SaveKeys::differnce, "1.00:00:00");
    Launch();
    Frames(65);  // the daily award opens

    enum class First { Click, ClickAfterStore, OwnSound, Silent };
    struct Case {
        const char* button;
        First first;
        const char* adAnswer = nullptr;  // closes the video or interstitial the button asked for
    };
    const Case cases[] = {
        {"ClaimAwardButton", First::OwnSound},
        {"ClaimBonusButton", First::Silent},
        {"NeverButton", First::ClickAfterStore},
        {"SettingsButton", First::Click},
        {"SettingsRateButton", First::Click},
        {"SettingsBackButton", First::Click},
        {"AboutUsButton", First::Click},
        {"FacebookButton", First::Click},
        {"YoutubeButton", First::Click},
        {"GooglePlusButton", First::Click},
        {"TwitterButton", First::Click},
        {"MoreAppsButton", First::Click},
        {"PrivacyPolicyButton", First::Click},
        {"AboutBackButton", First::Click},
        {"PlayButton", First::Click},
        {"Lock1", First::Click},
        {"WatchVideo1", First::Click, "close"},
        {"LevelCard0", First::Click},
        {"RightArrow", First::Click},
        {"LeftArrow", First::Click},
        {"RightArrow", First::Click},
        {"RightArrow", First::Click},  // robot 2, dearer than the coins held
        {"BuyButton", First::Click},
        {"NoButton", First::Click},
        {"BuyButton", First::Click},
        {"YesButton", First::Click},
        {"NotEnoughOkButton", First::Click},
        {"CoinsVideoButton", First::Click, "close"},
        {"RobotBackButton", First::Click},
        {"LevelCard0", First::Click},
        {"SelectButton", First::Click, "close"},
    };
    eng::TraceCapture trace;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        trace.Clear();
        ASSERT_TRUE(Click(c.button));
        if (c.adAnswer) Ad(c.adAnswer);
        const auto& lines = trace.lines();
        ASSERT_FALSE(lines.empty());
        auto isClick = [](const eng::Trace::Json& l) {
            return l.value("kind", "") == "sound" && l.value("op", "") == "play" &&
                   l.value("clip", "") == "buttonClickSound";
        };
        int clicks = static_cast<int>(std::count_if(lines.begin(), lines.end(), isClick));
        switch (c.first) {
            case First::Click:
                EXPECT_TRUE(isClick(lines.front())) << lines.front().dump();
                EXPECT_EQ(clicks, 1);
                break;
            case First::ClickAfterStore:
                EXPECT_EQ(lines.front().value("kind", ""), "store") << lines.front().dump();
                ASSERT_GE(lines.size(), 2u);
                EXPECT_TRUE(isClick(lines[1])) << lines[1].dump();
                break;
            case First::OwnSound:
                EXPECT_EQ(lines.front().value("clip", ""), "claimReward") << lines.front().dump();
                EXPECT_EQ(clicks, 0);
                break;
            case First::Silent:
                EXPECT_EQ(clicks, 0);
                break;
        }
        Frames(2);  // a reload some buttons asked for comes up
    }
    EXPECT_TRUE(Shown("HUD"));
}

TEST_F(FrontEndTest, MenuBackdropConvertsTheRobotIntoTheFlyingCar) {
    Launch();
    const std::string backdrop = "MainMenu/MenuBackdrop";
    Frames(60 * 7 - 12);
    EXPECT_TRUE(Shown(backdrop + "/GroundView"));
    EXPECT_FALSE(Shown(backdrop + "/Converter"));
    Frames(10);
    EXPECT_FALSE(Shown(backdrop + "/GroundView"));
    EXPECT_TRUE(Shown(backdrop + "/Converter"));
    Frames(90);
    EXPECT_FALSE(Shown(backdrop + "/Converter"));
    EXPECT_TRUE(Shown(backdrop + "/FlyingCar"));
    Frames(60 * 6 + 5);
    float roll = Obj(backdrop + "/FlyingCar")->transform().eulerAngles().z;  // 0..360
    EXPECT_LT(std::min(roll, 360.f - roll), 0.01f);
}

// After the opening the backdrop loops: the hovering car vanishes into the burst and the robot
// stands again, then converts and lifts off with a flare off the pad; every cycle brings out fresh
// copies of its sequencers and clears the old ones away.
TEST_F(FrontEndTest, MenuBackdropShowcaseLoopsTheRobotAndTheFlyingCar) {
    Launch();
    const std::string backdrop = "MainMenu/MenuBackdrop/";
    struct Beat {
        float at;  // seconds into the cycle
        const char* shown;
        std::vector<const char*> hidden;
    };
    const Beat beats[] = {
        {4.6f, "FlyingCar", {"Converter", "GroundView"}},  // still hovering
        {5.4f, "Converter", {"FlyingCar", "GroundView"}},  // gone into the burst
        {6.9f, "GroundView", {"Converter", "FlyingCar"}},  // the robot stands again
        {11.6f, "GroundView", {"Converter", "FlyingCar"}},
        {12.4f, "Converter", {"GroundView", "FlyingCar"}},  // converting
        {13.9f, "FlyingCar", {"Converter", "GroundView"}},  // lifting off
        {21.5f, "FlyingCar", {"Converter", "GroundView"}},
    };
    float now = 0.f;
    auto runTo = [&](float t) {
        Frames(static_cast<int>(std::lround((t - now) * 60.f)));
        now = t;
    };
    for (int cycle = 0; cycle < 2; ++cycle) {
        const float start = 15.f + 22.f * static_cast<float>(cycle);
        for (const Beat& b : beats) {
            runTo(start + b.at);
            SCOPED_TRACE(testing::Message() << "cycle " << cycle << " at " << b.at << " s");
            EXPECT_TRUE(Shown(backdrop + b.shown));
            for (const char* h : b.hidden) EXPECT_FALSE(Shown(backdrop + h)) << h;
            if (b.at == 13.9f) {
                // The flight starts over from the pad, with the flare under it.
                EXPECT_LT(Obj(backdrop + "FlyingCar")->transform().position().y, 1.6f);
                EXPECT_TRUE(Shown(backdrop + "Showcase/PadFlare(Clone)/Flare"));
            }
        }
        runTo(start + 21.5f);
        float roll = Obj(backdrop + "FlyingCar")->transform().eulerAngles().z;
        EXPECT_LT(std::min(roll, 360.f - roll), 0.01f) << "cycle " << cycle;
        // The stage originals, and no more than this cycle's four copies.
        EXPECT_LE(Obj(backdrop + "Showcase")->children().size(), 8u);
    }
    runTo(now + 1.f);  // into the third cycle: last cycle's copies have gone
    EXPECT_LE(Obj(backdrop + "Showcase")->children().size(), 5u);
}

}  // namespace
