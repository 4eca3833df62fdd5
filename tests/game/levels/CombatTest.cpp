// Fighting through the hub: the miniguns' line casts on enemies, the kill count, the enemies' fire on
// the robot and what death changes.
#include <gmock/gmock.h>

#include "GameTest.h"
#include "HubRig.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/levels/CharacterDamage.h"
#include "game/levels/NPCAttack.h"
#include "kits/npc/NpcAi.h"

namespace {

using eng::GameObject;
using eng::Vec3;

class CombatTest : public GameTest {
  protected:
    HubRig rig;
    GameObject* deadTemplate = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        GameConstants::currentLevel = 3;
        rig.Build();
        auto* capsule = rig.player->AddComponent<eng::CapsuleCollider>();
        capsule->radius = 0.6f;
        capsule->height = 3.f;
        capsule->center = {0.f, 1.5f, 0.f};
        for (MiniGun_FireScript_Handler* gun : {rig.gun, rig.gun2}) ArmGun(gun);
        deadTemplate = GameObject::Create("Dead");
        GameObject::Create("Body", deadTemplate)->SetActive(false);
        deadTemplate->SetActive(false);
        rig.Activate();
        rig.hub->totalEnemiesToKill = 5;
        // The objective is confirmed: the fight is on, and the robot's armour outlasts the tests.
        rig.ui->hud->SetGamePaused(false);
        rig.health->totalHealth = rig.health->healthLeft = 1000.f;
    }

    // A gun in front of the robot pointing along +Z, with a 50 m barrel line and a muzzle flash.
    void ArmGun(MiniGun_FireScript_Handler* gun) {
        GameObject* o = gun->gameObject();
        // The guns sit 0.3 m either side of the robot's middle, at height 1.2.
        o->transform().SetPosition({gun == rig.gun ? -0.3f : 0.3f, 1.2f, 1.f});
        GameObject::Create("BarrelEnd", o)->transform().SetLocalPosition({0.f, 0.f, 50.f});
        gun->startPosition = GameObject::Create("BarrelStart", o);
        GameObject* front = GameObject::Create("Front", o);
        // Must be the first child of the front part: the release test looks the flash up as child
        // 0.
        GameObject::Create("Flash", front)->AddComponent<eng::MeshRenderer>();
        gun->miniGun_FrontSideRotator = front;
        GameObject* tracer = GameObject::Create("Tracer", o);
        tracer->AddComponent<eng::ParticleSystem>();
        gun->bulletTracer = tracer;
        gun->ParentTransform = o;
        gun->cam = rig.shake;
    }

    // An armed criminal at `feet`, facing the robot; `bodies` ragdoll parts under it.
    GameObject* Enemy(Vec3 feet, int bodies = 0) {
        GameObject* o = GameObject::Create("Criminal");
        // Stays inactive until its parts and numbers are in place, so none of its scripts start
        // half set up.
        o->SetActive(false);
        o->SetTag("Enemy");
        o->transform().SetPosition(feet);
        // Half a turn makes it face -z, back towards the robot near the origin.
        o->transform().SetEulerAngles({0.f, 180.f, 0.f});
        // Created before the rifle and the limbs, so it is child 0, which the aiming test expects
        // the guns to hold as their target.
        GameObject::Create("Chest", o)->transform().SetLocalPosition({0.f, 1.2f, 0.f});
        auto* capsule = o->AddComponent<eng::CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        capsule->center = {0.f, 0.9f, 0.f};
        auto* animator = o->AddComponent<eng::Animator>();
        auto* ai = o->AddComponent<kits::NpcAi>();
        ai->animator = animator;
        // With sight at 30 and shooting at 15, the distances used below fall in three bands: 10
        // and 12 shoot, 28 walks closer, 45 stays idle.
        ai->sightRange = 30.f;
        ai->shootDistance = 15.f;
        ai->snapToGround = false;
        GameObject* rifle = GameObject::Create("Rifle", o);
        rifle->transform().SetLocalPosition({0.f, 1.4f, 0.5f});
        auto* gun = rifle->AddComponent<NPCAttack>();
        gun->fireRate = 0.2f;
        gun->inaccuracy = 0.f;
        // Limbs with bodies change how the enemy dies: it turns into a ragdoll and counts no kill.
        // With the default of none, the replacement body is left instead.
        for (int i = 0; i < bodies; ++i)
            GameObject::Create("Limb", o)->AddComponent<eng::Rigidbody>()->isKinematic = true;
        auto* health = o->AddComponent<CharacterDamage>();
        health->deadReplacement = deadTemplate;
        o->SetActive(true);
        return o;
    }

