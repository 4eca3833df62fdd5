// The HUD's bars and the end of a level: the timer into the revive window and the fail dialog, the
// revive by video, stamina and the forced landing, health warnings and death, the complete dialog's
// unlock and coins, and a level that ends only once.
#include <gmock/gmock.h>

#include "GameTest.h"
#include "HubRig.h"
#include "frontend/SoundFixture.h"

namespace {

// Each test builds a HUD through Playing, opens a trace, runs frames and then checks widgets,
// GameConstants, PlayerPrefs and the sounds, ads and analytics found in the trace. The HUD's rates
// are set by the tests, so every wait can be worked out from a bar's fill divided by its rate.
// GameConstants, the prefs and the time scale are shared by all the cases of a test, which is why
// the loops put some of them back before the next case. SetUp subscribes to the events and builds
// the sound manager before any HUD exists.
class LevelOutcomeTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Listen();
        sound_ = BuildSoundManager();
        sdk::AdMediation::Init(true);
        Frames(1);
    }
    // A HUD on `level`, past its objective dialog: the clock runs.
    HudRig& Playing(int level = 3) {
        // Set before the rig is built, so the HUD comes up on the right level. Levels count from
        // zero here: level 3 is reported to analytics as number 4.
        GameConstants::currentLevel = level;
        // Replaces the rig of an earlier call, so a reference returned by that call must not be
        // used after this.
        rig_.emplace();
        // At 0.01 per second a full clock lasts 100 s; the waits of 99.9 s and 101 s in the tests
        // rest on this.
        rig_->hud->timeDecreaseAmount = 0.01f;
        rig_->Activate();
        Frames(1);
        rig_->hud->ShowControls(nullptr);
        return *rig_;
    }
    // Starts of the sound manager's effect `source`.
    static int Plays(const eng::TraceCapture& trace, const std::string& source) {
        // The slash in the match makes the whole last part of the path count, so a source whose
        // name merely ends in the same letters is not taken for it.
        int n = 0;
        for (auto& s : trace.OfKind("sound"))
            if (s.value("op", "") == "play" && s.value("source", "").ends_with("/" + source)) ++n;
        return n;
    }
    // The HUD's events are written to the trace only when someone listens.
    void Listen() {
        for (auto* e : {&GpUiManager::StopRobotFlying, &GpUiManager::ShowWarning, &GpUiManager::CancelWarning,
                        &GpUiManager::OnRobotDied})
            listening_.Add(*e, [] {});
        listening_.Add(LevelEndHandler::OnNextPressed, [] {});
    }
    void TearDown() override {
        // The events are static and outlive the fixture, so its handlers are dropped first, ahead
        // of the base teardown.
        listening_.Clear();
        GameTest::TearDown();
    }
    eng::Subscriptions listening_;
    // Names come back in the order they were sent, so a test can demand the exact list and catch
    // an extra report as well as a missing one.
    static std::vector<std::string> Analytics(const eng::TraceCapture& trace) {
        std::vector<std::string> out;
        for (auto& a : trace.OfKind("analytics")) out.push_back(a.value("name", ""));
        return out;
    }
    static int Interstitials(const eng::TraceCapture& trace) {
        int n = 0;
        for (auto& a : trace.OfKind("ads"))
            if (a.value("call", "") == "showInterstitial") ++n;
        return n;
    }
    // Runs frames for `seconds` of real time, whatever the time scale.
    static void RunForReal(double seconds) {
        // The tiny slack keeps rounding in the summed frame times from costing one frame too many.
        double until = eng::Time::unscaledTimeD() + seconds - 1e-9;
        while (eng::Time::unscaledTimeD() < until) eng::Engine::Frame(kDt);
    }
    SoundManager* sound_ = nullptr;
    std::optional<HudRig> rig_;
};

