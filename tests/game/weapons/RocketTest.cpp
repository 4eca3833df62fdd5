// The rocket launcher and its homing missiles: one missile a frame after the press and the button
// back 10 s of game time later, a missile's impact on a wall and on an enemy, and the damage areas
// it bursts in.
#include <gmock/gmock.h>

#include "GameTest.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "frontend/SoundFixture.h"
#include "game/levels/CharacterDamage.h"
#include "game/weapons/HomingMissile_Launcher.h"
#include "game/weapons/LauncherMechanics_Handler.h"
#include "game/weapons/RocketDamage_AreaHandler.h"

namespace {

using eng::GameObject;
using eng::Vec3;

// The scene holds one inactive missile, wired with all that an impact needs, and tests fly copies
// of it made by the launcher or by Launch. The raw pointers belong to objects of this scene and
// hold only while it is loaded.
class RocketTest : public GameTest {
  protected:
    GameObject* missileTemplate = nullptr;
    GameObject* explosion = nullptr;
    GameObject* target = nullptr;
    SoundManager* sound = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Load("rockets", [this] {
            sound = BuildSoundManager();
            explosion = GameObject::Create("Explosion");
            explosion->SetActive(false);
            missileTemplate = GameObject::Create("Missile");
            missileTemplate->SetTag("Rocket");
            // The template faces 90 degrees off the +z axis, so a copy that keeps this heading has
            // to be steered before it flies at a marker ahead.
            missileTemplate->transform().SetRotation(eng::Euler(0.f, 90.f, 0.f));
            missileTemplate->AddComponent<eng::MeshRenderer>();
            missileTemplate->AddComponent<eng::SphereCollider>()->radius = 0.3f;
            auto* body = missileTemplate->AddComponent<eng::Rigidbody>();
            // Without gravity a missile does not sink on its way, so the straight lines the tests
            // aim along hold.
            body->useGravity = false;
            // A one-second clip is still playing two frames after a burst, when the impact test
            // asks for it.
            missileTemplate->AddComponent<eng::AudioSource>()->SetClip(eng::AudioClip::Silent("boom", 1.0));
            auto* missile = missileTemplate->AddComponent<HomingMissile_Launcher>();
            missile->explosion = explosion;
            missile->velocity = 0.5f;
            // The only child, which the impact test reads back as GetChild(0).
            GameObject::Create("Exhaust", missileTemplate);
            missileTemplate->SetActive(false);
            target = GameObject::Create("Marker");
            target->SetTag("Target");
        });
    }

    // Looks at scene roots only and matches the "(Clone)" suffix, so the template itself is not
    // counted. The pointers are not owning and go stale once a copy is destroyed.
    static std::vector<GameObject*> Copies(const std::string& name) {
        std::vector<GameObject*> out;
        for (const auto& root : eng::SceneManager::Current()->roots())
            if (root->name == name + "(Clone)") out.push_back(root.get());
        return out;
    }
    // A missile launched at the origin towards the marker at `at`.
    HomingMissile_Launcher* Launch(Vec3 at) {
        // The marker is moved before the missile is switched on, so the missile's first step
        // already finds it in the right place. The copy comes from an inactive template and needs
        // the explicit SetActive; it starts unrotated, not with the template's heading.
        target->transform().SetPosition(at);
        GameObject* m = eng::Instantiate(missileTemplate, Vec3(0.f), eng::Quat(1, 0, 0, 0));
        m->SetActive(true);
        return m->GetComponent<HomingMissile_Launcher>();
    }
    static GameObject* Wall(Vec3 at, const std::string& tag = "Untagged") {
        GameObject* w = GameObject::Create("Wall");
        w->SetTag(tag);
        w->transform().SetPosition(at);
        w->AddComponent<eng::BoxCollider>()->size = {4.f, 4.f, 1.f};
        return w;
    }
    // No collider is added, so a missile cannot strike this object directly; a test that wants it
    // hit hangs a damage area on it.
    static CharacterDamage* Enemy(Vec3 at) {
        GameObject* e = GameObject::Create("Enemy");
        e->SetTag("Enemy");
        e->transform().SetPosition(at);
        auto* health = e->AddComponent<CharacterDamage>();
        health->hitPoints = 600.f;
        return health;
    }
};