    void Fire(bool on) { rig.hub->OnFirePressed(on); }
};

TEST_F(CombatTest, FiringAtAnEnemyInFrontKillsItAndTheHubCountsTheKill) {
    eng::TraceCapture trace;
    GameObject* enemy = Enemy({0.f, 0.f, 12.f});
    Frames(2);
    EXPECT_TRUE(EventsOf(trace, "MiniGun_FireScript_Handler.GunBulletsFired").empty())
        << "idle guns hit nothing";
    Fire(true);
    RunFor(2.0);
    EXPECT_FALSE(trace.Events("MiniGun_FireScript_Handler.GunBulletsFired").empty());
    EXPECT_FALSE(enemy->activeSelf());
    // A dead enemy loses its tag, so searches for "Enemy" no longer find it.
    EXPECT_EQ(enemy->tag(), "Untagged");
    EXPECT_LE(enemy->GetComponent<CharacterDamage>()->hitPoints, 0.f);
    EXPECT_EQ(trace.Events("CharacterDamage.EnemyKilled").size(), 1u);
    EXPECT_EQ(rig.hub->enemiesKilledSoFar, 1);
    // The body left behind, with its first child shown.
    int bodies = 0;
    for (const auto& owned : eng::SceneManager::Current()->roots()) {
        GameObject* root = owned.get();
        // A copy's name begins with the template's, so the prefix finds it; the template itself
        // has to be left out.
        if (root != deadTemplate && root->name.rfind("Dead", 0) == 0) {
            ++bodies;
            EXPECT_TRUE(root->GetChild(0)->activeInHierarchy());
            EXPECT_NEAR(root->transform().position().z, 12.f, 1e-3f);
        }
    }
    EXPECT_EQ(bodies, 1);
}

TEST_F(CombatTest, ReleasingFireStopsHitsAndSwitchesTheEffectsOff) {
    eng::TraceCapture trace;
    GameObject* enemy = Enemy({0.f, 0.f, 12.f});
    // A million hit points keep the enemy alive, so when the hits stop it is the release that
    // stopped them.
    enemy->GetComponent<CharacterDamage>()->hitPoints = 1e6f;
    Fire(true);
    Frames(3);
    const size_t hits = trace.Events("MiniGun_FireScript_Handler.GunBulletsFired").size();
    EXPECT_EQ(hits, 6u) << "one event per gun per frame";
    EXPECT_TRUE(rig.gun->newTarget.get());
    EXPECT_TRUE(rig.gun->pst.get()->emission.enabled);
    Fire(false);
    Frames(3);
    EXPECT_EQ(trace.Events("MiniGun_FireScript_Handler.GunBulletsFired").size(), hits);
    EXPECT_FALSE(rig.gun->newTarget.get());
    EXPECT_FALSE(rig.gun->firing);
    EXPECT_FALSE(rig.gun->pst.get()->emission.enabled);
    EXPECT_FALSE(
        rig.gun->miniGun_FrontSideRotator.get()->GetChild(0)->GetComponent<eng::MeshRenderer>()->enabled());
}