TEST_F(LevelOutcomeTest, TheClockRunsOutIntoTheReviveWindowAndThenTheFailDialog) {
    HudRig& ui = Playing();
    eng::TraceCapture trace;
    RunFor(99.9);
    EXPECT_GT(ui.hud->timerFiller->fillAmount(), 0.f);
    EXPECT_FALSE(ui.reviveDialog->activeSelf());

    RunFor(0.2);
    EXPECT_TRUE(ui.reviveDialog->activeSelf());
    EXPECT_EQ(GameConstants::reasonOfFailure, 0);
    EXPECT_FALSE(ui.hud->isGamePaused);  // the window keeps counting
    RunFor(4.8);
    EXPECT_FALSE(GameConstants::levelFailed);
    EXPECT_NEAR(ui.hud->revive_filler->fillAmount(), 0.96f, 0.02f);

    RunFor(0.3);
    EXPECT_TRUE(GameConstants::levelFailed);
    EXPECT_TRUE(ui.hud->isGamePaused);
    EXPECT_FALSE(ui.reviveDialog->activeSelf());
    EXPECT_TRUE(ui.hud->levelFailDialogue->activeSelf());
    EXPECT_FALSE(ui.map->activeSelf());
    EXPECT_FLOAT_EQ(ui.hud->revive_filler->fillAmount(), 0.f);
    EXPECT_EQ(Plays(trace, "levelFail"), 1);
    EXPECT_THAT(Analytics(trace), ::testing::ElementsAre("FailLevelNo4"));

    // 2 s on the world slows and the stamp for "time is up" lands; the interstitial comes only once
    // the stamp has been read, and leaves the world as the stamp left it.
    RunFor(1.8);
    RunForReal(0.25);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.05f);
    EXPECT_EQ(Plays(trace, "stampSound"), 0);
    RunForReal(0.45);
    EXPECT_TRUE(ui.reasons[0]->activeSelf());
    EXPECT_FALSE(ui.reasons[1]->activeSelf());
    EXPECT_EQ(Plays(trace, "stampSound"), 1);
    EXPECT_EQ(Interstitials(trace), 0) << "no ad over the reason";
    for (int i = 0; i < 1000 && eng::Time::timeScale() == 0.05f; ++i) Frames(1);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.00001f);  // the world all but stops behind the dialog
    RunForReal(1.0);
    EXPECT_EQ(Interstitials(trace), 1);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.00001f);
}

// A lost story level reports its number, the last story level included; a lost robot battle reports
// no level number, as battles have none in the story's count.
TEST_F(LevelOutcomeTest, AFailReportsTheStoryLevelsNumberAndNoneForABattle) {
    const std::pair<int, std::vector<std::string>> cases[] = {
        {0, {"FailLevelNo1"}}, {11, {"FailLevelNo12"}}, {12, {}}, {17, {}}};
    for (const auto& [level, events] : cases) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameConstants::ResetForTests();
        HudRig& ui = Playing(level);
        eng::TraceCapture trace;
        ui.hud->ShowLevelFailDialogue();
        ui.hud->ShowLevelFailDialogue();  // a level ends once
        EXPECT_EQ(Analytics(trace), events);
        EXPECT_TRUE(GameConstants::levelFailed);
    }
}

// The last kill can land inside the revive window: the win closes the offer and the window stops.
TEST_F(LevelOutcomeTest, AWinInsideTheReviveWindowClosesTheOffer) {
    HudRig& ui = Playing();
    // The clock is empty at 100 s, so this stops about 1 s into the five-second window.
    RunFor(101);
    ASSERT_TRUE(ui.reviveDialog->activeSelf());
    ui.hud->ShowLevelCompleteDialogue();
    EXPECT_FALSE(ui.reviveDialog->activeSelf());
    RunFor(1.9);  // before the world slows
    EXPECT_FALSE(ui.reviveDialog->activeSelf());
    EXPECT_FALSE(GameConstants::levelFailed);
}

