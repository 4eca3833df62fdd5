// The robot battle: how a wave's size and points are drawn, the opening cut-scene's order, and the
// director that calls the next wave once the last robot of one has fallen.
#include <gmock/gmock.h>

#include <algorithm>
#include <set>

#include "GameTest.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "game/hud/GpUiManager.h"
#include "game/levels/BattleWaveDirector.h"
#include "game/levels/CharacterDamage.h"
#include "game/levels/LevelModel.h"
#include "game/levels/RobotBattleHandler.h"
#include "tests/TestEvents.h"

namespace {

using eng::GameObject;

// Build makes a battle that stays inactive, so the draw can be tested alone by calling
// SelectSpawnPositions, or the whole opening by activating `root_`. Each kill target the handler
// sends is appended to `targets_`, which therefore doubles as a count of the waves drawn. The
// director's tests further down extend this fixture.
class RobotBattleTest : public GameTest {
  protected:
    // An inactive battle with `points` spawn points 10 m apart and a plain enemy template.
    RobotBattleHandler* Build(int points, int minimum, int maximum) {
        root_ = GameObject::Create("Battle");
        root_->SetActive(false);
        auto* h = root_->AddComponent<RobotBattleHandler>();
        for (int i = 0; i < points; ++i) {
            GameObject* p = GameObject::Create("Spawn" + std::to_string(i));
            // Point i stands at x = 10 * i, so a robot's position tells which point it was given;
            // index 3 is x = 30.
            p->transform().SetPosition({10.f * static_cast<float>(i), 0.f, 0.f});
            h->spawnPositions.emplace_back(p);
        }
        h->enemyTemplate = Template("Robot");
        h->minimumEnemiesToSpawn = minimum;
        h->maximumEnemiesToSpawn = maximum;
        subs_.Add(RobotBattleHandler::SetEnemiesToKill, [this](int n) { targets_.push_back(n); });
        // An empty listener is enough to have the objective event raised, and the cut-scene test
        // needs to see it in the trace.
        subs_.Add(RobotBattleHandler::ShowLevelObjective, [] {});
        return h;
    }
    // An enemy that dies by replacement at 10 hit points.
    GameObject* Template(const std::string& name) {
        GameObject* t = GameObject::Create(name);
        t->SetTag("Enemy");
        auto* health = t->AddComponent<CharacterDamage>();
        health->hitPoints = 10.f;
        // One wreck serves every template made in a test, so the second call to Template reuses
        // it.
        if (!wreck_) {
            wreck_ = GameObject::Create("Wreck");
            GameObject::Create("Burning", wreck_)->SetActive(false);
            wreck_->SetActive(false);
        }
        health->deadReplacement = wreck_;
        // The template itself must not stand in the scene as an enemy; only its clones are
        // switched on.
        t->SetActive(false);
        return t;
    }
    // The index array can be longer than the wave. Only the first numberOfEnemiesToSpawn entries
    // belong to the current one.
    static std::vector<int> Wave(const RobotBattleHandler& h) {
        return {h.newPositions.begin(), h.newPositions.begin() + h.numberOfEnemiesToSpawn};
    }
    void TearDown() override {
        // The listeners capture `this` and hang on static events, so they are removed before the
        // base class takes the game down.
        subs_.Clear();
        GameTest::TearDown();
    }

