// The objective and pause dialogs, closed through the hub as in a level.
#include <gmock/gmock.h>

#include "GameTest.h"
#include "HubRig.h"
#include "tests/TestEvents.h"

namespace {

// Opens and closes the dialogs and checks what they leave behind: the time scale, the HUD's pause
// flag, object visibility, saved preferences and traced ad and analytics calls. SetUp only builds
// the hub and HUD; a test activates them itself, after choosing GameConstants::currentLevel, or
// activates the HUD alone to see what OK does without a hub. The tests that loop over cases make a
// new rig for each round instead of using the fixture's.
class DialogsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        hub_.Build();
    }
    HudRig& ui() { return *hub_.ui; }
    HubRig hub_;
};

TEST_F(DialogsTest, ObjectiveOkHandsControlBackThroughTheHub) {
    GameConstants::currentLevel = 2;
    hub_.Activate();
    Frames(1);
    RaiseAsOwner(LevelHandler::SetLevelObjectiveText, "Carry the patient to the hospital.");
    ASSERT_TRUE(ui().objective->gameObject()->activeSelf());
    EXPECT_EQ(ui().objective->objectiveTextField->text, "Carry the patient to the hospital.");
    EXPECT_TRUE(ui().hud->isGamePaused);

    // A slowed clock gives OK something to restore; at 1 the later check would pass by itself.
    eng::Time::SetTimeScale(0.05f);
    ui().objective->OkButtonClicked();
    EXPECT_FALSE(ui().objective->gameObject()->activeSelf());
    EXPECT_FALSE(ui().hud->isGamePaused);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_TRUE(ui().objective->commoncontrols[0]->activeSelf());
    EXPECT_FALSE(ui().tutorial->activeSelf() || ui().tutorial1->activeSelf());  // no hint on level 2
    // HasKey is stricter than reading the value: on this level the keys must not be written at
    // all.
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("okTutorial") || eng::PlayerPrefs::HasKey("okTutorial1"));
}

TEST_F(DialogsTest, TheFirstTwoLevelsShowTheirHintOnce) {
    struct Case {
        int level;
        const char* key;
    } cases[] = {{0, "okTutorial"}, {1, "okTutorial1"}};
    for (const Case& c : cases) {
        // The saved key outlives the rig, and the rig is new each time. So the hint shows in play
        // 0 and stays hidden in play 1 because of the key alone.
        for (int play = 0; play < 2; ++play) {
            HubRig rig;
            rig.Build();
            GameConstants::currentLevel = c.level;
            rig.Activate();
            rig.ui->hud->ShowObjectiveDialogue("objective");
            rig.ui->objective->OkButtonClicked();
            eng::GameObject* hint = c.level == 0 ? rig.ui->tutorial : rig.ui->tutorial1;
            EXPECT_EQ(hint->activeSelf(), play == 0) << "level " << c.level << ", play " << play;
            EXPECT_EQ(eng::PlayerPrefs::GetInt(c.key, 0), 1);
            // Both halves are switched off so that this round's hub and HUD do not react to the
            // next round's events.
            rig.ui->root->SetActive(false);
            rig.hubObject->SetActive(false);
        }
    }
}

TEST_F(DialogsTest, WithoutAHubOkRestoresTimeButTheDialogStaysOpen) {
    // Activates the HUD without the hub. What still happens on OK is the dialog's own work;
    // closing it and clearing the pause flag are left to the hub.
    ui().Activate();
    ui().hud->ShowObjectiveDialogue("objective");
    eng::Time::SetTimeScale(0.05f);
    ui().objective->OkButtonClicked();
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_TRUE(ui().objective->commoncontrols[0]->activeSelf());
    EXPECT_TRUE(ui().objective->gameObject()->activeSelf());
    EXPECT_TRUE(ui().hud->isGamePaused);
}

