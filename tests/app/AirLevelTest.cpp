// Levels played headless through the player's own controls, by a small driver that reads where the
// player and the enemies are and answers with the input axes and the HUD's buttons by label, as a
// player would: level 8 won in the air, and a rocket fired on level 10 that strikes and kills.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "tests/app/Driven.h"

using driven::Button;
using driven::Tap;
using driven::Until;
using eng::GameObject;
using eng::Vec3;

namespace {

class Driven : public testing::Test {
  protected:
    driven::Run run;

    void Start(int level, const std::string& name) {
        std::string error;
        ASSERT_TRUE(run.Start(name, 5, level, error)) << error;
    }

    int Count(const std::string& what) const { return run.Count(what); }

    static GameObject* NearestEnemy(Vec3 from) {
        GameObject* best = nullptr;
        float bestD = 1e9f;
        for (GameObject* e : GameObject::FindGameObjectsWithTag("Enemy")) {
            float d = glm::length(e->transform().position() - from);
            if (d < bestD) {
                bestD = d;
                best = e;
            }
        }
        return best;
    }
    static float YawOf(Vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); }
};

TEST_F(Driven, LevelEightIsWonByShootingDownFiveJetsFromTheFlyingCar) {
    Start(8, "air-level");
    eng::PlayerPrefs::SetInt("LevelsUnlocked", 8);  // the player has come this far
    const int coinsBefore = eng::PlayerPrefs::GetInt("coins", 0);
    ASSERT_TRUE(Tap("ConsentScript.YesClicked"));
    ASSERT_TRUE(Tap("ObjectiveDialogueHandler.OkButtonClicked"));
    ASSERT_TRUE(Tap("GpUiManager.FlyingCarPressed"));
    ASSERT_TRUE(Until(10, [] { return Button("FlightGun.Fire") != nullptr; }));
    Button("FlightGun.Fire")->PointerDown();  // the thumb stays on FIRE

    // Fly at the nearest jet: turn onto it, climb or dive to its height, keep the stick off centre
    // so the car keeps its speed.
    bool won = Until(240, [&] {
        if (Count("CompletedLevelNo9") > 0) return true;
        GameObject* car = GameObject::FindWithTag("Player");
        if (!car) return false;
        Vec3 p = car->transform().position(), f = car->transform().forward();
        GameObject* enemy = NearestEnemy(p);
        Vec3 goal = enemy ? enemy->transform().position() : Vec3(0.f, 80.f, 0.f);
        Vec3 to = goal - p;
        float yawErr = std::remainder(YawOf(to) - YawOf(f), 360.f);
        float h = std::clamp(yawErr / 25.f, -1.f, 1.f);
        float wantPitch = glm::degrees(std::atan2(to.y, std::hypot(to.x, to.z)));
        if (p.y < 45.f) wantPitch = std::max(wantPitch, 20.f);
        float pitch = glm::degrees(std::asin(std::clamp(f.y, -1.f, 1.f)));
        float v = std::clamp(-(wantPitch - pitch) / 15.f, -1.f, 1.f);
        if (std::abs(v) < 0.05f) v = v < 0.f ? -0.05f : 0.05f;
        eng::Input::SetAxis("PlaneHorizontal", h);
        eng::Input::SetAxis("PlaneVertical", v);
        return false;
    });
    EXPECT_TRUE(won);
    EXPECT_GE(Count("\"line\":\"Yes\""), 5) << "each kill of the player's is logged";
    EXPECT_EQ(Count("FailLevelNo9"), 0);
    Until(5, [] { return false; });
    EXPECT_EQ(eng::PlayerPrefs::GetInt("coins", 0), coinsBefore + 50);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("LevelsUnlocked", 0), 9);
}

TEST_F(Driven, ARocketFiredOnLevelTenStrikesAndKills) {
    Start(10, "rocket-level");
    ASSERT_TRUE(Tap("ConsentScript.YesClicked"));
    ASSERT_TRUE(Tap("ObjectiveDialogueHandler.OkButtonClicked"));
    ASSERT_TRUE(Until(20, [] { return Button("GpUiManager.rocketFireButtonPressed") != nullptr; }));
    // Turn the view onto the robots until the aim marker holds one of them (they strafe, so near the
    // centre is enough: the missile homes), then fire.
    bool aimed = Until(20, [&] {
        eng::Camera* cam = eng::Camera::Top();
        GameObject* marker = GameObject::FindWithTag("Target");
        GameObject* reticle = marker ? marker->FindChild("Reticle") : nullptr;
        if (!cam) return false;
        GameObject* enemy = NearestEnemy(cam->transform().position());
        if (!enemy) return false;
        float err = std::remainder(YawOf(enemy->transform().position() - cam->transform().position()) -
                                       YawOf(cam->transform().forward()),
                                   360.f);
        eng::Input::SetAxis("Horizontal_Touch",
                            std::abs(err) < 3.f ? 0.f : std::clamp(err / 30.f, -1.f, 1.f));
        return reticle && reticle->activeInHierarchy() && std::abs(err) < 10.f;
    });
    ASSERT_TRUE(aimed);
    eng::Input::SetAxis("Horizontal_Touch", 0.f);
    ASSERT_TRUE(Tap("GpUiManager.rocketFireButtonPressed", 1.0));
    EXPECT_TRUE(Until(4, [&] { return Count("HomingMissile_Launcher.RocketFired") > 0; }));
    EXPECT_TRUE(Until(2, [&] { return Count("CharacterDamage.EnemyKilled") > 0; }));
    EXPECT_EQ(Count("HomingMissile_Launcher.RocketFired"), 1);
}

}  // namespace