TEST_F(LevelOutcomeTest, RobotBattlesHaveNoClock) {
    HudRig& ui = Playing(12);
    // At 0.01 per second a running clock would have emptied three times over.
    RunFor(300);
    EXPECT_FLOAT_EQ(ui.hud->timerFiller->fillAmount(), 1.f);
    EXPECT_FALSE(ui.reviveDialog->activeSelf());
}

// The watch-video button holds the window; a video watched to the end gives back half the time, one
// that never showed or was closed early gives the window back so the level can still fail.
TEST_F(LevelOutcomeTest, ReviveByVideo) {
    struct Case {
        const char* what;
        bool available;
        bool watched;
    } cases[] = {{"watched", true, true}, {"closed early", true, false}, {"no video", false, false}};
    for (const Case& c : cases) {
        sdk::AdMediation::SetAvailable(c.available);
        HudRig& ui = Playing();
        RunFor(101);
        ASSERT_TRUE(ui.reviveDialog->activeSelf()) << c.what;
        // Kept so that the fill can be compared after the video: the window has to stand still,
        // not start again.
        float window = ui.hud->revive_filler->fillAmount();
        ui.end->WatchVideoClicked();
        EXPECT_FALSE(ui.reviveDialog->activeSelf()) << c.what;
        EXPECT_EQ(eng::PlayerPrefs::GetInt("revive", 0), 1) << c.what;
        if (c.available) {
            // Twice the length of the window, so one that was still counting would have failed the
            // level by now.
            RunFor(10);
            EXPECT_FLOAT_EQ(ui.hud->revive_filler->fillAmount(), window) << c.what;
            EXPECT_FALSE(GameConstants::levelFailed) << c.what;
            sdk::AdMediation::Finish(c.watched);
        }
        Frames(2);
        if (c.watched) {
            // Half the time is given back, and the two frames since then cost far less than the
            // tolerance.
            EXPECT_NEAR(ui.hud->timerFiller->fillAmount(), 0.5f, 1e-3);  // and already running
            EXPECT_FLOAT_EQ(ui.hud->revive_filler->fillAmount(), 0.f);
            EXPECT_EQ(eng::PlayerPrefs::GetInt("revive", -1), 0);
            // The level goes on at once: the clock drains and the stamina refills, with no pause and
            // resume needed.
            ui.hud->staminaIncreaseAmount = 0.05f;
            ui.hud->staminaFiller->SetFillAmount(0.2f);
            // Ten seconds take 10 x 0.01 from the clock, 0.5 to 0.4, and add 10 x 0.05 to the
            // stamina, 0.2 to 0.7.
            RunFor(10);
            EXPECT_FALSE(ui.hud->isGamePaused);
            EXPECT_NEAR(ui.hud->timerFiller->fillAmount(), 0.4f, 2e-3);
            EXPECT_NEAR(ui.hud->staminaFiller->fillAmount(), 0.7f, 0.01f);
        } else {
            EXPECT_TRUE(ui.reviveDialog->activeSelf()) << c.what;
            // Longer than a whole window, so the level fails however much of it was left when the
            // offer came back.
            RunFor(5.1);
            EXPECT_TRUE(GameConstants::levelFailed) << c.what;
        }
        EXPECT_FALSE(c.watched && GameConstants::levelFailed);
        // The rig goes before the scene it was built in is replaced; the sound manager is then
        // built anew for the fresh scene.
        rig_.reset();
        Load("fixture", [] {});
        sound_ = BuildSoundManager();
        eng::Time::SetTimeScale(1.f);
        sdk::AdMediation::SetAvailable(true);
    }
}

