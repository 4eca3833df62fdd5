#include "content/effects/Effects.h"

#include <algorithm>
#include <cmath>

#include "content/effects/Looks.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "game/weapons/BlastFlash.h"

namespace content {

namespace {

using eng::Color;
using eng::GameObject;
using eng::ParticleLook;
using eng::ParticleSystem;
using eng::Vec3;

// `at` is relative to the parent. The public functions call SetPosition afterwards because theirs
// is a world position.
GameObject* Node(const std::string& name, GameObject* parent, Vec3 at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    return o;
}

// Particles of `look` drawn with `material`; the emitter is tipped so that a cone or hemisphere
// (which open along +z) opens upwards.
ParticleSystem* Layer(GameObject* parent, const std::string& name, Vec3 at, const ParticleLook& look,
                      const eng::MaterialPtr& material) {
    GameObject* o = Node(name, parent, at);
    o->transform().SetLocalEulerAngles({-90.f, 0.f, 0.f});
    auto* p = o->AddComponent<ParticleSystem>();
    p->material = material;
    eng::Apply(*p, look);
    return p;
}

}  // namespace

GameObject* AddFire(GameObject* parent, const std::string& name, Vec3 at, float size) {
    GameObject* o = Node(name, parent, at);
    o->transform().SetPosition(at);
    // A white-hot heart low down, tongues of flame that flicker up and thin out, embers drifting
    // higher, and smoke rolling off the top.
    Layer(o, "Smoke", {0.f, 1.6f * size, 0.f}, looks::Smoke(size, 6.f, 8.f * size), looks::SmokeMaterial());
    Layer(o, "Core", Vec3(0.f), looks::FireCore(size), looks::FlameMaterial());
    Layer(o, "Flames", Vec3(0.f), looks::Flames(size), looks::FlameMaterial());
    Layer(o, "Embers", {0.f, 0.5f * size, 0.f}, looks::Embers(size), looks::SparkMaterial());
    // The fire lights what stands around it.
    GameObject* glow = Node("Glow", o, {0.f, 1.f * size, 0.f});
    auto* light = glow->AddComponent<eng::Light>();
    light->type = eng::Light::Type::Point;
    light->color = Color(1.f, 0.55f, 0.2f, 1.f);
    light->intensity = 2.f;
    light->range = 8.f * size;
    return o;
}

GameObject* AddSmokeColumn(GameObject* parent, const std::string& name, Vec3 at, float size) {
    GameObject* o = Node(name, parent, at);
    o->transform().SetPosition(at);
    Layer(o, "Smoke", Vec3(0.f), looks::Smoke(1.6f * size, 5.f, 22.f * size), looks::SmokeMaterial());
    return o;
}

GameObject* AddExplosion(GameObject* parent, const std::string& name, Vec3 at, float size) {
    GameObject* o = Node(name, parent, at);
    o->transform().SetPosition(at);
    // A white flash, a fireball that swells as it fades to soot, sparks and debris thrown out, then
    // a column of smoke that keeps rising for several seconds after.
    // Drawn in this order: the smoke behind, the fire over it.
    Layer(o, "SmokeColumn", {0.f, 1.f * size, 0.f}, looks::AfterSmoke(size), looks::SmokeMaterial());
    Layer(o, "SmokePuff", Vec3(0.f), looks::SmokePuff(size), looks::SmokeMaterial());
    Layer(o, "Debris", Vec3(0.f), looks::Debris(size), looks::DebrisMaterial());
    Layer(o, "Fireball", Vec3(0.f), looks::Fireball(size), looks::FlameMaterial());
    Layer(o, "FlashBall", {0.f, 0.8f * size, 0.f}, looks::FlashBurst(size), looks::FlameMaterial());
    Layer(o, "Sparks", Vec3(0.f), looks::BlastSparks(size), looks::SparkMaterial());

    // The flash lights the street for a moment; the jolt shakes the view of a player near enough.
    GameObject* flash = Node("Flash", o, {0.f, 1.5f * size, 0.f});
    auto* light = flash->AddComponent<eng::Light>();
    light->type = eng::Light::Type::Point;
    light->color = Color(1.f, 0.75f, 0.4f, 1.f);
    light->intensity = 6.f;
    light->range = 25.f * size;
    auto* jolt = o->AddComponent<BlastFlash>();
    jolt->flash = light;
    jolt->fadeSeconds = 0.35f;
    jolt->shakeReach = 45.f * size;
    return o;
}

GameObject* AddCrashSparks(GameObject* parent, const std::string& name, Vec3 at) {
    GameObject* o = Node(name, parent, at);
    o->transform().SetPosition(at);
    Layer(o, "Sparks", Vec3(0.f), looks::CrashSparks(), looks::SparkMaterial());
    Layer(o, "Glass", Vec3(0.f), looks::Glass(), looks::SparkMaterial());
    Layer(o, "Dust", Vec3(0.f), looks::Dust(), looks::SmokeMaterial());
    return o;
}

GameObject* AddWaterSpray(GameObject* parent, const std::string& name, Vec3 at, float yawDeg,
                          float pitchDeg) {
    GameObject* o = Node(name, parent, at);
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles({pitchDeg, yawDeg, 0.f});
    auto* p = o->AddComponent<ParticleSystem>();
    p->material = looks::SmokeMaterial();
    eng::Apply(*p, looks::WaterSpray());
    return o;
}

}  // namespace content