    GameObject* root_ = nullptr;
    GameObject* wreck_ = nullptr;
    std::vector<int> targets_;
    eng::Subscriptions subs_;
};

// The maximum is exclusive: 2 to 5 gives 2, 3 or 4. With 300 draws, a size that can come up is all
// but certain to appear, so the set can be compared exactly.
TEST_F(RobotBattleTest, WavesOfTwoToFiveHoldTwoThreeOrFourAndTheKillTargetIsTheirSize) {
    RobotBattleHandler* h = Build(6, 2, 5);
    std::set<int> sizes;
    for (int wave = 0; wave < 300; ++wave) {
        h->SelectSpawnPositions();
        // Each draw must announce its target exactly once.
        ASSERT_EQ(targets_.size(), static_cast<size_t>(wave + 1));
        EXPECT_EQ(targets_.back(), h->numberOfEnemiesToSpawn);
        EXPECT_EQ(h->lastEnemiesCount, h->numberOfEnemiesToSpawn);
        sizes.insert(h->numberOfEnemiesToSpawn);
    }
    EXPECT_EQ(sizes, (std::set<int>{2, 3, 4}));
}

TEST_F(RobotBattleTest, OnlyTheFirstRobotKeepsOffTheLastWavesPoints) {
    // Waves here hold 3 or 4 robots on 6 points, so at least two points are always free for the
    // first robot.
    RobotBattleHandler* h = Build(6, 3, 5);
    bool laterOnOldPoint = false, laterShareAPoint = false;
    for (int wave = 0; wave < 300; ++wave) {
        // Copied before the draw, because SelectSpawnPositions overwrites these entries with the
        // new wave.
        const std::vector<int> last(h->lastSpawnPosition.begin(),
                                    h->lastSpawnPosition.begin() + h->lastEnemiesCount);
        h->SelectSpawnPositions();
        const std::vector<int> now = Wave(*h);
        EXPECT_THAT(last, ::testing::Not(::testing::Contains(now[0]))) << "wave " << wave;
        for (size_t i = 1; i < now.size(); ++i) {
            // These need to happen only once in 300 waves, so the results are gathered with |= and
            // checked after the loop.
            laterOnOldPoint |= std::find(last.begin(), last.end(), now[i]) != last.end();
            laterShareAPoint |= std::count(now.begin(), now.end(), now[i]) > 1;
        }
        // The finished draw must be stored as the last wave, since the next draw keeps its first
        // robot off these points.
        EXPECT_EQ(std::vector<int>(h->lastSpawnPosition.begin(), h->lastSpawnPosition.begin() + now.size()),
                  now);
    }
    EXPECT_TRUE(laterOnOldPoint) << "the second and later robots keep their first draw";
    EXPECT_TRUE(laterShareAPoint);
}

TEST_F(RobotBattleTest, TheFirstWaveAvoidsOnlyTheFirstAuthoredEntry) {
    bool usedSecondEntry = false;
    for (int run = 0; run < 200; ++run) {
        RobotBattleHandler* h = Build(4, 1, 2);
        // With a count of 1 only the leading 2 is avoided. Point 3 fills the rest of the array and
        // must still be drawn in some run.
        h->lastSpawnPosition = {2, 3, 3, 3};
        ASSERT_EQ(h->lastEnemiesCount, 1);
        h->SelectSpawnPositions();
        EXPECT_NE(h->newPositions[0], 2);
        usedSecondEntry |= h->newPositions[0] == 3;
        // Build subscribes again on every call, so the old battle and its listeners are dropped
        // before the next run.
        eng::Destroy(root_);
        subs_.Clear();
    }
    EXPECT_TRUE(usedSecondEntry);
}

struct OddData {
    const char* what;
    int points;
    int minimum, maximum;
    // The last wave's points as the handler finds them; `lastCount` says how many of them count.
    std::vector<int> last;
    int lastCount;
    size_t arrays;  // the authored length of both index arrays
};

class OddBattleData : public RobotBattleTest, public ::testing::WithParamInterface<OddData> {};

void PrintTo(const OddData& d, std::ostream* os) {
    *os << d.what;
}

// Data outside the authored limits still gives a wave on real points, and never hangs or writes past
// the arrays.
TEST_P(OddBattleData, StillSpawnsAWaveOnRealPoints) {
    const OddData& d = GetParam();
    RobotBattleHandler* h = Build(d.points, d.minimum, d.maximum);
    h->lastSpawnPosition = d.last;
    // Gives both arrays the authored length. A case that lists fewer points than `arrays` would be
    // filled up with point 0.
    h->lastSpawnPosition.resize(d.arrays, 0);
    h->newPositions.assign(d.arrays, 0);
    h->lastEnemiesCount = d.lastCount;
    root_->SetActive(true);
    // Called directly, with no frame run after activation, so the opening sequence adds no wave
    // and exactly one target is expected.
    h->SelectSpawnPositions();
    h->SpawnEnemy();
    ASSERT_EQ(targets_.size(), 1u);
    const int n = h->numberOfEnemiesToSpawn;
    EXPECT_GE(n, d.minimum);
    // In the case with arrays of length 1 the wave has 4 robots, so reading entry 3 here relies on
    // the handler having lengthened the array.
    for (int i = 0; i < n; ++i) EXPECT_LT(h->newPositions[i], d.points);
    EXPECT_EQ(h->spawnedEnemies.size(), static_cast<size_t>(n));
}

// In the first two cases the last wave covered every point, so the first robot has no free one,
// and a draw repeated until it found one would never end.
INSTANTIATE_TEST_SUITE_P(
    RobotBattle, OddBattleData,
    ::testing::Values(OddData{"every point was used by the last wave", 3, 2, 3, {0, 1, 2}, 3, 3},
                      OddData{"a single point", 1, 1, 2, {0}, 1, 1},
                      OddData{"arrays shorter than the wave", 5, 4, 5, {0}, 1, 1}));

// The minimum asks for two robots, but with no point to stand on the spawned list must stay empty.
TEST_F(RobotBattleTest, WithNoSpawnPointsTheWaveIsEmptyAndNothingBreaks) {
    RobotBattleHandler* h = Build(0, 2, 3);
    root_->SetActive(true);
    h->ManageEnemies();
    EXPECT_TRUE(h->spawnedEnemies.empty());
}

TEST_F(RobotBattleTest, TheCutSceneHidesTheCityShowsGroupTwoThenSendsTheWaveAndTheObjective) {
    RobotBattleHandler* h = Build(5, 2, 3);
    GameObject* life = GameObject::Create("LiveEnvironment");
    GameObject* traffic = GameObject::Create("Traffic");
    GameObject* cut = GameObject::Create("CutScene");
    GameObject* actor = GameObject::Create("Actor", cut);
    // Switched off before the trace starts, so this step is not recorded and the actor's later
    // activation is.
    actor->SetActive(false);
    h->liveEnvironment = life;
    h->traffic = traffic;
    h->cutScene = cut;
    h->group2Objects = {eng::Ref<GameObject>(actor)};
    h->group2ActiveTime = 1.f;
    h->cutSceneLength = 2.f;
    // Starts before the battle is activated, which makes "Battle on" the first recorded step.
    eng::TraceCapture trace;
    root_->SetActive(true);

    Frames(2);
    EXPECT_FALSE(life->activeSelf());
    EXPECT_FALSE(traffic->activeSelf());
    EXPECT_FALSE(actor->activeSelf());
    RunFor(1.0);
    EXPECT_TRUE(actor->activeSelf());
    EXPECT_TRUE(targets_.empty()) << "no wave before the cut-scene's end";
    // Brings the run to about 3 s, enough for the 1 s and 2 s waits even when one follows the
    // other.
    RunFor(2.0);
    ASSERT_EQ(targets_.size(), 1u);
    EXPECT_EQ(h->spawnedEnemies.size(), 2u);
    for (size_t i = 0; i < h->spawnedEnemies.size(); ++i) {
        GameObject* robot = h->spawnedEnemies[i].get();
        ASSERT_TRUE(robot);
        EXPECT_TRUE(robot->activeInHierarchy());
        EXPECT_EQ(robot->transform().position(),
                  h->spawnPositions[static_cast<size_t>(h->newPositions[i])]->transform().position());
    }
    EXPECT_FALSE(cut->activeSelf());
    EXPECT_TRUE(life->activeSelf());
    EXPECT_TRUE(traffic->activeSelf());

    // In order: the wave's target, its robots, the cut-scene off, the objective, the city back.
    std::vector<std::string> steps;
    for (const auto& j : trace.lines()) {
        const std::string kind = j.value("kind", ""), name = j.value("name", ""), path = j.value("path", "");
        // The prefix "RobotBattleHandler." is 19 characters long, so substr(19) leaves the bare
        // event name.
        if (kind == "event" && name.rfind("RobotBattleHandler.", 0) == 0) steps.push_back(name.substr(19));
        if (kind == "activate" && j.value("value", false) == false) steps.push_back(path + " off");
        if (kind == "activate" && j.value("value", false) == true &&
            path.find("(Clone)") == std::string::npos)
            steps.push_back(path + " on");
        // Clones are left out of the branch above and folded here: the second robot finds "robot
        // on" already last and adds nothing, so the expected list doesn't depend on the wave's
        // size.
        if (kind == "activate" && j.value("value", false) == true &&
            path.find("Robot(Clone)") != std::string::npos && (steps.empty() || steps.back() != "robot on"))
            steps.push_back("robot on");
    }
    EXPECT_THAT(steps,
                ::testing::ElementsAre("Battle on", "LiveEnvironment off", "Traffic off", "CutScene/Actor on",
                                       "SetEnemiesToKill", "robot on", "CutScene off", "ShowLevelObjective",
                                       "LiveEnvironment on", "Traffic on"));
}

// Puts a director on the battle object with its labels and two kinds of robot. Since the opening
// never gets as far as a wave, a test sends the first one with ManageEnemies, and further ones can
// come only from the director.
class WaveDirectorTest : public RobotBattleTest {
  protected:
    void SetUp() override {
        RobotBattleTest::SetUp();
        battle = Build(5, 2, 3);          // always two robots
        battle->group2ActiveTime = 1e6f;  // the tests call the waves themselves
        // This amount shows up in the note of a cleared wave, "+10 ARMOUR REPAIRED".
        root_->AddComponent<LevelModel>()->waveHeal = 10;
        director = root_->AddComponent<BattleWaveDirector>();
        director->battle = battle;
        director->waveTemplates = {eng::Ref<GameObject>(Template("Light")),
                                   eng::Ref<GameObject>(Template("Heavy"))};
        GameObject* hud = GameObject::Create("Hud");
        director->wavesClearedLabel = hud->AddComponent<eng::Text>();
        director->failWavesLabel = GameObject::Create("Fail", hud)->AddComponent<eng::Text>();
        // Hidden here so that finding it on after activation shows the director did it.
        director->failWavesLabel->gameObject()->SetActive(false);
        director->announcement = GameObject::Create("Announcement", hud);
        director->announcementText = director->announcement->AddComponent<eng::Text>();
        director->announcementNote =
            GameObject::Create("Note", director->announcement.get())->AddComponent<eng::Text>();
        // Comes last, as the director picks the first template and shows its label on activation
        // and needs the references by then.
        root_->SetActive(true);
    }
    // The 10 points of damage equal the template's hit points, so one hit fells each robot.
    // Entries whose robot is already gone are skipped.
    void KillWave() {
        for (auto& r : battle->spawnedEnemies)
            if (GameObject* o = r.get())
                o->GetComponent<CharacterDamage>()->ApplyDamage(10.f, {}, {}, nullptr, true, false, nullptr,
                                                                0.f);
    }