TEST_F(LevelOutcomeTest, StaminaRefillsOnTheGroundAndDrainsInTheAir) {
    // The expected fill is the start plus or minus rate times seconds: 0.5 + 0.12 x 1 = 0.62
    // refilling, 0.5 - 0.1 x 1 = 0.4 flying, and 0.01 at 0.1 per second is gone in 0.1 s. The
    // paused case is flying too, so it would drain if the pause did not hold it.
    struct Case {
        const char* what;
        bool flying, paused;
        float start, after;
        double seconds;
        int stops;
    } cases[] = {
        {"near full on the ground", false, false, 0.995f, 1.f, 1.0 / 60, 0},
        {"refilling", false, false, 0.5f, 0.5f + 0.12f, 1.0, 0},
        {"paused", true, true, 0.5f, 0.5f, 1.0, 0},
        {"flying", true, false, 0.5f, 0.5f - 0.1f, 1.0, 0},
        {"running out", true, false, 0.01f, 0.f, 0.1, 1},
    };
    for (const Case& c : cases) {
        HudRig& ui = Playing();
        ui.hud->staminaIncreaseAmount = 0.12f;
        ui.hud->staminaDecreaseAmount = 0.1f;
        ui.hud->staminaFiller->SetFillAmount(c.start);
        ui.hud->SetFlying(c.flying);
        ui.hud->SetGamePaused(c.paused);
        eng::TraceCapture trace;
        RunFor(c.seconds);
        if (c.stops == 0)
            EXPECT_NEAR(ui.hud->staminaFiller->fillAmount(), c.after, 0.005f) << c.what;
        else
            EXPECT_FLOAT_EQ(ui.hud->staminaFiller->fillAmount(), 0.f) << c.what;
        // More time with the bar empty shows that the stop is raised once, not again on every
        // frame.
        RunFor(0.5);
        EXPECT_EQ(trace.Events("GpUiManager.StopRobotFlying").size(), static_cast<size_t>(c.stops)) << c.what;
        if (c.stops) {
            EXPECT_FALSE(ui.hud->isFlying);
        }
        // Switches the old HUD off so that it takes no part in the frames of the next case.
        rig_->root->SetActive(false);
    }
}

TEST_F(LevelOutcomeTest, RunningOutOfStaminaLandsTheRobot) {
    HubRig hub;
    hub.Build();
    // A full bar lasts 2 s at this rate: the robot is still up after 1 s, and at 2.5 s it has been
    // out of stamina for half a second.
    hub.ui->hud->staminaDecreaseAmount = 0.5f;
    hub.Activate();
    Frames(1);
    hub.ui->hud->ShowControls(nullptr);
    hub.ui->hud->flyButtonPressed();
    RunFor(1.0);
    ASSERT_EQ(hub.ctrl->baseState, HeroCtrl::Fly);
    RunFor(1.5);
    EXPECT_EQ(hub.ctrl->baseState, HeroCtrl::Base);
    EXPECT_FALSE(hub.ui->hud->isFlying);
}

TEST_F(LevelOutcomeTest, HealthReportsSetTheGlowAndTheWarnings) {
    HudRig& ui = Playing();
    eng::TraceCapture trace;
    // The order matters, since each report meets the state left by the one before. The repeated
    // 0.15 shows that a warning is raised on every low report, not just on crossing the limit,
    // which lies somewhere between 0.15 and 0.3. The second zero shows that a death is announced
    // only once.
    struct Step {
        float health;
        bool glow;
        const char* event;
    } steps[] = {{0.5f, false, "GpUiManager.CancelWarning"},
                 {0.15f, true, "GpUiManager.ShowWarning"},
                 {0.15f, true, "GpUiManager.ShowWarning"},
                 {0.3f, false, "GpUiManager.CancelWarning"},
                 {0.f, false, "GpUiManager.OnRobotDied"},
                 {0.f, true, "GpUiManager.ShowWarning"}};  // paused by the death: low health only
    for (const Step& s : steps) {
        trace.Clear();
        ui.hud->UpdateHealthBar(s.health);
        auto raised = EventsOf(trace, "GpUiManager.");
        // Exactly one event per report: a death, for instance, does not also raise a warning or
        // cancel one.
        ASSERT_EQ(raised.size(), 1u) << s.health;
        EXPECT_EQ(raised[0].name, s.event) << s.health;
        EXPECT_EQ(ui.hud->GlowImage->activeSelf(), s.glow) << s.health;
        EXPECT_FLOAT_EQ(ui.hud->healthBarFiller->fillAmount(), s.health);
    }
    EXPECT_EQ(GameConstants::reasonOfFailure, 1);
    EXPECT_TRUE(sound_->playerDied);
    EXPECT_TRUE(ui.hud->isGamePaused);
}