TEST_F(CombatTest, AWallTakesSparksButRaisesNothing) {
    eng::TraceCapture trace;
    GameObject* spark = GameObject::Create("Spark");
    spark->SetActive(false);
    // The other gun is given no spark, so a frame in which both fire at the wall makes one and not
    // two.
    rig.gun->fireParticle = spark;
    GameObject* wall = GameObject::Create("Wall");
    wall->SetTag("Envirenment");
    wall->transform().SetPosition({0.f, 1.f, 10.f});
    // The near face is at z 9.5, well within the 50 m barrel line that starts at z 1.
    wall->AddComponent<eng::BoxCollider>()->size = {20.f, 5.f, 1.f};
    Fire(true);
    Frames(1);
    EXPECT_TRUE(trace.Events("MiniGun_FireScript_Handler.GunBulletsFired").empty());
    int sparks = 0;
    // The template is skipped, and a copy has to be active to count, although the template is not.
    for (const auto& root : eng::SceneManager::Current()->roots())
        if (root.get() != spark && root->name.rfind("Spark", 0) == 0 && root->activeSelf()) ++sparks;
    EXPECT_EQ(sparks, 1);
}

// The guns follow a view standing behind and above the robot, as the orbit camera does.
TEST_F(CombatTest, TheGunsTurnToWhatTheCrosshairPointsAtAndLetGoOfAHoldTheViewLeaves) {
    GameObject* view = GameObject::Create("View");
    view->transform().SetPosition({0.f, 4.f, -8.f});
    for (MiniGun_FireScript_Handler* gun : {rig.gun, rig.gun2}) gun->aimCamera = view;
    // Gives the angle in degrees between the gun's forward and the line to `at`; zero means it
    // points straight there. The clamp keeps rounding from taking acos out of its range.
    auto gunPointsAt = [&](Vec3 at) {
        const eng::Transform& t = rig.gun->gameObject()->transform();
        return glm::degrees(
            std::acos(std::clamp(glm::dot(t.forward(), glm::normalize(at - t.position())), -1.f, 1.f)));
    };

    // A wall to the right: the guns aim where the view's centre meets it, not parallel to the view.
    GameObject* wall = GameObject::Create("Wall");
    wall->SetTag("Envirenment");
    wall->transform().SetPosition({20.f, 2.f, 0.f});
    wall->AddComponent<eng::BoxCollider>()->size = {1.f, 10.f, 60.f};
    // x 19.5 is the wall's near face, 20 less half its thickness, so the view's centre lands on
    // the surface.
    view->transform().LookAt({19.5f, 2.f, 6.f});
    Frames(2);
    eng::RaycastHit onWall;
    // Casts the view's own centre ray to get the point the guns should have found. Since they
    // stand away from the view, pointing there differs from matching its direction.
    ASSERT_TRUE(eng::Physics::Raycast(view->transform().position(), view->transform().forward(), onWall));
    EXPECT_LT(gunPointsAt(onWall.point), 0.5f);

    // An enemy ahead is hit and held while the view stays near it; turned well away, the hold goes.
    wall->SetActive(false);
    GameObject* enemy = Enemy({1.f, 0.f, 25.f});
    // At 25 m it is in sight but too far to shoot, so its AI would walk it closer; switched off,
    // the enemy stays put.
    enemy->GetComponent<kits::NpcAi>()->SetEnabled(false);
    enemy->GetComponent<CharacterDamage>()->hitPoints = 1e6f;
    // The chest is about 2.5 degrees off the view's centre, so the guns have to settle on the
    // enemy and not just follow the view.
    view->transform().LookAt({0.f, 2.f, 30.f});
    Fire(true);
    RunFor(0.3);
    EXPECT_EQ(rig.gun->newTarget.get(), enemy->GetChild(0));
    EXPECT_LT(gunPointsAt(enemy->GetChild(0)->transform().position()), 0.5f);
    // Now more than 90 degrees away from the enemy, far beyond what a hold should survive.
    view->transform().LookAt({-30.f, 4.f, -8.f});  // the view swings round to the left
    Frames(2);
    EXPECT_EQ(rig.gun->newTarget.get(), nullptr);
    EXPECT_EQ(rig.gun->aimedEnemy(), nullptr);
    // The gun has turned away with the view as well as dropping its target.
    EXPECT_GT(gunPointsAt(enemy->GetChild(0)->transform().position()), 45.f);
}

