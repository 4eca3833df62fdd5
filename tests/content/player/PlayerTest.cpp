#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/GamePlayScene.h"
#include "content/player/PlayerAssets.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "game/gameplay/HeroControllerExtension.h"
#include "game/gameplay/HeroCtrl.h"
#include "kits/car/CarController.h"
#include "kits/flight/FlightSystem.h"
#include "kits/hero/OrbitCamera.h"

using namespace eng;

namespace {

// The city and the player set-ups under a character root with five set-up children, as the scene
// skeleton has them; nothing is activated until a test does what the root selection would.
class PlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::ResetForTests();
        Input::Reset();
        SceneManager::Register("player-test", [this](Scene& scene) {
            refs_ = content::GamePlayRefs{};
            refs_.scene = &scene;
            refs_.environment = GameObject::Create("Environment");
            refs_.environment->SetActive(false);
            refs_.character = GameObject::Create("Character");
            for (int i = 0; i < 5; ++i)
                GameObject::Create("Setup" + std::to_string(i), refs_.character)->SetActive(false);
            content::BuildCity(refs_);
            content::BuildPlayer(refs_);
        });
        SceneManager::LoadNow("player-test");
    }
    void TearDown() override {
        SceneManager::Unload();
        Input::Reset();
    }
    void Start(int setup) {
        refs_.environment->SetActive(true);
        refs_.character->GetChild(setup)->SetActive(true);
    }
    static void RunFor(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.f + 0.5f); i < n; ++i) Engine::Frame(1.0 / 60);
    }
    GameObject* N(const char* name) const { return refs_.Named(name); }
    static bool HasClips(GameObject* o, std::initializer_list<const char*> clips) {
        auto* a = o ? o->GetComponent<Animation>() : nullptr;
        if (!a) return false;
        for (const char* c : clips)
            if (!a->HasClip(c)) return false;
        return true;
    }

    content::GamePlayRefs refs_;
};

TEST_F(PlayerTest, PublishesWhatTheHubWiresInTheStateTheTransformationsExpect) {
    for (const char* name : {"myPlayer",
                             "playerCam",
                             "groundCar",
                             "groundcarParent",
                             "drivoCamera",
                             "jet",
                             "jetcam",
                             "jetParent",
                             "transferRobo",
                             "convertedcar",
                             "dustParticles",
                             "robotDeathScene",
                             "flareParticles",
                             "Gun",
                             "Gun1",
                             "miniGun",
                             "miniGun2",
                             "rocketLauncher",
                             "map",
                             "boostParticles",
                             "robotConversionSound",
                             "boostSound"})
        ASSERT_NE(N(name), nullptr) << name;
    // Robot levels start on foot: every vehicle, model and effect waits inactive.
    EXPECT_TRUE(N("myPlayer")->activeSelf());
    EXPECT_TRUE(N("playerCam")->activeSelf());
    for (const char* name : {"groundCar", "groundcarParent", "drivoCamera", "jet", "jetcam", "jetParent",
                             "transferRobo", "convertedcar", "dustParticles", "robotDeathScene", "map",
                             "miniGun", "miniGun2", "rocketLauncher", "boostParticles"})
        EXPECT_FALSE(N(name)->activeSelf()) << name;
    EXPECT_EQ(N("myPlayer")->tag(), "Player");
    EXPECT_EQ(N("playerCam")->tag(), "MainCamera");
    EXPECT_NE(N("myPlayer")->GetComponent<HeroCtrl>(), nullptr);
    EXPECT_NE(N("myPlayer")->GetComponent<HeroControllerExtension>(), nullptr);
    EXPECT_TRUE(HasClips(N("Gun"), {"gun_open", "gun_close"}));
    EXPECT_TRUE(HasClips(N("Gun1"), {"gun_open", "gun_close"}));
    EXPECT_TRUE(HasClips(N("transferRobo")->GetChild(0), {"converttorobot", "converttocar"}));
    EXPECT_TRUE(HasClips(N("convertedcar")->GetChild(0), {"startfly", "endfly"}));

    // Four robots, four looks; the car materials start in robot 0's green.
    const content::PlayerAssets& a = content::PlayerAssetsFor(refs_);
    ASSERT_EQ(a.robotBodyTexture.size(), 4u);
    ASSERT_EQ(a.robotHatTexture.size(), 4u);
    std::set<std::vector<uint8_t>> bodies, hats;
    for (int r = 0; r < 4; ++r) {
        bodies.insert(a.robotBodyTexture[static_cast<size_t>(r)]->pixels);
        hats.insert(a.robotHatTexture[static_cast<size_t>(r)]->pixels);
    }
    EXPECT_EQ(bodies.size(), 4u);
    EXPECT_EQ(hats.size(), 4u);
    ASSERT_TRUE(a.carMaterial && a.wigsMaterial && a.robotHat && a.robotBody);
    EXPECT_EQ(a.robotBody->mainTexture, a.robotBodyTexture[0]);
    EXPECT_EQ(a.flyParticles.size(), 2u);
}

