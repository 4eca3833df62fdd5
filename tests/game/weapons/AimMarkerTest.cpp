// The rockets' aim marker: it holds the enemy nearest the view's centre and shows its reticle there,
// goes ahead of the view with no enemy in the cone, and shows no reticle while an opening scene runs.
#include "GameTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/camera/CutSceneCamera.h"
#include "game/weapons/AimMarker.h"

namespace {

using eng::GameObject;
using eng::Vec3;

TEST_F(GameTest, AimMarkerHoldsTheEnemyInViewAndHidesItsReticleUnderACutScene) {
    AimMarker* marker = nullptr;
    GameObject* enemy = nullptr;
    GameObject* aside = nullptr;
    GameObject* cutScene = nullptr;
    Load("aim", [&] {
        GameObject* cam = GameObject::Create("Camera");
        cam->AddComponent<eng::Camera>();
        enemy = GameObject::Create("Enemy");
        enemy->SetTag("Enemy");
        enemy->transform().SetPosition({1.f, 0.f, 40.f});
        enemy->AddComponent<eng::BoxCollider>()->size = {1.f, 2.f, 1.f};
        aside = GameObject::Create("Aside");  // far off the centre: never held
        aside->SetTag("Enemy");
        aside->transform().SetPosition({40.f, 0.f, 10.f});
        GameObject* target = GameObject::Create("Target");
        target->SetTag("Target");
        marker = target->AddComponent<AimMarker>();
        marker->reticle = GameObject::Create("Reticle", target);
        cutScene = GameObject::Create("CutSceneCam");
        cutScene->AddComponent<CutSceneCamera>();
        cutScene->SetActive(false);
    });
    Frames(2);
    EXPECT_EQ(marker->heldEnemy(), enemy);
    EXPECT_TRUE(marker->reticle->activeSelf());
    EXPECT_NEAR(marker->transform().position().z, 40.f, 0.6f);

    cutScene->SetActive(true);
    Frames(2);
    EXPECT_EQ(marker->heldEnemy(), enemy) << "a missile fired now still has its target";
    EXPECT_FALSE(marker->reticle->activeSelf());
    cutScene->SetActive(false);
    Frames(2);
    EXPECT_TRUE(marker->reticle->activeSelf());

    enemy->SetActive(false);
    Frames(2);
    EXPECT_EQ(marker->heldEnemy(), nullptr);
    EXPECT_FALSE(marker->reticle->activeSelf());
    EXPECT_NEAR(marker->transform().position().z, marker->aheadDistance, 0.5f) << "ahead of the view";
}

}  // namespace