TEST_F(CombatTest, AnEnemyWithinRangeShootsTheRobotUntilItDies) {
    eng::TraceCapture trace;
    GameObject* enemy = Enemy({0.f, 0.f, 10.f});
    RunFor(2.0);
    EXPECT_TRUE(enemy->GetComponent<eng::Animator>()->GetBool("Attacking"));
    const auto shots = trace.Events("NPCAttack.ConsumePlayerHealth");
    ASSERT_GE(shots.size(), 5u);
    for (const auto& s : shots) {
        const float d = s["args"][0].get<float>();
        EXPECT_GE(d, 10.f);
        EXPECT_LE(d, 20.f);
    }
    EXPECT_LT(rig.health->healthLeft, 1000.f - 50.f);

    auto* health = enemy->GetComponent<CharacterDamage>();
    health->ApplyDamage(health->hitPoints, Vec3(0.f), Vec3(0.f), rig.player, true, false, nullptr, 0.f);
    health->ApplyDamage(5.f, Vec3(0.f), Vec3(0.f), rig.player, true, false, nullptr, 0.f);
    EXPECT_EQ(health->hitPoints, 0.f);
    EXPECT_EQ(trace.Events("CharacterDamage.EnemyKilled").size(), 1u) << "the second call finds it dead";
    const float left = rig.health->healthLeft;
    const size_t shotsAtDeath = trace.Events("NPCAttack.ConsumePlayerHealth").size();
    RunFor(2.0);
    EXPECT_EQ(trace.Events("NPCAttack.ConsumePlayerHealth").size(), shotsAtDeath);
    EXPECT_EQ(rig.health->healthLeft, left);
}

TEST_F(CombatTest, AnEnemyOutOfRangeStaysIdleAndNeverFires) {
    eng::TraceCapture trace;
    GameObject* enemy = Enemy({0.f, 0.f, 45.f});
    RunFor(2.0);
    auto* animator = enemy->GetComponent<eng::Animator>();
    EXPECT_TRUE(animator->GetBool("Idle"));
    EXPECT_FALSE(animator->GetBool("Attacking"));
    EXPECT_TRUE(trace.Events("NPCAttack.ConsumePlayerHealth").empty());
    // It has not closed in either: beyond its sight of 30 it stays where it was put.
    EXPECT_NEAR(enemy->transform().position().z, 45.f, 1e-4f);
}

TEST_F(CombatTest, AnEnemyInSightWalksUpToShootingDistanceAroundAWall) {
    GameObject* enemy = Enemy({0.f, 0.f, 28.f});
    // Bit 9 matches the wall's layer, which makes the wall something to walk around.
    enemy->GetComponent<kits::NpcAi>()->obstacleMask = 1 << 9;
    GameObject* wall = GameObject::Create("Wall");
    wall->layer = 9;
    // Stands across the straight way to the robot, from x -1.5 to 1.5, so walking directly ahead
    // would run into it.
    wall->transform().SetPosition({0.f, 1.f, 22.f});
    wall->AddComponent<eng::BoxCollider>()->size = {3.f, 3.f, 0.5f};
    RunFor(1.0);
    EXPECT_TRUE(enemy->GetComponent<eng::Animator>()->GetBool("Run"));
    RunFor(9.0);
    const Vec3 p = enemy->transform().position();
    // Measured along the ground, with half a metre of slack on the shooting distance of 15.
    EXPECT_LE(glm::length(Vec3(p.x, 0.f, p.z)), 15.5f);
    EXPECT_TRUE(enemy->GetComponent<eng::Animator>()->GetBool("Attacking"));
}

