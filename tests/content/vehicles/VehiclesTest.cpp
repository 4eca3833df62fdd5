#include <gtest/gtest.h>

#include <cmath>

#include "content/city/CityLayers.h"
#include "content/vehicles/Vehicles.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace eng;
using content::VehicleKind;

namespace {

class VehiclesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::ResetForTests();
        SceneManager::Register("vehicles-test", [this](Scene&) { holder_ = GameObject::Create("Holder"); });
        SceneManager::LoadNow("vehicles-test");
    }
    void TearDown() override { SceneManager::Unload(); }
    GameObject* holder_ = nullptr;
};

const VehicleKind kAll[] = {VehicleKind::Sedan,     VehicleKind::Hatchback, VehicleKind::Taxi,
                            VehicleKind::Van,       VehicleKind::PoliceCar, VehicleKind::Ambulance,
                            VehicleKind::FireEngine};

TEST_F(VehiclesTest, EveryKindStandsOnItsWheelsInsideItsPropCollider) {
    float x = 0.f;
    for (VehicleKind kind : kAll) {
        SCOPED_TRACE(static_cast<int>(kind));
        content::Vehicle v =
            content::AddVehicle(holder_, "Car" + std::to_string(x), kind, Vec3(x, 0, 0), 90.f);
        x += 15.f;
        ASSERT_NE(v.root, nullptr);
        EXPECT_EQ(v.root->layer, content::kPropLayer);
        auto* box = v.root->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger);
        EXPECT_NEAR(box->center.y, box->size.y * 0.5f, 1e-4f) << "the box stands on the ground";
        EXPECT_GT(box->size.z, box->size.x) << "longer than wide, along the car's forward";
        ASSERT_GE(v.wheelAnims.size(), 4u);
        for (Animation* a : v.wheelAnims) {
            ASSERT_TRUE(a->HasClip("spin"));
            EXPECT_FALSE(a->isPlaying()) << "parked wheels stand still";
            EXPECT_EQ((*a)["spin"].effectiveWrapMode(), WrapMode::Loop);
            // Each wheel touches the ground: its height above the root is its radius.
            auto* r = a->gameObject()->GetComponent<MeshRenderer>();
            ASSERT_NE(r, nullptr);
            float radius = r->mesh->bounds().extents().y;
            EXPECT_NEAR(a->transform().localPosition().y, radius, 0.03f);
        }
        // The body's drawn bounds lie within its collider (give or take the mirrors).
        auto* body = v.root->FindChild("Body")->GetComponent<MeshRenderer>();
        Vec3 ext = body->mesh->bounds().extents();
        EXPECT_LT(ext.x, box->size.x * 0.5f + 0.25f);
        EXPECT_LT(ext.z, box->size.z * 0.5f + 0.25f);
        EXPECT_LT(body->mesh->bounds().max.y, box->size.y + 0.1f);
        EXPECT_EQ(v.root->FindChild("Smoke"), nullptr);
    }
}

TEST_F(VehiclesTest, SpinTurnsAWheelAboutItsAxleWhilePlayingAndStopsOnStop) {
    content::Vehicle v = content::AddVehicle(holder_, "Taxi", VehicleKind::Taxi, Vec3(0), 0.f);
    Engine::Frame(1.0 / 60);
    Animation* a = v.wheelAnims[0];
    Vec3 pos = a->transform().localPosition();
    a->Play("spin");
    auto pitch = [&] {
        Vec3 top = a->transform().localRotation() * Vec3(0, 1, 0);
        return std::atan2(top.z, top.y);
    };
    Engine::Frame(0.02);
    float p1 = pitch();
    Engine::Frame(0.02);
    float p2 = pitch();
    // Turning forwards: the top of a wheel on a car facing +z moves towards +z.
    EXPECT_GT(p2, p1 + 0.1f);
    Vec3 axle = a->transform().localRotation() * Vec3(1, 0, 0);
    EXPECT_NEAR(axle.x, 1.f, 1e-3f) << "about its axle only";
    EXPECT_EQ(a->transform().localPosition(), pos) << "the clip leaves the wheel where it hangs";
    a->Stop();
    Quat held = a->transform().localRotation();
    Engine::Frame(0.05);
    EXPECT_EQ(a->transform().localRotation(), held);
}

TEST_F(VehiclesTest, KindsShareTheirMeshesAndWrecksLookCrashed) {
    content::Vehicle a = content::AddVehicle(holder_, "A", VehicleKind::Sedan, Vec3(0), 0.f);
    content::Vehicle b = content::AddVehicle(holder_, "B", VehicleKind::Sedan, Vec3(10, 0, 0), 0.f);
    content::Vehicle w = content::AddVehicle(holder_, "W", VehicleKind::Sedan, Vec3(20, 0, 0), 0.f, true);
    auto body = [](const content::Vehicle& v) {
        return v.root->FindChild("Body")->GetComponent<MeshRenderer>();
    };
    EXPECT_EQ(body(a)->mesh, body(b)->mesh) << "one mesh per kind, built once";
    EXPECT_EQ(body(a)->sharedMaterials[1], body(b)->sharedMaterials[1]);
    EXPECT_NE(body(w)->mesh, body(a)->mesh) << "a wreck is crumpled";
    EXPECT_LT(body(w)->mesh->bounds().size().z, body(a)->mesh->bounds().size().z);
    Color fresh = body(a)->sharedMaterials[0]->color, burnt = body(w)->sharedMaterials[0]->color;
    EXPECT_LT(burnt.r + burnt.g + burnt.b, fresh.r + fresh.g + fresh.b + 1e-4f);
    EXPECT_TRUE(body(a)->sharedMaterials[2]->unlit) << "headlights glow";
    EXPECT_FALSE(body(w)->sharedMaterials[2]->unlit) << "a wreck's lamps are dead";
    Quat tilt = w.root->FindChild("Body")->transform().localRotation();
    EXPECT_LT(std::abs(tilt.w), 0.9999f) << "a wreck leans";
    // Emergency vehicles flash red and blue by turns; a wrecked one's lamps are dead.
    content::Vehicle police = content::AddVehicle(holder_, "P", VehicleKind::PoliceCar, Vec3(30, 0, 0), 0.f);
    content::Vehicle deadPolice =
        content::AddVehicle(holder_, "D", VehicleKind::PoliceCar, Vec3(40, 0, 0), 0.f, true);
    EXPECT_EQ(deadPolice.root->FindChild("Beacons"), nullptr);
    EXPECT_EQ(a.root->FindChild("Beacons"), nullptr);
    GameObject* red = police.root->FindChild("Beacons/Red");
    GameObject* blue = police.root->FindChild("Beacons/Blue");
    ASSERT_TRUE(red && blue);
    Engine::Frame(0.1);
    bool redFirst = red->activeSelf();
    EXPECT_NE(redFirst, blue->activeSelf());
    Engine::Frame(0.25);
    EXPECT_NE(red->activeSelf(), redFirst) << "they take turns";
    EXPECT_NE(red->activeSelf(), blue->activeSelf());

    GameObject* smoke = w.root->FindChild("Smoke");
    ASSERT_NE(smoke, nullptr);
    Engine::Frame(1.0 / 60);
    for (int k = 0; k < 60; ++k) Engine::Frame(1.0 / 30);
    EXPECT_GT(smoke->GetComponent<ParticleSystem>()->particleCount(), 3);
}

}  // namespace