TEST_F(PlayerTest, RobotLevelStartsOnFootWalksAndCarriesAPerson) {
    Start(4);
    RunFor(1.f);
    auto* hero = N("myPlayer")->GetComponent<HeroCtrl>();
    EXPECT_TRUE(hero->grounded);
    EXPECT_NEAR(hero->transform().position().y, 0.f, 0.05f);  // on Main Street
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->gameObject(), N("playerCam"));

    Vec3 start = hero->transform().position();
    Input::SetAxis("Vertical", 1.f);
    RunFor(1.f);
    Input::SetAxis("Vertical", 0.f);
    EXPECT_GT(hero->transform().position().z - start.z, 4.f);  // away from the camera, up the street

    // The pick-up clip ends in the robot's hook: the person is reported picked up, the carrying
    // set is in use.
    int picked = 0;
    eng::Subscriptions subs;
    subs.Add(HeroControllerExtension::HasPickedUpPerson, [&] { ++picked; });
    RunFor(0.5f);
    hero->PickUpPerson();
    RunFor(2.f);
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(hero->UsesAnimationSet(hero->animCtrl.baseCWithPersonInHand));
    EXPECT_FALSE(hero->GetComponent<Animator>()->GetBool("PickUp"));
}

// PICK UP pressed while the robot that flew in is still coming down is kept, not lost with the
// button the HUD has already taken away: the person is picked up once the robot stands.
TEST_F(PlayerTest, APickUpPressedWhileLandingIsCarriedOut) {
    Start(4);
    RunFor(1.f);
    auto* hero = N("myPlayer")->GetComponent<HeroCtrl>();
    int picked = 0;
    eng::Subscriptions subs;
    subs.Add(HeroControllerExtension::HasPickedUpPerson, [&] { ++picked; });
    hero->StartFlying();
    RunFor(1.5f);
    ASSERT_TRUE(hero->PlayerState());
    hero->StopFlying();
    hero->PickUpPerson();
    EXPECT_TRUE(hero->PlayerState()) << "the landing takes a physics step";
    RunFor(4.f);
    EXPECT_FALSE(hero->PlayerState());
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(hero->UsesAnimationSet(hero->animCtrl.baseCWithPersonInHand));
}

