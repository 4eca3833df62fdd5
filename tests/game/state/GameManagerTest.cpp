// Root selection on every load of the scene, the order of the gameplay activations and the control
// reveal after the opening cutscene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "LevelRecords.h"
#include "engine/core/Trace.h"
#include "game/state/GameManager.h"

namespace {

// LoadScene builds the same set of roots each time; what comes on depends on the GameConstants
// flags at that moment, so a test sets its flags first and loads second. trace_ lives as long as
// the fixture, so a test that loads more than once clears it between rounds when it compares
// activation lists.
class GameManagerTest : public GameFixture {
  protected:
    // The roots GameManager names, each a bare inactive object, with the manager created last.
    void LoadScene() {
        // The roots made by the helper start switched off, so one that is on after the load was
        // brought up by the load itself.
        Load("GamePlay", [this] {
            AddLevelRecords();  // their kinds decide the car levels
            auto root = [](const char* name) {
                eng::GameObject* o = eng::GameObject::Create(name);
                o->SetActive(false);
                return o;
            };
            eng::GameObject* mainMenu = root("MainMenu");
            eng::GameObject* ls1 = root("LevelSelection");
            eng::GameObject* ls2 = root("RobotSelectionBackdrop");
            eng::GameObject* env = root("Environment");
            eng::GameObject* handler = root("LevelHandler");
            eng::GameObject* cam = root("MainCamera");
            eng::GameObject* npc = root("NPCManager");
            eng::GameObject* hud = root("HUD");
            eng::GameObject* hub = root("GamePlayManager");
            eng::GameObject* character = eng::GameObject::Create("Character");
            // Setup0 to Setup4. The tests expect Setup1 for a car level and Setup4, the last
            // child, for robot levels and the tutorial.
            for (int i = 0; i < 5; ++i)
                eng::GameObject::Create("Setup" + std::to_string(i), character)->SetActive(false);
            eng::GameObject* robotControls = eng::GameObject::Create("RobotControls", hud);
            robotControls->SetActive(false);
            // Unlike its two siblings it stays switched on, hidden only by the inactive HUD. It
            // therefore appears together with the HUD without an activation of its own, which is
            // why no expected list names it.
            eng::GameObject* jetControls = eng::GameObject::Create("JetControls", hud);
            eng::GameObject* convert = eng::GameObject::Create("ConvertToJet", hud);
            convert->SetActive(false);
            eng::GameObject* tutorial = root("Tutorial");

            // The fields are filled after AddComponent returns, so the manager can only use them
            // in a step that runs later than its own creation.
            gm_ = eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
            gm_->mainMenu = mainMenu;
            gm_->ssDetails = {ls1, ls2};
            gm_->levelHandler = handler;
            gm_->gpManager = hub;
            gm_->gpUiManager = hud;
            gm_->Environment = env;
            gm_->character = character;
            gm_->npcManager = npc;
            gm_->mainCam = cam;
            gm_->robotControls = robotControls;
            gm_->jetControls = jetControls;
            gm_->convertToJetButton = convert;
            gm_->tutorial = tutorial;
        });
    }

    // Paths of the objects switched on since the scene came up, in order.
    std::vector<std::string> Activated() const {
        // Switch-offs are traced under the same kind with a false value and are left out here;
        // otherwise they would mix into the expected order.
        std::vector<std::string> out;
        for (auto& l : trace_.OfKind("activate"))
            if (l["value"].get<bool>()) out.push_back(l["path"].get<std::string>());
        return out;
    }
    // The path has to exist, because the result is used without a check. A child counts as active
    // only while its parents are on too: "HUD/JetControls" is false as long as the HUD is off.
    static bool Active(const char* path) { return eng::GameObject::FindPath(path)->activeInHierarchy(); }

