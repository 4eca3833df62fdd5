// The enemy robots' rockets: a slow straight flight that hurts the robot when it blows up near it and
// can be dodged, and the pod that fires them only while its robot attacks.
#include <gmock/gmock.h>

#include "GameTest.h"
#include "HubRig.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/levels/EnemyRocket.h"
#include "game/levels/EnemyRocketLauncher.h"
#include "kits/npc/NpcAi.h"

namespace {

using eng::GameObject;
using eng::Vec3;

class EnemyRocketTest : public GameTest {
  protected:
    HubRig rig;
    GameObject* blast = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        GameConstants::currentLevel = 12;
        rig.Build();
        rig.Activate();
        rig.ui->hud->SetGamePaused(false);  // the objective is confirmed: the fight is on
        rig.health->healthLeft = 100.f;
        blast = GameObject::Create("Blast");
        blast->SetActive(false);
    }

    // A rocket at `from` flying towards `to`.
    EnemyRocket* Launch(Vec3 from, Vec3 to) {
        GameObject* o = GameObject::Create("Rocket");
        // Kept inactive while it is filled in, so the rocket comes to life with its place,
        // heading, blast and damage already set.
        o->SetActive(false);
        o->transform().SetPosition(from);
        // The two points must differ, since a zero vector cannot be normalized. From (0, 1.6, 30)
        // to (0, 1.6, 0) the heading is (0, 0, -1).
        o->transform().SetRotation(eng::LookRotation(glm::normalize(to - from)));
        auto* r = o->AddComponent<EnemyRocket>();
        r->explosion = blast;
        r->damage = 20.f;
        o->SetActive(true);
        return r;
    }

    // The damage of each traced hit on the player, in trace order; empty when nothing hurt the
    // robot.
    std::vector<float> Hits(const eng::TraceCapture& trace) {
        std::vector<float> out;
        for (const auto& e : trace.Events("NPCAttack.ConsumePlayerHealth"))
            out.push_back(e["args"][0].get<float>());
        return out;
    }
};

struct Flight {
    const char* what;
    Vec3 robotAt;  // where the robot stands when the rocket, aimed at (0, 1.6, 0), is fired from 30 m
    bool wall;     // a wall 6 m before the aim point
    bool hurts;
};

class RocketFlights : public EnemyRocketTest, public ::testing::WithParamInterface<Flight> {};

void PrintTo(const Flight& f, std::ostream* os) {
    *os << f.what;
}

TEST_P(RocketFlights, BlowUpWhereTheyMeetSomethingAndHurtOnlyNearTheRobot) {
    const Flight& f = GetParam();
    rig.player->transform().SetPosition(f.robotAt);
    if (f.wall) {
        GameObject* wall = GameObject::Create("Wall");
        wall->transform().SetPosition({0.f, 1.5f, 6.f});
        // Centred at z = 6 and 0.5 m thick, it spans z 5.75 to 6.25 and heights 0 to 3, so a
        // rocket flying at 1.6 m runs into it well before the robot.
        wall->AddComponent<eng::BoxCollider>()->size = {8.f, 3.f, 0.5f};
    }
    eng::TraceCapture trace;
    EnemyRocket* rocket = Launch({0.f, 1.6f, 30.f}, {0.f, 1.6f, 0.f});
    eng::Ref<GameObject> body(rocket->gameObject());
    RunFor(1.0);
    EXPECT_TRUE(body.get()) << "it flies at 16 m/s: a second in, it is still on its way";
    // A whole lifetime on top of the second already flown, so a rocket that meets nothing has
    // expired too.
    RunFor(rocket->lifetime);
    EXPECT_FALSE(body.get()) << "every rocket ends in a blast";
    const std::vector<float> hits = Hits(trace);
    if (f.hurts) {
        ASSERT_EQ(hits.size(), 1u);
        // The blast may weaken with distance, so anything from half to the full 20 passes.
        EXPECT_GE(hits[0], 10.f);
        EXPECT_LE(hits[0], 20.f);
        EXPECT_LT(rig.health->healthLeft, 100.f);
    } else {
        EXPECT_TRUE(hits.empty());
        EXPECT_EQ(rig.health->healthLeft, 100.f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EnemyRocket, RocketFlights,
    ::testing::Values(Flight{"a robot standing in its way", {0.f, 0.f, 0.f}, false, true},
                      Flight{"a robot that stepped 6 m aside", {6.f, 0.f, 0.f}, false, false},
                      Flight{"a wall between", {0.f, 0.f, 0.f}, true, false}));

TEST_F(EnemyRocketTest, ThePodFiresAtItsIntervalOnlyWhileItsRobotAttacks) {
    GameObject* enemy = GameObject::Create("EnemyRobot");
    enemy->SetActive(false);
    enemy->transform().SetPosition({0.f, 0.f, 20.f});
    auto* animator = enemy->AddComponent<eng::Animator>();
    auto* ai = enemy->AddComponent<kits::NpcAi>();
    ai->animator = animator;
    ai->sightRange = 40.f;
    ai->loseRange = 40.f;
    ai->shootDistance = 25.f;
    ai->snapToGround = false;
    GameObject* rocketTemplate = GameObject::Create("RocketTemplate", enemy);
    rocketTemplate->AddComponent<EnemyRocket>()->explosion = blast;
    // Switched off on its own account, as it would otherwise wake with its parent when the enemy
    // is activated.
    rocketTemplate->SetActive(false);
    GameObject* podObject = GameObject::Create("Pod", enemy);
    podObject->transform().SetLocalPosition({0.f, 3.f, 0.f});
    auto* pod = podObject->AddComponent<EnemyRocketLauncher>();
    pod->rocketTemplate = rocketTemplate;
    pod->interval = 4.f;
    pod->firstDelay = 1.f;
    enemy->SetActive(true);

    // With a first delay of 1 s and an interval of 4 s, rockets are due at 1 s and 5 s. The checks
    // fall at 0.9, 1.1, 4.8 and 5.2 s, close on either side of both.
    RunFor(0.9);
    EXPECT_TRUE(animator->GetBool("Attacking"));
    EXPECT_EQ(pod->rocketsFired, 0) << "not as it arrives";
    RunFor(0.2);
    EXPECT_EQ(pod->rocketsFired, 1);
    RunFor(3.7);
    EXPECT_EQ(pod->rocketsFired, 1);
    RunFor(0.4);
    EXPECT_EQ(pod->rocketsFired, 2);

    rig.player->transform().SetPosition({0.f, 0.f, 100.f});  // far out of its sight
    // The robot is now 80 m away against a lose range of 40. Ten seconds would hold two more
    // shots, at 9 s and 13 s, if the pod kept its rhythm.
    RunFor(10.0);
    EXPECT_FALSE(animator->GetBool("Attacking"));
    EXPECT_EQ(pod->rocketsFired, 2);
}

}  // namespace
