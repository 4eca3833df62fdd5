// The missions' data: a broken record of missions.json is refused with the file and the field in the
// message, and a good one is built into its level with the handler wired to its actors.
#include <gtest/gtest.h>

#include <string>

#include "content/GamePlayScene.h"
#include "content/gameplay/LevelData.h"
#include "content/gameplay/Missions.h"
#include "engine/core/Engine.h"
#include "game/camera/CutSceneCamera.h"
#include "game/levels/AccidentHandler.h"
#include "game/levels/PersonSwitchingHandler.h"
#include "kits/path/PathMover.h"

namespace {

using eng::GameObject;

// A level handler with three records; level 1 is a rescue with its pick-up point and final spot.
class MissionsTest : public ::testing::Test {
  protected:
    // Loading the scene runs the callback, which fills refs_, so the scene has to be registered
    // and loaded before a test touches refs_. Only level 1 gets a rescue route; level 0 stays
    // without a pick-up point, which one of the broken records depends on.
    void SetUp() override {
        eng::Engine::ResetForTests();
        eng::SceneManager::Register("missions-test", [this](eng::Scene&) {
            // Cleared on each load because the broken-record test calls SetUp once per case, and
            // objects from an unloaded scene must not linger in the refs.
            refs_ = content::GamePlayRefs{};
            refs_.levelHandler = GameObject::Create("LevelHandler");
            // The creation order matters: GetChild(1) has to be Level1. With three children, a
            // mission for level 7 finds no record.
            for (int i = 0; i < 3; ++i) GameObject::Create("Level" + std::to_string(i), refs_.levelHandler);
            content::LevelRecord rescue;
            rescue.level = 1;
            rescue.rescue = true;
            rescue.finalSpot = eng::Vec3(90.f, 0.f, 50.f);
            content::AddRescueRoute(refs_.levelHandler->GetChild(1), rescue);
        });
        eng::SceneManager::LoadNow("missions-test");
    }
    void TearDown() override { eng::SceneManager::Unload(); }

    // The error BuildMissions gives for a missions.json holding `mission` alone ("" when none).
    std::string ErrorFor(const std::string& mission) {
        // The mission text is pasted between the list's brackets, so a caller may pass two records
        // joined by a comma, as the duplicate-level case does. When the record is accepted, the
        // built mission stays in the scene for the test to inspect.
        try {
            content::BuildMissions(
                refs_, content::DataFile::FromString("missions.json", "{\"missions\": [" + mission + "]}"));
        } catch (const content::DataError& e) {
            return e.what();
        }
        return "";
    }

    content::GamePlayRefs refs_;
};

// An accepted accident record that the broken cases alter one snippet at a time. The order of the
// actors counts, since the expected messages name them by index: fastCar is 0, hitParticle 2 and
// wreck 4. The wreck refers to the damagedCar group by name, which the "garage" case breaks.
const char* kAccident = R"({"level": 1, "handler": "accident", "settings": {"timeDelay": 1, "timeOfHit": 3},
  "camera": {"position": [0, 5, -10], "lookAt": [0, 1, 0]},
  "person": {"look": "driver", "position": [0, 0, 2], "yaw": 90, "active": false},
  "actors": [
    {"name": "fastCar", "type": "vehicle", "kind": "taxi", "position": [-40, 0, 0], "yaw": 90,
     "path": [[-40, 0, 0], [0, 0, 0]], "speed": 20, "startOnEnable": true},
    {"name": "slowCar", "type": "vehicle", "kind": "sedan", "position": [2, 0, -30], "path": [[2, 0, -30], [2, 0, -3]], "speed": 10},
    {"name": "hitParticle", "type": "crash", "position": [1, 1, -1], "active": false},
    {"name": "damagedCar", "type": "group", "active": false},
    {"name": "wreck", "type": "vehicle", "kind": "sedan", "position": [1, 0, -2], "wrecked": true, "in": "damagedCar"}
  ]})";