    eng::TraceCapture trace_;
    GameManager* gm_ = nullptr;
};

TEST_F(GameManagerTest, FlagsChooseOneRootAndClearAsTheyShould) {
    struct Case {
        const char* name;
        bool takeToSs, playLevel, takeToMm;
        const char* root;
        bool playLevelAfter;
    };
    // The third and fourth rows differ in what happens to an armed level. Level selection uses it
    // up, so PlayLevel ends false, while a forced main menu leaves PlayLevel true for a later
    // load.
    const Case cases[] = {
        {"first launch", false, false, false, "MainMenu", false},
        {"level selection wins over the main menu", true, false, true, "LevelSelection", false},
        {"level selection wins over a level", true, true, false, "LevelSelection", false},
        {"main menu forced while a level is armed", false, true, true, "MainMenu", true},
        {"a level", false, true, false, "HUD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags outlive a scene, so each round resets the process state and empties the trace
        // before it writes its own flags.
        ResetGameProcess();
        trace_.Clear();
        GameConstants::TakeToSs = c.takeToSs;
        GameConstants::PlayLevel = c.playLevel;
        GameConstants::takeToMm = c.takeToMm;
        GameConstants::currentLevel = 3;
        LoadScene();

        // Comparing the two truth values checks both sides at once: the expected root is on and
        // the other two are off. The std::string makes it a comparison of text, not of pointers.
        for (const char* root : {"MainMenu", "LevelSelection", "HUD"})
            EXPECT_EQ(Active(root), std::string(root) == c.root) << root;
        EXPECT_EQ(GameConstants::PlayLevel, c.playLevelAfter);
        EXPECT_FALSE(GameConstants::TakeToSs);
        EXPECT_FALSE(GameConstants::takeToMm);
    }
}

TEST_F(GameManagerTest, LevelSelectionShowsEveryScreenPartAndLogsTheReturn) {
    GameConstants::TakeToSs = true;
    LoadScene();
    // The whole list is compared, so this also fails if a gameplay root is switched on behind the
    // selection screen.
    EXPECT_EQ(Activated(), (std::vector<std::string>{"LevelSelection", "RobotSelectionBackdrop"}));
    auto events = trace_.OfKind("analytics");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "Back_To_Level_Selection_Screen");
}

TEST_F(GameManagerTest, CarLevelsBringUpTheCarSetUpWithoutPedestriansOrReveal) {
    for (int level : {2, 4, 6, 8}) {
        SCOPED_TRACE(level);
        ResetGameProcess();
        trace_.Clear();
        GameConstants::PlayLevel = true;
        GameConstants::currentLevel = level;
        LoadScene();
        // The order counts as well as the contents. Against the robot level's list, NPCManager is
        // absent between the camera and the HUD, and the character gets Setup1 in place of Setup4.
        EXPECT_EQ(Activated(), (std::vector<std::string>{"Environment", "LevelHandler", "MainCamera", "HUD",
                                                         "GamePlayManager", "Character/Setup1"}));
        // 780 frames are 13 s, one second past the moment when a robot level reveals its controls,
        // so a reveal that wrongly ran here would have shown by now.
        Frames(60 * 13);
        EXPECT_FALSE(Active("NPCManager"));
        EXPECT_FALSE(Active("HUD/ConvertToJet"));
        EXPECT_TRUE(Active("HUD/JetControls"));
    }
}

TEST_F(GameManagerTest, RobotLevelsRevealTheConversionControlsTwelveSecondsIn) {
    GameConstants::PlayLevel = true;
    GameConstants::currentLevel = 3;
    LoadScene();
    EXPECT_EQ(Activated(),
              (std::vector<std::string>{"Environment", "LevelHandler", "MainCamera", "NPCManager", "HUD",
                                        "GamePlayManager", "Character/Setup4"}));
    EXPECT_FALSE(GameConstants::PlayLevel);  // a reload that does not re-arm it ends on the main menu

    Frames(60 * 11 + 50);  // 11.83 s
    EXPECT_FALSE(Active("HUD/ConvertToJet"));
    EXPECT_FALSE(Active("HUD/RobotControls"));
    EXPECT_TRUE(Active("HUD/JetControls"));
    // 730 frames in all, or 12.17 s, so the reveal has to fall within these 20 frames. It is a
    // swap: the robot controls and the convert button come on and the jet controls go off.
    Frames(20);
    EXPECT_TRUE(Active("HUD/ConvertToJet"));
    EXPECT_TRUE(Active("HUD/RobotControls"));
    EXPECT_FALSE(Active("HUD/JetControls"));
}

TEST_F(GameManagerTest, ReloadWithoutRearmingReturnsToTheMainMenu) {
    GameConstants::PlayLevel = true;
    LoadScene();
    ASSERT_TRUE(Active("HUD"));
    // Nothing is reset between the two loads, so this one sees the flags as the first left them,
    // with PlayLevel already cleared.
    LoadScene();
    EXPECT_TRUE(Active("MainMenu"));
    EXPECT_FALSE(Active("HUD"));
}

TEST_F(GameManagerTest, TheTutorialFlagBringsUpTheTutorialInTheCityOnceAndYieldsToTheScreens) {
    // The flags stand in another order than in the first test's Case: takeToMm comes before
    // playLevel here, so rows can't be copied from one table to the other.
    struct Case {
        const char* name;
        bool takeToSs, takeToMm, playLevel;
        const char* root;
    };
    const Case cases[] = {
        {"the tutorial", false, false, false, "Tutorial"},
        {"the tutorial over an armed level", false, false, true, "Tutorial"},
        {"level selection wins", true, false, false, "LevelSelection"},
        {"the main menu wins", false, true, false, "MainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameProcess();
        trace_.Clear();
        GameConstants::PlayTutorial = true;
        GameConstants::TakeToSs = c.takeToSs;
        GameConstants::takeToMm = c.takeToMm;
        GameConstants::PlayLevel = c.playLevel;
        GameConstants::currentLevel = 4;  // a car level: the tutorial is on foot all the same
        LoadScene();
        for (const char* root : {"MainMenu", "LevelSelection", "Tutorial"})
            EXPECT_EQ(Active(root), std::string(root) == c.root) << root;
        // The flag is spent in every row, also where a screen wins, so a tutorial that was passed
        // over does not turn up on a later load.
        EXPECT_FALSE(GameConstants::PlayTutorial);
        // The rows won by a screen end here; what follows describes the city with the tutorial
        // running.
        if (std::string(c.root) != "Tutorial") continue;
        // LevelHandler and NPCManager are missing from the list, and the robot controls come on at
        // once instead of after a cutscene. Setup4 appears although level 4 is a car level.
        EXPECT_EQ(Activated(),
                  (std::vector<std::string>{"Environment", "MainCamera", "HUD", "GamePlayManager",
                                            "Character/Setup4", "HUD/RobotControls", "Tutorial"}));
        EXPECT_FALSE(Active("HUD/JetControls"));
        EXPECT_EQ(GameConstants::currentLevel, 0);
        EXPECT_FALSE(GameConstants::PlayLevel);
        // 13 s also outlasts the delay of the normal reveal, so the two managers are shown to stay
        // off, not merely to come late.
        Frames(60 * 13);
        EXPECT_FALSE(Active("LevelHandler"));
        EXPECT_FALSE(Active("NPCManager"));
        // A reload that does not arm the flag again leaves the tutorial.
        LoadScene();
        EXPECT_TRUE(Active("MainMenu"));
        EXPECT_FALSE(Active("Tutorial"));
    }
}

}  // namespace