    RobotBattleHandler* battle = nullptr;
    BattleWaveDirector* director = nullptr;
};

TEST_F(WaveDirectorTest, AClearedWaveIsCountedAndTheNextKindComesFourSecondsLater) {
    EXPECT_EQ(battle->enemyTemplate.get()->name, "Light") << "the first wave is the first kind";
    EXPECT_TRUE(director->failWavesLabel->gameObject()->activeSelf());
    battle->ManageEnemies();  // the cut-scene's end
    Frames(1);
    EXPECT_EQ(director->announcementText->text, "WAVE 1");

    // A robot hidden under a dialog is still standing.
    battle->spawnedEnemies[0]->SetActive(false);
    Frames(2);
    EXPECT_EQ(director->wavesCleared, 0);
    battle->spawnedEnemies[0]->SetActive(true);

    KillWave();
    Frames(1);
    EXPECT_EQ(director->wavesCleared, 1);
    EXPECT_EQ(director->wavesClearedLabel->text, "WAVES CLEARED: 1");
    EXPECT_EQ(director->failWavesLabel->text, "WAVES CLEARED: 1");
    EXPECT_EQ(director->announcementText->text, "WAVE 1 CLEARED");
    EXPECT_EQ(director->announcementNote->text, "+10 ARMOUR REPAIRED");
    // Together with the 0.2 s below this brackets the 4 s wait: no new target at 3.9 s, one by 4.1
    // s.
    RunFor(3.9);
    EXPECT_EQ(targets_.size(), 1u);
    RunFor(0.2);
    ASSERT_EQ(targets_.size(), 2u);
    EXPECT_EQ(battle->wavesSpawned, 2);
    EXPECT_EQ(battle->spawnedEnemies[0]->name, "Heavy(Clone)");
    Frames(1);
    EXPECT_EQ(director->announcementText->text, "WAVE 2");
    // The repair note belongs to the cleared wave, so the announcement of the next one has to
    // empty it.
    EXPECT_EQ(director->announcementNote->text, "");
    EXPECT_TRUE(director->announcement->activeSelf());
    RunFor(director->announceFor + 0.1);
    EXPECT_FALSE(director->announcement->activeSelf());
}

TEST_F(WaveDirectorTest, NoWaveComesOnceTheRobotHasFallen) {
    for (const bool dialogUp : {true, false}) {
        SCOPED_TRACE(dialogUp ? "fail dialog up" : "robot down, its death scene still playing");
        GameConstants::levelFailed = false;
        targets_.clear();
        battle->ManageEnemies();
        KillWave();
        Frames(1);
        // The death scene runs 4 s before the fail dialog: a wave due meanwhile must not come.
        if (dialogUp)
            GameConstants::levelFailed = true;
        else
            RaiseAsOwner(GpUiManager::OnRobotDied);
        RunFor(5.0);
        EXPECT_EQ(targets_.size(), 1u);
    }
    EXPECT_EQ(director->wavesCleared, 2);
}

TEST_F(WaveDirectorTest, WavesGrowByOneEveryFewWavesUpToTheLargest) {
    director->growEvery = 2;
    director->mostEnemies = 3;
    battle->ManageEnemies();
    for (int wave = 0; wave < 6; ++wave) {
        KillWave();
        Frames(1);
        RunFor(4.1);
    }
    // Two a wave at first, three from the third wave on, never four.
    EXPECT_THAT(targets_, ::testing::ElementsAre(2, 2, 3, 3, 3, 3, 3));
}

TEST_F(RobotBattleTest, RobotsSentToOnePointStandApart) {
    RobotBattleHandler* h = Build(1, 3, 4);  // one point, three robots
    root_->SetActive(true);
    h->ManageEnemies();
    ASSERT_EQ(h->spawnedEnemies.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        for (size_t k = i + 1; k < 3; ++k)
            EXPECT_GE(glm::distance(h->spawnedEnemies[i]->transform().position(),
                                    h->spawnedEnemies[k]->transform().position()),
                      3.f);
}

}  // namespace