// Walking: the clip runs at the pace of the ground speed with a footfall on each plant, the body
// banks into a turn and stands straight again, and stopping fades the legs into the idle pose
// instead of snapping them there.
TEST_F(PlayerTest, RobotWalksAtItsPaceWithFootfallsLeansIntoTurnsAndEasesIntoIdle) {
    Start(4);
    RunFor(0.5f);
    GameObject* robot = N("myPlayer");
    auto* animator = robot->GetComponent<Animator>();
    AudioSource* steps = robot->FindChild("Footsteps")->GetComponent<AudioSource>();
    GameObject* model = robot->FindChild("Model");
    GameObject* leg = robot->FindChild("Model/LegL");

    Input::SetAxis("Vertical", 1.f);
    int falls = 0, heard = 0;
    for (int i = 0; i < 120; ++i) {
        Engine::Frame(1.0 / 60);
        if (steps->oneShotCount() > heard) ++falls;
        heard = steps->oneShotCount();
    }
    EXPECT_EQ(animator->currentStateName(), "Walk");
    // 7 m/s on a stride that keeps still at about 4.7 m/s: half again as quick, a plant every 0.27 s.
    EXPECT_NEAR(animator->speed, 1.5f, 0.1f);
    EXPECT_GE(falls, 6);
    EXPECT_LE(falls, 9);
    EXPECT_LT(std::fabs(eng::EulerAngles(model->transform().localRotation()).z), 1.f);

    // A turn to the right while walking banks the body to the right (right side down).
    Input::SetAxis("Horizontal", 1.f);
    float bank = 0.f;
    for (int i = 0; i < 30; ++i) {
        Engine::Frame(1.0 / 60);
        float z = eng::EulerAngles(model->transform().localRotation()).z;
        if (z > 180.f) z -= 360.f;
        bank = std::min(bank, z);
    }
    EXPECT_LT(bank, -2.f);
    Input::SetAxis("Horizontal", 0.f);

    // Letting go: no frame jumps the leg more than a walking frame moves it.
    Input::SetAxis("Vertical", 0.f);
    Quat before = leg->transform().localRotation();
    float jump = 0.f;
    for (int i = 0; i < 40; ++i) {
        Engine::Frame(1.0 / 60);
        Quat now = leg->transform().localRotation();
        jump = std::max(jump, glm::degrees(glm::angle(glm::inverse(before) * now)));
        before = now;
    }
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_LT(jump, 9.f);
    EXPECT_FLOAT_EQ(animator->speed, 1.f);
}

TEST_F(PlayerTest, RobotStepsUpOntoThePavementAndStandsOnRoofs) {
    Start(4);
    auto* hero = N("myPlayer")->GetComponent<HeroCtrl>();
    // On Main Street beside the kerb of the block to the east (kerb at x = 6, clear of lamps and
    // trees), walking east with the camera looking east: the kerb is climbed, not a wall.
    hero->transform().SetPosition({2.f, 0.05f, -95.f});
    kits::OrbitCamera* orbit = N("playerCam")->GetComponent<kits::OrbitCamera>();
    orbit->angleX = 90.f;
    RunFor(0.5f);
    Input::SetAxis("Vertical", 1.f);
    RunFor(1.2f);
    Input::SetAxis("Vertical", 0.f);
    RunFor(0.3f);
    EXPECT_GT(hero->transform().position().x, 9.f);
    EXPECT_NEAR(hero->transform().position().y, 0.15f, 0.05f);
    EXPECT_TRUE(hero->grounded);

    // Dropped onto the tall tower's roof, it lands there and is grounded.
    hero->transform().SetPosition({-30.f, 62.f, 90.f});
    RunFor(1.5f);
    EXPECT_NEAR(hero->transform().position().y, 60.55f, 0.1f);
    EXPECT_TRUE(hero->grounded);
}

