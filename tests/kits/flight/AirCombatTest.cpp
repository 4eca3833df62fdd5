// The flight kit's fighting side: the gun's rounds on a craft's damage manager (never its own), its
// aim assist, and the enemy pilot's patrol, attack and break-away.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "kits/flight/DamageManager.h"
#include "kits/flight/EnemyAircraftAi.h"
#include "kits/flight/FlightGun.h"
#include "kits/flight/FlightSystem.h"
#include "tests/kits/KitScene.h"

using namespace eng;
using kittest::RunFor;

namespace {

// Remembers who brought its craft down.
class Witness : public kits::DeadHook {
  public:
    GameObject* killer = nullptr;
    int calls = 0;
    void OnDead(GameObject* k) override {
        killer = k;
        ++calls;
    }
};

GameObject* Craft(const std::string& name, Vec3 at, const std::string& tag, float hp) {
    GameObject* o = GameObject::Create(name);
    o->SetTag(tag);
    o->transform().SetLocalPosition(at);
    o->AddComponent<BoxCollider>()->size = Vec3(4.f, 1.f, 5.f);
    o->AddComponent<Rigidbody>()->useGravity = false;
    auto* health = o->AddComponent<kits::DamageManager>();
    health->HP = hp;
    health->onDead = o->AddComponent<Witness>();
    return o;
}

kits::FlightGun* GunOn(GameObject* craft) {
    GameObject* g = GameObject::Create("Gun", craft);
    g->transform().SetLocalPosition(Vec3(0.f, 0.f, 1.5f));  // inside the craft's own box
    auto* gun = g->AddComponent<kits::FlightGun>();
    gun->owner = craft;
    gun->spread = 0.f;
    gun->damageMin = gun->damageMax = 10.f;
    gun->fireRate = 0.1f;
    return gun;
}

TEST(AirCombat, RoundsDamageTheCraftAheadInTheShootersNameAndNeverTheShooter) {
    GameObject *shooter = nullptr, *target = nullptr;
    kits::FlightGun* gun = nullptr;
    kittest::Load([&] {
        shooter = Craft("Shooter", {0.f, 50.f, 0.f}, "Player", 100.f);
        target = Craft("Target", {0.f, 50.f, 60.f}, "Enemy", 35.f);
        gun = GunOn(shooter);
    });
    auto* health = target->GetComponent<kits::DamageManager>();
    auto* witness = target->GetComponent<Witness>();
    gun->Fire();
    RunFor(0.25f);
    EXPECT_EQ(gun->roundsHit(), gun->roundsFired());
    EXPECT_FLOAT_EQ(health->HP, 35.f - 10.f * gun->roundsFired());
    RunFor(0.5f);
    EXPECT_TRUE(health->dead());
    EXPECT_EQ(witness->calls, 1);
    EXPECT_EQ(witness->killer, shooter);
    EXPECT_FLOAT_EQ(shooter->GetComponent<kits::DamageManager>()->HP, 100.f);
    gun->CeaseFire();
    int fired = gun->roundsFired();
    RunFor(0.5f);
    EXPECT_EQ(gun->roundsFired(), fired);
    kittest::Unload();
}

TEST(AirCombat, AimAssistLeansOntoATargetJustOffTheNose) {
    for (float assist : {0.f, 7.f}) {
        SCOPED_TRACE(assist);
        GameObject* target = nullptr;
        kits::FlightGun* gun = nullptr;
        kittest::Load([&] {
            GameObject* shooter = Craft("Shooter", {0.f, 50.f, 0.f}, "Player", 100.f);
            // 5 degrees to the right at 80 m: wide of a straight round, inside the assist.
            target = Craft("Target", {7.f, 50.f, 80.f}, "Enemy", 1000.f);
            gun = GunOn(shooter);
            gun->assistDegrees = assist;
        });
        gun->Fire();
        RunFor(0.5f);
        EXPECT_GT(gun->roundsFired(), 0);
        EXPECT_EQ(gun->roundsHit() > 0, assist > 0.f);
        kittest::Unload();
    }
}

TEST(AirCombat, AnEnemyPilotPatrolsAttacksInRangeAndBreaksAwayUpClose) {
    GameObject *enemy = nullptr, *player = nullptr;
    kits::EnemyAircraftAi* ai = nullptr;
    kittest::Load([&] {
        kittest::Ground(0, 4000.f);
        enemy = Craft("Enemy", {0.f, 80.f, 0.f}, "Enemy", 100.f);
        enemy->AddComponent<kits::FlightSystem>();
        kits::FlightGun* gun = GunOn(enemy);
        gun->targetTag = "Player";
        gun->assistDegrees = 4.f;
        ai = enemy->AddComponent<kits::EnemyAircraftAi>();
        ai->patrolCentre = Vec3(0.f, 0.f, 0.f);
        ai->patrolAltitude = 80.f;
        ai->detectRange = 200.f;
        player = Craft("Player", {0.f, 80.f, 900.f}, "Player", 1e6f);
    });
    RunFor(3.f);
    EXPECT_EQ(ai->state(), kits::EnemyAircraftAi::State::Patrol) << "nobody within reach";
    EXPECT_NEAR(enemy->transform().position().y, 80.f, 15.f);

    // The player comes within reach: the enemy turns onto it, closes in and fires.
    Vec3 p = enemy->transform().position() + enemy->transform().forward() * 150.f;
    player->transform().SetPosition(p);
    int hitsBefore = ai->gun.get()->roundsHit();
    bool fired = false;
    for (int i = 0; i < 300 && !fired; ++i) {
        RunFor(1.f / 60.f);
        fired = ai->gun.get()->roundsHit() > hitsBefore;
    }
    EXPECT_EQ(ai->state(), kits::EnemyAircraftAi::State::Attack);
    EXPECT_TRUE(fired);
    bool broke = false;
    for (int i = 0; i < 600 && !broke; ++i) {
        RunFor(1.f / 60.f);
        broke = ai->state() == kits::EnemyAircraftAi::State::BreakAway;
    }
    EXPECT_TRUE(broke) << "it turns away before it rams";
    kittest::Unload();
}

// A pass through the sights may last a second: a rested gun opens up the moment the target comes
// into them, not when a clock of its own says so.
TEST(AirCombat, ARestedEnemyGunOpensUpAsSoonAsTheTargetIsInItsSights) {
    for (int pass = 0; pass < 4; ++pass) {
        SCOPED_TRACE(pass);
        GameObject* enemy = nullptr;
        kits::EnemyAircraftAi* ai = nullptr;
        kittest::Load([&] {
            kittest::Ground(0, 4000.f);
            enemy = Craft("Enemy", {0.f, 80.f, 0.f}, "Enemy", 100.f);
            enemy->AddComponent<kits::FlightSystem>();
            kits::FlightGun* gun = GunOn(enemy);
            gun->targetTag = "Player";
            ai = enemy->AddComponent<kits::EnemyAircraftAi>();
            ai->detectRange = 400.f;
            ai->burstTime = 0.5f;
            ai->burstPause = 2.f;
            Craft("Player", {300.f, 80.f, 0.f}, "Player", 1e6f);  // off to the side, out of the sights
        });
        // Rested by then, whatever the clock it started on; then the target is put on the nose.
        RunFor(2.6f + 0.3f * static_cast<float>(pass));
        const int before = ai->gun.get()->roundsFired();
        GameObject* player = GameObject::FindWithTag("Player");
        player->transform().SetPosition(enemy->transform().position() + enemy->transform().forward() * 100.f);
        RunFor(0.15f);
        EXPECT_GT(ai->gun.get()->roundsFired(), before) << "the gun waited with the target in its sights";
        kittest::Unload();
    }
}

}  // namespace