TEST_F(DialogsTest, PauseAlmostStopsTheWorldAndResumeBringsItBack) {
    GameConstants::currentLevel = 3;
    hub_.Activate();
    Frames(1);
    // The HUD begins paused, so the flag is cleared first; otherwise finding it set after the
    // pause would show nothing.
    ui().hud->SetGamePaused(false);
    eng::GameObject* enemy = eng::GameObject::Create("Criminal");
    enemy->SetTag("Enemy");
    // Pausing hides objects by tag, and "close" is the second tag it covers besides "Enemy".
    eng::GameObject* closed = eng::GameObject::Create("Traffic");
    closed->SetTag("close");
    GameConstants::isShowingWarning = true;

    // Started after activation, so the start-of-level analytics stay out of the trace.
    eng::TraceCapture trace;
    ui().hud->ShowPauseDialogue();
    EXPECT_FALSE(enemy->activeSelf());
    EXPECT_FALSE(closed->activeSelf());
    EXPECT_FALSE(ui().map->activeSelf());
    EXPECT_FALSE(GameConstants::isShowingWarning);
    // Tiny but not zero, so game time still creeps forward while paused.
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.00001f);
    EXPECT_TRUE(ui().hud->isGamePaused);
    EXPECT_TRUE(ui().pause->gameObject()->activeSelf());
    std::vector<std::string> calls;
    for (auto& a : trace.OfKind("ads")) calls.push_back(a.value("call", ""));
    EXPECT_THAT(calls, ::testing::Contains("showInterstitial"));
    EXPECT_THAT(calls, ::testing::Contains("hideBanner"));
    auto analytics = trace.OfKind("analytics");
    ASSERT_FALSE(analytics.empty());
    EXPECT_EQ(analytics.back()["name"], "User_On_Pause_Screen");

    RunFor(0.00001 * 5);  // a few frames of the crawl
    ui().pause->ResumeClicked();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_TRUE(enemy->activeSelf());
    EXPECT_TRUE(closed->activeSelf());
    EXPECT_TRUE(ui().map->activeSelf());
    EXPECT_FALSE(ui().pause->gameObject()->activeSelf());
    EXPECT_FALSE(ui().hud->isGamePaused);
    // The event name counts levels from one: currentLevel 3 gives Level4.
    EXPECT_EQ(trace.OfKind("analytics").back()["name"], "User_Resumed_Level4");
}

// The pause button stays reachable under the dialogs (the back key, a focus loss), so a pause request
// can arrive while already paused or after the level has ended.
TEST_F(DialogsTest, APauseRequestWhilePausedOrAfterTheEndChangesNothing) {
    GameConstants::currentLevel = 3;
    hub_.Activate();
    Frames(1);
    eng::GameObject* enemy = eng::GameObject::Create("Criminal");
    enemy->SetTag("Enemy");

    ui().hud->ShowPauseDialogue();
    // Begins after the first pause, so an ad or analytics entry here can come only from the second
    // request.
    eng::TraceCapture trace;
    ui().hud->ShowPauseDialogue();
    EXPECT_TRUE(trace.OfKind("ads").empty());
    EXPECT_TRUE(trace.OfKind("analytics").empty());
    ui().pause->ResumeClicked();
    // A second request that gathered the objects to hide afresh could miss this one, already
    // hidden, and resuming would then leave it off.
    EXPECT_TRUE(enemy->activeSelf()) << "the hidden enemies come back";

    ui().hud->ShowLevelCompleteDialogue();
    // An unusual value, so that a pause which touched the clock, or reset it to 1, would be
    // noticed.
    eng::Time::SetTimeScale(0.05f);
    ui().hud->ShowPauseDialogue();
    EXPECT_FALSE(ui().pause->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.05f);
}

TEST_F(DialogsTest, RestartArmsTheLevelAndHomeArmsNothing) {
    // Both buttons load this scene by name, so an empty one is registered for them to reach.
    eng::SceneManager::Register("GamePlay", [](eng::Scene&) {});
    struct Case {
        const char* what;
        std::function<void(PauseHandler&)> press;
        bool playLevel;
    } cases[] = {{"restart", [](PauseHandler& p) { p.RestartClicked(); }, true},
                 {"home", [](PauseHandler& p) { p.HomeClicked(); }, false}};
    for (const Case& c : cases) {
        HubRig rig;
        rig.Build();
        rig.Activate();
        rig.ui->hud->ShowPauseDialogue();
        c.press(*rig.ui->pause);
        EXPECT_EQ(GameConstants::PlayLevel, c.playLevel) << c.what;
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f) << c.what;
        EXPECT_TRUE(rig.ui->hud->dummyLoading->activeSelf()) << c.what;
        // The click only asks for the scene; the check for the new one comes after a frame has
        // run.
        eng::Engine::Frame(kDt);
        EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "GamePlay") << c.what;
        // The flag is global and restart leaves it set, which would make the home case fail.
        GameConstants::PlayLevel = false;
        // Leaves GamePlay again, so the next case has to load it for its scene check to hold.
        Load("fixture", [] {});
    }
}

}  // namespace