TEST_F(RocketTest, APressFiresOneMissileANextFrameAndTheButtonComesBackTenGameSecondsLater) {
    // At scale 0.5 ten game seconds take twenty unscaled ones. Both rounds expect the same 10.0 on
    // eng::Time::timeD(), so a wait on the unscaled clock would fail the second.
    for (float scale : {1.f, 0.5f}) {
        SCOPED_TRACE(scale);
        eng::Time::SetTimeScale(scale);
        GameObject* pod = GameObject::Create("Pod");
        GameObject* spawn = GameObject::Create("Spawn", pod);
        spawn->transform().SetPosition({3.f, 2.f, 1.f});
        spawn->transform().SetRotation(eng::Euler(0.f, -40.f, 0.f));
        auto* launcher = pod->AddComponent<LauncherMechanics_Handler>();
        launcher->rocket = missileTemplate;
        launcher->rocketSpawn_Point = spawn;
        std::vector<std::pair<bool, double>> raised;
        auto token = LauncherMechanics_Handler::SetRocketButton.Subscribe(
            [&](bool on) { raised.emplace_back(on, eng::Time::timeD()); });
        // Cleared so that a true value after the press comes from this press and not from the
        // round before.
        sound->playRocketSoundOnce = false;
        // Same x and y as the spawn point, so steering towards it keeps x near 3 whichever way the
        // copy faced at first.
        target->transform().SetPosition({3.f, 2.f, 300.f});

        const double pressedAt = eng::Time::timeD();
        launcher->rocketLauncher_Clicked();
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_FALSE(raised[0].first);
        EXPECT_TRUE(sound->playRocketSoundOnce) << "the rocket sound starts with the press";
        EXPECT_TRUE(Copies("Missile").empty());
        Frames(1);
        ASSERT_EQ(Copies("Missile").size(), 1u);
        GameObject* missile = Copies("Missile")[0];
        // Placed at the spawn point with the template's own heading, then steered by its first step.
        EXPECT_NEAR(missile->transform().position().x, 3.f, 0.6f);
        Frames(3);
        EXPECT_EQ(Copies("Missile").size(), 1u);

        // Runs what is left of the ten seconds less 0.05, so the next 0.1 s straddles the moment
        // when the button returns.
        RunFor(10.0 - (eng::Time::timeD() - pressedAt) - 0.05);
        EXPECT_EQ(raised.size(), 1u);
        RunFor(0.1);
        ASSERT_EQ(raised.size(), 2u);
        EXPECT_TRUE(raised[1].first);
        EXPECT_NEAR(raised[1].second - pressedAt, 10.0, 0.02);

        // The subscriber writes to this round's local vector, so it has to go before the vector
        // does.
        LauncherMechanics_Handler::SetRocketButton.Unsubscribe(token);
        for (GameObject* m : Copies("Missile")) eng::Destroy(m);
        eng::Destroy(pod);
        Frames(1);
    }
    eng::Time::SetTimeScale(1.f);
}

