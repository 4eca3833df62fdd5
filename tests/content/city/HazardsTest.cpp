// The city's hazards as built: the pond's water fails the level for the robot who walks in, and the
// meteor trap drops burning meteors that strike, burst and clear away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/GamePlayScene.h"
#include "content/city/Hazards.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/HeroControllerExtension.h"
#include "game/hud/GpUiManager.h"
#include "game/levels/MeteorFall.h"
#include "game/levels/spwanMeteor.h"
#include "game/levels/waterCollideCheck.h"
#include "game/state/GameConstants.h"

using namespace eng;

namespace {

class HazardsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::ResetForTests();
        SceneManager::Register("hazards-test", [this](Scene& scene) {
            refs_ = content::GamePlayRefs{};
            refs_.scene = &scene;
            refs_.environment = GameObject::Create("Environment");
            content::BuildCity(refs_);
        });
        SceneManager::LoadNow("hazards-test");
        Engine::Frame(1.0 / 60);
    }
    void TearDown() override { SceneManager::Unload(); }
    static void RunFor(double seconds) {
        double until = Time::timeD() + seconds - 1e-9;
        while (Time::timeD() < until) Engine::Frame(1.0 / 60.0);
    }
    // A robot-sized body tagged "Player", falling from just above `feet`.
    static GameObject* Robot(Vec3 feet) {
        GameObject* o = GameObject::Create("Robot");
        o->SetActive(false);
        o->SetTag("Player");
        o->transform().SetPosition(feet + Vec3(0, 0.3f, 0));
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->radius = 0.6f;
        capsule->height = 3.f;
        capsule->center = Vec3(0, 1.5f, 0);
        o->AddComponent<Rigidbody>()->freezeRotation = true;
        o->SetActive(true);
        return o;
    }
    content::GamePlayRefs refs_;
};

TEST_F(HazardsTest, ThePondsWaterShowsTheFailDialogToARobotThatWalksIn) {
    GameObject* water = refs_.Named("Pond/Water");
    ASSERT_NE(water, nullptr);
    ASSERT_NE(water->GetComponent<waterCollideCheck>(), nullptr);
    GameObject* hudObj = GameObject::Create("HUD");
    hudObj->SetActive(false);
    auto* hud = hudObj->AddComponent<GpUiManager>();
    GameObject* fail = GameObject::Create("LevelFail");
    fail->SetActive(false);
    hud->levelFailDialogue = fail;
    hud->jetmap = GameObject::Create("Map");
    hudObj->SetActive(true);
    GpUiManager::instance = hud;

    // On the field beside the pond nothing happens; a step into the water ends the level.
    Vec2 mid = (content::kPondMin + content::kPondMax) * 0.5f;
    GameObject* robot = Robot(Vec3(mid.x, 0.f, content::kPondMin.y - 6.f));
    RunFor(1.0);
    EXPECT_FALSE(fail->activeSelf());
    for (int k = 0; k < 180 && !fail->activeSelf(); ++k) {  // walking north at 4 m/s
        Vec3 v = robot->GetComponent<Rigidbody>()->velocity();
        robot->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, v.y, 4.f));
        Engine::Frame(1.0 / 60.0);
    }
    EXPECT_TRUE(fail->activeSelf());
    EXPECT_FALSE(hud->jetmap->activeSelf());
    EXPECT_TRUE(GameConstants::levelFailed) << "the level ends in the water, as any fail does";
}

TEST_F(HazardsTest, MeteorsFallOnARobotInTheTrapBurstAndClearAway) {
    GameObject* trap = refs_.Named("MeteorTrap");
    ASSERT_NE(trap, nullptr);
    auto* spawner = trap->GetComponent<spwanMeteor>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_FALSE(spawner->meteor->activeInHierarchy()) << "the template waits out of play";
    EXPECT_FALSE(trap->GetComponent<eng::BoxCollider>()->enabled())
        << "armed only once someone crosses the edge";
    GameObject* robot = Robot(content::kMeteorField + Vec3(4.f, 0.f, -3.f));
    auto* health = robot->AddComponent<HeroControllerExtension>();
    auto meteors = [] {
        std::vector<MeteorFall*> out;
        for (const auto& o : SceneManager::Current()->roots())
            if (o->name == "Meteor(Clone)" && !o->destroyed()) out.push_back(o->GetComponent<MeteorFall>());
        return out;
    };
    RunFor(0.2);
    EXPECT_TRUE(trap->GetComponent<eng::BoxCollider>()->enabled());
    ASSERT_EQ(meteors().size(), 1u);
    MeteorFall* m = meteors()[0];
    EXPECT_GT(m->transform().position().y, 50.f) << "it comes from high above";
    for (int k = 0; k < 300 && !m->struck(); ++k) Engine::Frame(1.0 / 60.0);
    ASSERT_TRUE(m->struck());
    RunFor(0.1);
    Vec3 at = m->transform().position();
    EXPECT_LT(
        glm::length(Vec2(at.x, at.z) - Vec2(content::kMeteorField.x + 4.f, content::kMeteorField.z - 3.f)),
        3.f)
        << "it falls where the robot stood";
    GameObject* boom = m->explosion.get();
    ASSERT_NE(boom, nullptr);
    EXPECT_TRUE(boom->activeInHierarchy());
    EXPECT_GT(boom->GetComponent<ParticleSystem>()->particleCount(), 10);
    EXPECT_FALSE(m->rock->activeSelf());
    EXPECT_LT(health->healthLeft, 100.f) << "a robot that stood still is hurt";
    EXPECT_GT(health->healthLeft, 60.f);
    RunFor(m->clearAfter + 0.5);
    for (MeteorFall* left : meteors()) EXPECT_NE(left, m) << "cleared away after its burst";
}

// The pond's props keep moving while the level runs: the wind pump's rotor turns on its shaft and
// the buoy, pushed along its turning heading, circles on the water without drifting off it.
TEST_F(HazardsTest, ThePondsWindPumpTurnsAndItsBuoyCirclesOnTheWater) {
    GameObject* rotor = refs_.Named("Pond/WindPump/Rotor");
    GameObject* buoy = refs_.Named("Pond/Buoy");
    ASSERT_NE(rotor, nullptr);
    ASSERT_NE(buoy, nullptr);
    const Vec3 shaft = rotor->transform().up();
    const Vec3 blade = rotor->transform().forward();
    const Vec3 mooring = buoy->transform().position();
    float farthest = 0.f;
    for (int second = 0; second < 20; ++second) {
        RunFor(1.0);
        Vec3 at = buoy->transform().position();
        farthest = std::max(farthest, glm::length(at - mooring));
        EXPECT_NEAR(at.y, mooring.y, 1e-3f) << "it floats at the waterline";
        EXPECT_TRUE(at.x > content::kPondMin.x + 1.f && at.x < content::kPondMax.x - 1.f &&
                    at.z > content::kPondMin.y + 1.f && at.z < content::kPondMax.y - 1.f)
            << "still on the water after " << second + 1 << " s";
    }
    EXPECT_GT(farthest, 1.f) << "the buoy drifts";
    EXPECT_LT(farthest, 5.f) << "round its mooring, not away";
    EXPECT_GT(glm::dot(rotor->transform().up(), shaft), 0.999f) << "the shaft holds still";
    // 120 degrees a second for 20 s is a whole number of turns plus 240 degrees.
    EXPECT_NEAR(glm::dot(rotor->transform().forward(), blade), std::cos(glm::radians(240.f)), 0.05f);
}

}  // namespace