TEST_F(LevelOutcomeTest, CompletingUnlocksOnlyTheNewestLevelAndAlwaysPays) {
    // Only winning the newest level moves the mark: 3 of 3 gives 4, while replaying 3 with 4 open
    // changes nothing. The mark stops at 11, so winning 11 or 14 leaves it there.
    struct Case {
        int level, unlockedBefore, unlockedAfter;
    } cases[] = {{3, 3, 4}, {3, 4, 4}, {0, 0, 1}, {10, 10, 11}, {11, 11, 11}, {14, 11, 11}};
    int coins = 100;
    eng::PlayerPrefs::SetInt("coins", coins);
    for (const Case& c : cases) {
        eng::PlayerPrefs::SetInt("LevelsUnlocked", c.unlockedBefore);
        HudRig& ui = Playing(c.level);
        eng::TraceCapture trace;
        ui.hud->ShowLevelCompleteDialogue();
        // Every win pays 50, replays included, so the total runs from 100 to 400 over the six
        // cases. The label shows that total, not the reward.
        coins += 50;
        EXPECT_EQ(eng::PlayerPrefs::GetInt("LevelsUnlocked", -1), c.unlockedAfter) << "level " << c.level;
        EXPECT_EQ(eng::PlayerPrefs::GetInt("coins", -1), coins);
        EXPECT_EQ(ui.hud->coinText->text, std::to_string(coins));
        EXPECT_THAT(Analytics(trace),
                    ::testing::ElementsAre("CompletedLevelNo" + std::to_string(c.level + 1)));
        rig_->root->SetActive(false);
    }
}

// The next level and the coins that pay for this one are saved together: a failed second write keeps
// neither on file, so the level is played again for its coins rather than its coins lost.
TEST_F(LevelOutcomeTest, TheUnlockAndTheCoinsAreSavedTogether) {
    DiskStore store;
    eng::PlayerPrefs::SetInt("LevelsUnlocked", 3);
    eng::PlayerPrefs::SetInt("coins", 100);
    HudRig& ui = Playing(3);
    DiskStore::FailWritesOf("coins");
    ui.hud->ShowLevelCompleteDialogue();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("LevelsUnlocked", -1), 4);  // this run goes on with both
    EXPECT_EQ(eng::PlayerPrefs::FailedWrites(), 1);
    store.Reopen();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("LevelsUnlocked", -1), 3);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("coins", -1), 100);
}

TEST_F(LevelOutcomeTest, TheCompleteDialogShowsTheCoinsTwoSecondsOnAndSlowsTheWorld) {
    HudRig& ui = Playing();
    eng::TraceCapture trace;
    // The warning and the pick-up button are put up first, so the checks below prove that the win
    // takes them away.
    GameConstants::isShowingWarning = true;
    ui.pickUp->SetActive(true);
    ui.hud->ShowLevelCompleteDialogue();
    EXPECT_TRUE(ui.hud->levelCompleteDialogue->activeSelf());
    EXPECT_FALSE(ui.map->activeSelf() || ui.pickUp->activeSelf() || GameConstants::isShowingWarning);
    EXPECT_TRUE(ui.hud->isGamePaused);
    EXPECT_TRUE(sound_->levelCompleted);
    EXPECT_EQ(Plays(trace, "levelComplete"), 1);
    // Just short of the 2 s delay; the next 0.1 s crosses it.
    RunForReal(1.95);
    EXPECT_FALSE(ui.coins->activeSelf());
    EXPECT_EQ(Interstitials(trace), 0);
    RunForReal(0.1);
    EXPECT_TRUE(ui.coins->activeSelf());
    EXPECT_EQ(Interstitials(trace), 1);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.05f);
    EXPECT_EQ(Plays(trace, "coinSound"), 0);
    RunForReal(0.3);  // the slow world does not hold the sound back
    EXPECT_EQ(Plays(trace, "coinSound"), 1);
    // The fail dialog goes on to slow the world to 0.00001; this one stays at 0.05.
    RunFor(10);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.05f);  // until a button sets it back
}