TEST_F(PlayerTest, CarLevelTakesTheRigAndStartsInTheCar) {
    Start(1);
    EXPECT_EQ(N("myPlayer")->parent()->parent(), refs_.character->GetChild(1));
    EXPECT_FALSE(refs_.character->GetChild(4)->activeSelf());
    EXPECT_FALSE(N("myPlayer")->activeInHierarchy());
    EXPECT_FALSE(N("playerCam")->activeInHierarchy());
    ASSERT_TRUE(N("groundCar")->activeInHierarchy());
    ASSERT_TRUE(N("drivoCamera")->activeInHierarchy());
    EXPECT_EQ(Camera::Top()->gameObject(), N("drivoCamera"));

    RunFor(1.f);
    auto* car = N("groundCar")->GetComponent<kits::CarController>();
    EXPECT_TRUE(car->grounded());
    Vec3 start = car->transform().position();
    Input::SetAxis("Vertical", 1.f);
    RunFor(2.f);
    EXPECT_GT(car->transform().position().z - start.z, 10.f);

    // Its engine note has risen with the speed.
    auto* engine = N("groundCar")->FindChild("Engine")->GetComponent<AudioSource>();
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_GT(engine->pitch(), 1.f);
    Input::SetAxis("Vertical", 0.f);
    N("groundCar")->SetActive(false);
    EXPECT_FALSE(engine->isPlaying());
    N("groundCar")->SetActive(true);

    // The robot/car model shows the car at the end of "converttocar", the robot gone.
    GameObject* morph = N("transferRobo")->GetChild(0);
    N("transferRobo")->SetActive(true);
    morph->GetComponent<Animation>()->Play("converttocar");
    // Half-way the robot's own parts are folding while the car's shell closes over them.
    RunFor(0.5f);
    EXPECT_TRUE(morph->FindChild("Car")->activeSelf());
    EXPECT_TRUE(morph->FindChild("Robot")->activeSelf());
    const float tipped = eng::EulerAngles(morph->FindChild("Robot/Torso")->transform().localRotation()).x;
    EXPECT_GT(tipped, 45.f);
    EXPECT_LT(tipped, 100.f);
    RunFor(1.1f);
    EXPECT_TRUE(morph->FindChild("Car")->activeSelf());
    EXPECT_FALSE(morph->FindChild("Robot")->activeSelf());
    EXPECT_NEAR(morph->FindChild("Car")->transform().localScale().x, 1.f, 1e-3f);
    // And back: the robot stands up whole, its torso upright, the car gone.
    morph->GetComponent<Animation>()->Play("converttorobot");
    RunFor(1.1f);
    EXPECT_FALSE(morph->FindChild("Car")->activeSelf());
    EXPECT_TRUE(morph->FindChild("Robot")->activeSelf());
    const Quat upright = morph->FindChild("Robot/Torso")->transform().localRotation();
    EXPECT_LT(glm::degrees(glm::angle(upright)), 1.f);
}

// The flying car trails vapour off both wingtips: ribbons that shorten from their first length to
// a breath of about a tenth of a second and keep pulsing there while the car flies.
TEST_F(PlayerTest, FlyingCarTrailsPulsingVapourOffItsWingtips) {
    Start(4);
    N("jetParent")->SetActive(true);
    N("jet")->SetActive(true);
    auto* flight = N("jet")->GetComponent<kits::FlightSystem>();
    flight->Speed = 30.f;
    std::vector<TrailRenderer*> trails;
    for (const char* tip : {"WingtipL", "WingtipR"}) {
        GameObject* o = N("jet")->FindChild(tip);
        ASSERT_NE(o, nullptr) << tip;
        trails.push_back(o->GetComponent<TrailRenderer>());
        ASSERT_NE(trails.back(), nullptr) << tip;
    }
    RunFor(1.f);
    std::set<int> lengths;  // in twentieths of a second
    for (int k = 0; k < 12; ++k) {
        RunFor(0.1f);
        for (TrailRenderer* t : trails) {
            EXPECT_GT(t->time, 0.02f);
            EXPECT_LT(t->time, 0.18f);
            EXPECT_GT(t->positionCount(), 0) << "a ribbon behind the moving car";
            lengths.insert(static_cast<int>(std::lround(t->time * 20.f)));
        }
    }
    EXPECT_GE(lengths.size(), 2u) << "the ribbons breathe rather than stand still";
}

}  // namespace
