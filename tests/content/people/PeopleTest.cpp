#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/effects/Effects.h"
#include "content/people/People.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace eng;

namespace {

// An empty scene that runs whatever a test puts in it.
class PeopleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::ResetForTests();
        SceneManager::Register("people-test", [this](Scene&) { root_ = GameObject::Create("Root"); });
        SceneManager::LoadNow("people-test");
    }
    void TearDown() override { SceneManager::Unload(); }
    static void Run(float seconds) {
        for (float t = 0.f; t < seconds; t += 1.f / 60) Engine::Frame(1.0 / 60);
    }
    static float HeadHeight(GameObject* person) {
        return person->FindChild("Body/Hips/Torso/Head")->transform().position().y;
    }
    GameObject* root_ = nullptr;
};

TEST_F(PeopleTest, EachPoseHoldsTheFigureWhereItBelongs) {
    struct Case {
        content::PersonPose pose;
        float minHead, maxHead;
    } cases[] = {
        {content::PersonPose::Standing, 1.45f, 1.6f}, {content::PersonPose::Walking, 1.4f, 1.6f},
        {content::PersonPose::Running, 1.3f, 1.6f},   {content::PersonPose::Lying, 0.f, 0.4f},
        {content::PersonPose::Carried, 0.f, 0.7f},  // about the hips, which are the root
    };
    for (const Case& c : cases) {
        GameObject* p =
            content::AddPerson(root_, "P", content::CivilianLook(1), c.pose, Vec3(5.f, 0.f, 5.f), 90.f);
        Run(0.5f);
        const float head = HeadHeight(p);
        EXPECT_GE(head, c.minHead) << static_cast<int>(c.pose);
        EXPECT_LE(head, c.maxHead) << static_cast<int>(c.pose);
        if (c.pose == content::PersonPose::Lying) {
            // Flat on the ground around the given point, with the patch under the body.
            const Vec3 hips = p->FindChild("Body/Hips")->transform().position();
            EXPECT_NEAR(hips.x, 5.f, 0.05f);
            EXPECT_NEAR(hips.z, 5.f, 0.05f);
            EXPECT_NE(p->FindChild("Blood"), nullptr);
        }
        Destroy(p);
        Engine::Frame(1.0 / 60);
    }
}

TEST_F(PeopleTest, FallingClipsLeaveThePersonOnTheGround) {
    GameObject* walker = content::AddPerson(root_, "Walker", content::CivilianLook(0),
                                            content::PersonPose::Walking, Vec3(0.f), 0.f);
    GameObject* officer = content::AddPerson(root_, "Officer", content::OfficerLook(),
                                             content::PersonPose::Standing, Vec3(3.f, 0.f, 0.f), 0.f);
    Run(0.5f);
    ASSERT_GT(HeadHeight(walker), 1.4f);
    walker->GetComponent<Animator>()->SetBool("Walk", false);
    walker->GetComponent<Animator>()->SetBool("Stumble", true);
    ASSERT_TRUE(officer->GetComponent<Animation>()->Play("GotShot"));
    Run(2.f);
    EXPECT_LT(HeadHeight(walker), 0.4f);
    EXPECT_LT(HeadHeight(officer), 0.4f);
    Run(3.f);  // and they stay down
    EXPECT_LT(HeadHeight(walker), 0.4f);
    EXPECT_LT(HeadHeight(officer), 0.4f);
    EXPECT_TRUE(officer->GetComponent<Animation>()->HasClip("run"));
}

TEST_F(PeopleTest, FiguresOfOneLookShareMeshesAndMaterials) {
    GameObject* a =
        content::AddPerson(root_, "A", content::WorkerLook(), content::PersonPose::Standing, Vec3(0.f), 0.f);
    GameObject* b =
        content::AddPerson(root_, "B", content::WorkerLook(), content::PersonPose::Standing, Vec3(2.f), 0.f);
    auto* ra = a->FindChild("Body/Hips/Torso")->GetComponent<SkinnedMeshRenderer>();
    auto* rb = b->FindChild("Body/Hips/Torso")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(ra->mesh, rb->mesh);
    EXPECT_EQ(ra->sharedMaterials, rb->sharedMaterials);
}

TEST_F(PeopleTest, AnExplosionFlashesOnceAndLeavesASmokeColumnWhileFireBurnsOn) {
    GameObject* blast = content::AddExplosion(root_, "Blast", Vec3(0.f), 1.f);
    GameObject* fire = content::AddFire(root_, "Fire", Vec3(10.f, 0.f, 0.f), 1.f);
    auto* flash = blast->FindChild("Flash")->GetComponent<eng::Light>();
    Run(0.1f);
    EXPECT_TRUE(flash->enabled());
    auto* fireball = blast->FindChild("Fireball")->GetComponent<ParticleSystem>();
    EXPECT_GT(fireball->particleCount(), 10);
    const float early = fireball->particles().front().size;
    Run(0.4f);
    EXPECT_FALSE(flash->enabled());
    EXPECT_GT(fireball->particles().front().size, early) << "the fireball swells as it fades";
    Run(6.f);
    EXPECT_FALSE(fireball->IsAlive());
    EXPECT_GT(blast->FindChild("SmokeColumn")->GetComponent<ParticleSystem>()->particleCount(), 5)
        << "smoke still rises where it went off";
    auto* flames = fire->FindChild("Flames")->GetComponent<ParticleSystem>();
    EXPECT_TRUE(flames->isEmitting());
    EXPECT_GT(flames->particleCount(), 5);
    // Flames go up.
    float sumY = 0.f;
    for (const auto& p : flames->particles()) sumY += flames->WorldPosition(p).y;
    EXPECT_GT(sumY / flames->particleCount(), 0.3f);
}

}  // namespace