TEST_F(CombatTest, AnEnemyWithARagdollDiesWithoutCountingAKill) {
    eng::TraceCapture trace;
    // At 45 m it neither walks nor shoots, so the direct hit below is all that happens to it.
    GameObject* enemy = Enemy({0.f, 0.f, 45.f}, 2);
    auto* health = enemy->GetComponent<CharacterDamage>();
    health->ApplyDamage(100.f, Vec3(0.f, 0.f, 1.f), Vec3(0.f), rig.player, true, false, nullptr, 0.f);
    EXPECT_TRUE(health->ragdollActive);
    // The enemy's own object stays active, since it is its limbs that fall; without a ragdoll it
    // would be switched off.
    EXPECT_TRUE(enemy->activeSelf());
    EXPECT_TRUE(trace.Events("CharacterDamage.EnemyKilled").empty());
}

}  // namespace

namespace {

// The guns' hits are counted on game time: a second on an enemy is sixty hits for the two guns'
// 120, whether the game runs at 30, 60 or 144 frames a second.
class MinigunRate : public CombatTest, public testing::WithParamInterface<double> {};

TEST_P(MinigunRate, ASecondOnAnEnemyIsTheSameNumberOfHitsAtAnyFrameRate) {
    eng::TraceCapture trace;
    GameObject* enemy = Enemy({0.f, 0.f, 12.f});
    enemy->GetComponent<kits::NpcAi>()->SetEnabled(false);
    enemy->GetComponent<CharacterDamage>()->hitPoints = 1e7f;
    Fire(true);
    const double dt = GetParam();
    const double until = eng::Time::timeD() + 1.0 - 1e-9;
    while (eng::Time::timeD() < until) eng::Engine::Frame(dt);
    const double hits =
        static_cast<double>(trace.Events("MiniGun_FireScript_Handler.GunBulletsFired").size());
    EXPECT_NEAR(hits, 120.0, 4.0);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, MinigunRate, testing::Values(1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0));

}  // namespace

// The aim assist takes no enemy the guns cannot see: one behind a wall leaves them on the crosshair.
TEST_F(CombatTest, TheGunsDoNotTurnToAnEnemyBehindAWall) {
    GameObject* view = GameObject::Create("View");
    view->transform().SetPosition({0.f, 4.f, -8.f});
    for (MiniGun_FireScript_Handler* gun : {rig.gun, rig.gun2}) gun->aimCamera = view;
    GameObject* enemy = Enemy({2.f, 0.f, 25.f});
    enemy->GetComponent<kits::NpcAi>()->SetEnabled(false);
    GameObject* wall = GameObject::Create("Wall");
    wall->SetTag("Envirenment");
    wall->transform().SetPosition({2.f, 2.f, 15.f});
    wall->AddComponent<eng::BoxCollider>()->size = {8.f, 8.f, 1.f};
    view->transform().LookAt({0.f, 2.f, 30.f});
    Frames(2);
    EXPECT_EQ(rig.gun->aimedEnemy(), nullptr) << "turned to an enemy hidden behind the wall";
    wall->SetActive(false);
    Frames(2);
    EXPECT_EQ(rig.gun->aimedEnemy(), enemy) << "in sight it is taken";
}

// Until the player has the controls (the objective not yet confirmed) and once the level is over,
// an enemy in range holds its fire.
TEST_F(CombatTest, EnemiesHoldTheirFireUntilTheObjectiveIsConfirmedAndAfterTheEnd) {
    eng::TraceCapture trace;
    rig.ui->hud->SetGamePaused(true);
    Enemy({0.f, 0.f, 10.f});
    RunFor(2.0);
    EXPECT_TRUE(trace.Events("NPCAttack.ConsumePlayerHealth").empty())
        << "shot before the player had control";
    rig.ui->hud->SetGamePaused(false);
    RunFor(2.0);
    const size_t shots = trace.Events("NPCAttack.ConsumePlayerHealth").size();
    EXPECT_GT(shots, 0u);
    GameConstants::levelComplete = true;
    RunFor(2.0);
    EXPECT_EQ(trace.Events("NPCAttack.ConsumePlayerHealth").size(), shots);
}