TEST_F(MissionsTest, BrokenRecordsNameTheFileAndTheField) {
    auto with = [](const std::string& from, const std::string& to) {
        std::string s = kAccident;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    struct Case {
        std::string mission, message;
    } cases[] = {
        {R"({"level": 7, "handler": "none"})", "missions.json: missions[0].level: no level record 7"},
        {with("\"accident\"", "\"meteor\""),
         "missions[0].handler: unknown handler 'meteor' (accident, ambulance, personHit, trios, petrolPump, "
         "roofTopFire, heist or none)"},
        // A cue may call only what the mission's own handler offers.
        {with("\"actors\": [", "\"opening\": [{\"at\": 1, \"call\": \"ShowCriminals\"}], \"actors\": ["),
         "missions[0].opening[0].call: the accident handler has no operation 'ShowCriminals' (it offers "
         "none)"},
        {with("\"look\": \"driver\"", "\"look\": \"pirate\""),
         "missions[0].person.look: unknown look 'pirate'"},
        {with("\"look\": \"driver\"", "\"look\": \"civilian99999999999\""),
         "missions[0].person.look: unknown look 'civilian99999999999'"},
        {with("\"name\": \"fastCar\"", "\"name\": \"quickCar\""),
         "needs an actor named 'fastCar' for the accident handler"},
        {with("\"type\": \"crash\"", "\"type\": \"meteor\""),
         "missions[0].actors[2].type: unknown actor type"},
        {with("\"kind\": \"taxi\"", "\"kind\": \"tank\""),
         "missions[0].actors[0].kind: unknown vehicle 'tank'"},
        {with("\"in\": \"damagedCar\"", "\"in\": \"garage\""), "missions[0].actors[4].in: no group 'garage'"},
        {with("\"speed\": 20", "\"speed\": 0"), "missions[0].actors[0].speed: expected a speed above 0"},
        {with("\"position\": [0, 5, -10]", "\"position\": [0, 5]"),
         "missions[0].camera.position: expected a list of three numbers"},
        {with("\"timeOfHit\": 3", "\"timeOfHit\": \"soon\""),
         "missions[0].settings.timeOfHit: expected a number"},
        {with("\"level\": 1,", "\"level\": 0,"), "the level has no pick-up point"},
        {std::string(kAccident) + "," + kAccident, "missions[1].level: level 1 has two missions"},
    };
    for (const Case& c : cases) {
        SetUp();
        const std::string error = ErrorFor(c.mission);
        EXPECT_NE(error.find(c.message), std::string::npos) << "wanted: " << c.message << "\ngot: " << error;
        EXPECT_EQ(error.rfind("missions.json: ", 0), 0u) << error;
        TearDown();
    }
}

TEST_F(MissionsTest, AMissionIsBuiltIntoItsLevelWithTheHandlerOnItsActors) {
    // This call also does the building; everything below inspects what it left under level 1.
    ASSERT_EQ(ErrorFor(kAccident), "");
    GameObject* mission = refs_.levelHandler->GetChild(1)->FindChild("Mission");
    ASSERT_NE(mission, nullptr);
    auto* h = mission->FindChild("Handler")->GetComponent<AccidentHandler>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->fastCar.get(), mission->FindChild("fastCar"));
    // The slow car's record has a path, and this component is what drives it along.
    EXPECT_NE(h->slowCar->GetComponent<kits::PathMover>(), nullptr);
    EXPECT_EQ(h->damagedCar.get(), mission->FindChild("damagedCar"));
    // The spot is not one of the mission's actors: it is the level's own pick-up point, placed by
    // the rescue route in SetUp.
    EXPECT_EQ(h->dummySpot.get(), refs_.levelHandler->GetChild(1)->FindChild("PickUpPoint"));
    EXPECT_FALSE(h->dummySpot->activeSelf()) << "the opening shows the pick-up point at its end";
    EXPECT_NE(h->cutSceneCam->GetComponent<CutSceneCamera>(), nullptr);
    // The value comes from the record's settings block, which shows that settings reach the
    // handler's fields.
    EXPECT_FLOAT_EQ(h->timeOfHit, 3.f);
    // The injured driver is the person the level swaps for the one in the robot's arms.
    auto* switching =
        refs_.levelHandler->FindChild("PersonSwitching")->GetComponent<PersonSwitchingHandler>();
    EXPECT_EQ(switching->level2LyingPerson.get(), h->dyingPerson.get());
    // The record's "active": false has to hold for the person too, so the driver is not on show
    // when the level begins.
    EXPECT_FALSE(h->dyingPerson->activeSelf());
}

}  // namespace
