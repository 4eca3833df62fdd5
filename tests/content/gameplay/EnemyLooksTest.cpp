// Enemies read as enemies: each battle robot kind stands on its own frame (not the player's robot
// recoloured), with red lights that glow and a wreck of its own parts; a level's gang wears more than
// one outfit, and a criminal falls as the same person.
#include <gtest/gtest.h>

#include <set>

#include "content/Scenes.h"
#include "content/gameplay/Battles.h"
#include "content/player/PlayerModels.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/levels/CharacterDamage.h"
#include "game/state/GameConstants.h"
#include "tests/content/SceneFixture.h"

namespace {

class EnemyLooksTest : public SceneFixture {
  protected:
    static void StartLevel(int level) {
        GameConstants::currentLevel = level;
        GameConstants::currentRobot = 0;
        GameConstants::PlayLevel = true;
        eng::SceneManager::LoadNow("GamePlay");
    }
    static eng::MeshRenderer* RendererAt(eng::GameObject* o, const std::string& path) {
        eng::GameObject* part = o ? o->FindChild(path) : nullptr;
        return part ? part->GetComponent<eng::MeshRenderer>() : nullptr;
    }
};

TEST_F(EnemyLooksTest, EveryRobotKindHasItsOwnFrameGlowingEyesAndWreck) {
    StartLevel(17);
    const content::BattlesData data = content::LoadBattles();
    const content::player::RobotMeshes& player = content::player::Robot();
    std::set<const eng::Mesh*> torsos, heads, wrecks;
    for (const content::BattleKind& kind : data.kinds) {
        SCOPED_TRACE(kind.name);
        eng::GameObject* robot = eng::GameObject::Find("EnemyRobot_" + kind.name, true);
        ASSERT_TRUE(robot);
        eng::MeshRenderer* torso = RendererAt(robot, "Model/Torso");
        eng::MeshRenderer* head = RendererAt(robot, "Model/Torso/Head");
        ASSERT_TRUE(torso && head);
        EXPECT_NE(torso->mesh, player.torso);
        EXPECT_NE(head->mesh, player.head);
        torsos.insert(torso->mesh.get());
        heads.insert(head->mesh.get());
        // Its lights burn red and glow; the warning stripes have their picture.
        ASSERT_GE(torso->sharedMaterials.size(), 5u);
        const eng::MaterialPtr& lights = torso->sharedMaterials[3];
        EXPECT_GT(lights->glow, 0.f);
        EXPECT_GT(lights->color.r, 2.f * lights->color.g);
        EXPECT_TRUE(torso->sharedMaterials[4]->mainTexture);
        // The guns the clips spin are still where they were.
        EXPECT_TRUE(robot->FindChild("Model/Torso/MiniGunL/Barrels/Muzzle"));
        EXPECT_TRUE(robot->FindChild("Model/Torso/MiniGunR/Barrels/Muzzle"));
        EXPECT_EQ(kind.rocketInterval > 0.f, robot->FindChild("Model/Torso/RocketPod") != nullptr);

        eng::GameObject* wreck = eng::GameObject::Find("RobotWreck_" + kind.name, true);
        eng::MeshRenderer* body = RendererAt(wreck, "Wreck/Body");
        ASSERT_TRUE(body);
        EXPECT_NE(body->mesh, player.wreck);
        wrecks.insert(body->mesh.get());
    }
    EXPECT_EQ(torsos.size(), data.kinds.size());
    EXPECT_EQ(heads.size(), data.kinds.size());
    EXPECT_EQ(wrecks.size(), data.kinds.size());
}

TEST_F(EnemyLooksTest, AGangWearsSeveralOutfitsAndEachFallsInItsOwn) {
    StartLevel(3);
    std::set<const eng::Mesh*> chests;
    int seen = 0;
    for (int i = 0; i < 8; ++i) {
        eng::GameObject* criminal = eng::GameObject::Find("Criminal" + std::to_string(i), true);
        if (!criminal) continue;
        ++seen;
        eng::MeshRenderer* chest = RendererAt(criminal, "Chest");
        ASSERT_TRUE(chest);
        chests.insert(chest->mesh.get());
        auto* health = criminal->GetComponent<CharacterDamage>();
        ASSERT_TRUE(health && health->deadReplacement);
        eng::MeshRenderer* fallen = RendererAt(health->deadReplacement.get(), "Body/Chest");
        ASSERT_TRUE(fallen);
        EXPECT_EQ(fallen->mesh, chest->mesh) << "Criminal" << i << " falls in someone else's clothes";
    }
    EXPECT_GE(seen, 4);
    EXPECT_GE(chests.size(), 3u);
}

}  // namespace