// The jet's death hook, the time-over step and the kill count can all ask in the same frame.
TEST_F(LevelOutcomeTest, ALevelEndsOnlyOnce) {
    struct Case {
        const char* what;
        bool completeFirst;
    } cases[] = {{"complete, then fail twice", true}, {"fail, then fail and complete", false}};
    for (const Case& c : cases) {
        HudRig& ui = Playing();
        eng::GameObject* enemy = eng::GameObject::Create("Criminal");
        enemy->SetTag("Enemy");
        eng::TraceCapture trace;
        if (c.completeFirst)
            ui.hud->ShowLevelCompleteDialogue();
        else
            ui.hud->ShowLevelFailDialogue();
        int coins = eng::PlayerPrefs::GetInt("coins", 0);
        enemy->SetActive(true);  // something brought it back
        ui.hud->ShowLevelFailDialogue();
        if (c.completeFirst)
            ui.hud->ShowLevelFailDialogue();
        else
            ui.hud->ShowLevelCompleteDialogue();
        EXPECT_FALSE(enemy->activeSelf()) << c.what;
        EXPECT_EQ(GameConstants::levelComplete, c.completeFirst) << c.what;
        EXPECT_EQ(GameConstants::levelFailed, !c.completeFirst) << c.what;
        EXPECT_EQ(eng::PlayerPrefs::GetInt("coins", 0), coins) << c.what;
        RunForReal(3.5);  // past the fail's stamp, which its interstitial waits for
        EXPECT_EQ(ui.hud->levelFailDialogue->activeSelf(), !c.completeFirst) << c.what;
        EXPECT_EQ(Plays(trace, "levelComplete") + Plays(trace, "levelFail"), 1) << c.what;
        EXPECT_EQ(Analytics(trace).size(), 1u) << c.what;
        EXPECT_EQ(Interstitials(trace), 1) << c.what;
        rig_->root->SetActive(false);
        eng::Time::SetTimeScale(1.f);
    }
}

TEST_F(LevelOutcomeTest, NextOnALaterLevelArmsLevelSelection) {
    // The last level has no successor, so Next stays on TotalLevels instead of counting past it.
    struct Case {
        int level, next;
    } cases[] = {{4, 5}, {GameConstants::TotalLevels, GameConstants::TotalLevels}};
    for (const Case& c : cases) {
        HudRig& ui = Playing(c.level);
        eng::TraceCapture trace;
        // Stands in for the slow world behind the complete dialog, which the button has to undo.
        eng::Time::SetTimeScale(0.05f);
        ui.end->NextClicked();
        EXPECT_EQ(GameConstants::currentLevel, c.next);
        EXPECT_TRUE(GameConstants::PlayLevel && GameConstants::TakeToSs);
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
        EXPECT_EQ(trace.Events("LevelEndHandler.OnNextPressed").size(), 1u);
        EXPECT_EQ(Plays(trace, "buttonClickSound"), 1);
        rig_->root->SetActive(false);
        // Cleared so that the next case sees only what its own click sets.
        GameConstants::PlayLevel = GameConstants::TakeToSs = false;
    }
}

}  // namespace