TEST_F(RocketTest, AnImpactBurstsOnceAndOnlyAnEnemyIsReported) {
    struct Case {
        const char* what;
        const char* tag;
        size_t reports;
    };
    for (const Case& c : {Case{"a wall", "Untagged", 0}, Case{"an enemy", "Enemy", 1}}) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<GameObject*, HomingMissile_Launcher*>> fired;
        auto token = HomingMissile_Launcher::RocketFired.Subscribe(
            [&](GameObject* e, HomingMissile_Launcher* m) { fired.emplace_back(e, m); });
        // It stands 6 m to the side and keeps its 600 points: the burst alone does no harm around
        // it.
        CharacterDamage* bystander = Enemy({6.f, 0.f, 10.f});  // near the impact, outside any area
        GameObject* wall = Wall({0.f, 0.f, 10.f}, c.tag);
        HomingMissile_Launcher* missile = Launch({0.f, 0.f, 10.f});
        GameObject* m = missile->gameObject();
        // At most 120 frames. The wall's near face is at z = 9.5 and the missile's radius is 0.3,
        // so contact comes with its centre near z = 9.2. A missile that never hits ends the loop
        // and fails the assertion below.
        for (int i = 0; i < 120 && !missile->exploded(); ++i) Frames(1);
        const double impactAt = eng::Time::timeD();
        // Two more frames in contact with the wall would bring out a second explosion or a second
        // report.
        Frames(2);
        ASSERT_TRUE(missile->exploded());
        EXPECT_FALSE(missile->followTarget);
        EXPECT_FALSE(m->GetComponent<eng::MeshRenderer>()->enabled());
        EXPECT_FALSE(m->GetChild(0)->activeSelf());
        EXPECT_EQ(Copies("Explosion").size(), 1u);
        EXPECT_TRUE(m->GetComponent<eng::AudioSource>()->isPlaying());
        ASSERT_EQ(fired.size(), c.reports);
        if (c.reports) {
            EXPECT_EQ(fired[0].first, wall);
            EXPECT_EQ(fired[0].second, missile);
        }
        EXPECT_EQ(bystander->hitPoints, 600.f);

        // Left lying there for five seconds, explosion and all; then both are gone.
        eng::Ref<GameObject> kept(m);
        // About 0.03 s have passed since impact, so this stops at 4.9 s and the next run ends at
        // 5.05 s. The Ref reads null once the object is gone; the raw pointer m must not be used
        // after that.
        RunFor(4.9 - (eng::Time::timeD() - impactAt));
        EXPECT_TRUE(kept.get());
        RunFor(0.15);
        EXPECT_FALSE(kept.get());
        EXPECT_TRUE(Copies("Explosion").empty());
        HomingMissile_Launcher::RocketFired.Unsubscribe(token);
        eng::Destroy(wall);
        eng::Destroy(bystander->gameObject());
        Frames(1);
    }
}

TEST_F(RocketTest, ADamageAreaHidesTheMissileWithABlastAndRemovesItASecondLater) {
    struct Case {
        bool isEnemy;
        float hitPointsAfter;
    };
    // An area marked as the enemy's takes 200 of the 600 points; the other takes none, yet the
    // missile is hidden and removed in the same way.
    for (const Case& c : {Case{true, 400.f}, Case{false, 600.f}}) {
        SCOPED_TRACE(c.isEnemy);
        CharacterDamage* enemy = Enemy({0.f, 0.f, 20.f});
        GameObject* area = GameObject::Create("Area", enemy->gameObject());
        auto* sphere = area->AddComponent<eng::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 3.f;
        area->AddComponent<RocketDamage_AreaHandler>()->isEnemy = c.isEnemy;
        // Silenced so that a blast heard later belongs to this round's missile.
        sound->blastSound->Stop();
        // Aimed past the enemy, so only the area is met.
        HomingMissile_Launcher* missile = Launch({0.f, 2.9f, 60.f});
        // The line of flight climbs 2.9 m over 60 m, so it is about 0.97 m up at z = 20, well
        // within the 3 m sphere. The missile meets the area near z = 17.
        eng::Ref<GameObject> m(missile->gameObject());
        for (int i = 0; i < 120 && m->GetComponent<eng::MeshRenderer>()->enabled(); ++i) Frames(1);
        const double hiddenAt = eng::Time::timeD();
        // Meeting an area is a separate path from an impact: the missile is hidden without
        // counting as exploded.
        EXPECT_FALSE(missile->exploded());
        EXPECT_TRUE(sound->blastSound->isPlaying());
        EXPECT_EQ(enemy->hitPoints, c.hitPointsAfter);
        RunFor(0.9);
        EXPECT_TRUE(m.get());
        RunFor(0.15);
        EXPECT_FALSE(m.get());
        EXPECT_NEAR(eng::Time::timeD() - hiddenAt, 1.0, 0.1);
        eng::Destroy(enemy->gameObject());
        Frames(1);
    }
}

}  // namespace
