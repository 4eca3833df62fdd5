#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "content/GamePlayScene.h"
#include "content/city/CityLayers.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkyAndFog.h"
#include "game/state/GameConstants.h"

using namespace eng;

namespace {

// The city alone, active, in a scene of its own.
class CityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::ResetForTests();
        SceneManager::Register("city-test", [this](Scene& scene) {
            refs_ = content::GamePlayRefs{};
            refs_.scene = &scene;
            refs_.environment = GameObject::Create("Environment");
            content::BuildCity(refs_);
        });
        SceneManager::LoadNow("city-test");
        Engine::Frame(1.0 / 60);
    }
    void TearDown() override { SceneManager::Unload(); }

    // What a ray straight down from high above (x, z) hits first.
    static RaycastHit Down(float x, float z, int mask = ~0) {
        RaycastHit hit;
        Physics::Raycast(Vec3(x, 300.f, z), Vec3(0, -1, 0), hit, 400.f, mask);
        return hit;
    }

    content::GamePlayRefs refs_;
};

TEST_F(CityTest, EveryStreetAndPavementIsSolidEnvironmentGround) {
    const float streets[] = {-120.f, -60.f, 0.f, 60.f, 120.f};
    int checked = 0;
    for (float s : streets)
        for (float along = -125.f; along <= 125.f; along += 2.5f)
            for (float across : {-5.5f, -2.f, 0.f, 3.f, 5.5f}) {
                for (Vec3 p : {Vec3(s + across, 0, along), Vec3(along, 0, s + across)}) {
                    RaycastHit hit = Down(p.x, p.z, content::Bit(content::kGroundLayer));
                    ASSERT_NE(hit.collider, nullptr) << p.x << "," << p.z;
                    EXPECT_EQ(hit.gameObject->tag(), "Envirenment");
                    EXPECT_NEAR(hit.point.y, 0.f, 1e-3f) << "streets lie at ground level";
                    ++checked;
                }
            }
    EXPECT_GT(checked, 4000);
    // Pavements are raised by the kerb; the fields outside are ground too.
    EXPECT_NEAR(Down(-60.f + 8.f, 30.f, content::Bit(content::kGroundLayer)).point.y, 0.15f, 1e-3f);
    EXPECT_EQ(Down(0.f, 250.f).gameObject->tag(), "Envirenment");
}

TEST_F(CityTest, OrdinaryBlocksAreWalledOnBothStreetSides) {
    // From the street on each side of a block, look into it at head height a third of the way along:
    // an ordinary block meets an environment wall within the block. The special blocks (hospital,
    // police station, petrol station, park, plaza, tower) have open forecourts.
    const float streets[] = {-120.f, -60.f, 0.f, 60.f, 120.f};
    const std::pair<int, int> special[] = {{3, 2}, {1, 2}, {2, 0}, {2, 2}, {1, 1}, {1, 3}};
    int blocks = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            if (std::find(std::begin(special), std::end(special), std::make_pair(i, j)) != std::end(special))
                continue;
            ++blocks;
            float mid = (streets[j] + streets[j + 1]) * 0.5f;
            for (float dir : {1.f, -1.f}) {
                float from = dir > 0 ? streets[i] : streets[i + 1];
                bool walled = false;
                for (float z : {mid - 10.f, mid + 10.f}) {
                    RaycastHit hit;
                    if (Physics::Raycast(Vec3(from, 8.f, z), Vec3(dir, 0, 0), hit, 54.f,
                                         content::Bit(content::kBuildingLayer))) {
                        EXPECT_EQ(hit.gameObject->tag(), "Envirenment");
                        walled = true;
                    }
                }
                EXPECT_TRUE(walled) << "block " << i << "," << j << " seen along " << dir;
            }
        }
    EXPECT_EQ(blocks, 10);
    // The tall tower is 60 m high and its roof can be stood on.
    RaycastHit roof = Down(-30.f, 90.f, content::kWalkableMask);
    EXPECT_NEAR(roof.point.y, 60.55f, 0.1f);
}

TEST_F(CityTest, ScenePointsStandClearOnSomethingWalkable) {
    std::vector<std::string> names;
    for (const auto& [name, obj] : refs_.named) {
        if (name.rfind("Points/", 0) != 0) continue;  // the pond and the meteor trap
        ASSERT_NE(obj, nullptr);
        names.push_back(name);
        Vec3 p = obj->transform().position();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(p + Vec3(0, 1.f, 0), Vec3(0, -1, 0), hit, 1.2f, content::kWalkableMask))
            << name << " has nothing under it";
        EXPECT_NEAR(hit.point.y, p.y, 0.1f) << name;
        // Room for the robot: nothing solid where it would stand.
        EXPECT_FALSE(Physics::CheckSphere(p + Vec3(0, 1.5f, 0), 1.f, content::kWalkableMask)) << name;
    }
    for (const char* required :
         {"Points/Start", "Points/PoliceStation", "Points/Hospital", "Points/PetrolStation", "Points/Park",
          "Points/Plaza", "Points/RoofTop", "Points/NorthField", "Points/Spawn7"})
        EXPECT_NE(refs_.Named(required), nullptr) << required;
}

TEST_F(CityTest, StaticGeometryIsMergedAndLitByAShadowingSun) {
    auto renderers = refs_.environment->GetComponentsInChildren<MeshRenderer>();
    ASSERT_FALSE(renderers.empty());
    int drawCalls = 0;
    for (MeshRenderer* r : renderers) drawCalls += r->mesh->submeshCount();
    // The city's merged geometry, the pond and the meteor field, and the pond's props that move or
    // turn (the buoy, the wind pump and its rotor), which cannot be merged.
    EXPECT_LE(drawCalls, 30);
    ASSERT_EQ(Light::All().size(), 1u);
    EXPECT_EQ(Light::All()[0]->type, Light::Type::Directional);
    EXPECT_NE(Light::All()[0]->shadows, Light::Shadows::None);
}

}  // namespace

// A level marked dusk in levels.json lights its windows and lamps under a warm sky; the next load of a
// day level (or the menu) gives the shared facades back their daylight.
TEST_F(CityTest, DuskLevelsLightWindowsAndLampsAndTheNextDayLevelIsDayAgain) {
    struct Case {
        bool playing;
        int level;
        bool dusk;
    } cases[] = {{true, 5, true}, {true, 3, false}, {true, 11, true}, {false, 11, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.playing ? " played" : " behind the menu"));
        GameConstants::PlayLevel = c.playing;
        GameConstants::currentLevel = c.level;
        SceneManager::LoadNow("city-test");
        Engine::Frame(1.0 / 60);
        EXPECT_EQ(GameObject::Find("LampLight") != nullptr, c.dusk);
        float glow = -1.f;
        for (const auto& mr : refs_.environment->GetComponentsInChildren<MeshRenderer>())
            for (const MaterialPtr& m : mr->sharedMaterials)
                if (m && m->name == "OfficeFacade") glow = m->GetFloat("_WindowGlow");
        EXPECT_EQ(glow > 0.f, c.dusk);
        EXPECT_EQ(SkyAndFog::skyHorizon.r > SkyAndFog::skyHorizon.b, c.dusk) << "an orange horizon";
    }
    GameConstants::PlayLevel = false;
    GameConstants::currentLevel = 0;
}
