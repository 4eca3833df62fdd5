#include "content/gameplay/Rockets.h"

#include <cmath>

#include "content/city/CityLayers.h"
#include "content/city/Geometry.h"
#include "content/effects/Effects.h"
#include "content/gameplay/Parts.h"
#include "content/services/ClipSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleLook.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/weapons/AimMarker.h"
#include "game/weapons/BlastFlash.h"
#include "game/weapons/HomingMissile_Launcher.h"
#include "game/weapons/LauncherMechanics_Handler.h"
#include "game/weapons/RocketDamage_AreaHandler.h"

namespace content {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Quat;
using eng::Vec3;

// One material serves flame, smoke and trail, so a change to it shows in all three; their colours
// come from the particle and trail settings instead.
eng::MaterialPtr Glow() {
    static eng::MaterialPtr m = [] {
        auto mat = eng::Material::Create("RocketGlow");
        mat->mainTexture = geo::SoftDot("RocketPuff");
        mat->transparent = true;
        mat->unlit = true;
        mat->renderQueue = 3000;
        return mat;
    }();
    return m;
}

// A slim white missile with a red nose and four fins, nose along +Z.
eng::MeshPtr MissileMesh() {
    static const eng::MeshPtr m = [] {
        eng::MeshBuilder b;
        // The cylinder and cone stand along Y, so a quarter turn about X lays them along the
        // missile's Z axis.
        const Quat alongZ = eng::Euler(90.f, 0.f, 0.f);
        b.Add(*eng::Mesh::Cylinder(0.14f, 1.3f, 10), Vec3(0.f), alongZ, Vec3(1.f),
              Color(0.92f, 0.93f, 0.95f, 1.f));
        // The casing is 1.3 long and ends at 0.65; half the nose's 0.36 on top of that gives 0.83,
        // so the cone sits flush on the front.
        b.Add(*eng::Mesh::Cone(0.14f, 0.36f, 10), Vec3(0.f, 0.f, 0.83f), alongZ, Vec3(1.f),
              Color(0.85f, 0.12f, 0.1f, 1.f));
        b.Add(*eng::Mesh::Cylinder(0.15f, 0.12f, 10), Vec3(0.f, 0.f, -0.55f), alongZ, Vec3(1.f),
              Color(0.2f, 0.2f, 0.22f, 1.f));
        // The fins stand at 45, 135, 225 and 315 degrees. Each reaches from 0.07 to 0.33 off the
        // axis, so its inner edge is sunk into the 0.14 casing and no gap shows.
        for (int k = 0; k < 4; ++k)
            b.Add(*eng::Mesh::Box({0.03f, 0.26f, 0.32f}),
                  eng::Euler(0.f, 0.f, 45.f + 90.f * k) * Vec3(0.f, 0.2f, -0.45f),
                  eng::Euler(0.f, 0.f, 45.f + 90.f * k), Vec3(1.f), Color(0.85f, 0.12f, 0.1f, 1.f));
        return b.Build("HomingMissile");
    }();
    return m;
}

eng::MaterialPtr Painted() {
    static eng::MaterialPtr m = [] {
        auto mat = eng::Material::Create("MissilePaint", Color::White());
        mat->metallic = 0.3f;
        mat->smoothness = 0.6f;
        return mat;
    }();
    return m;
}

// Four corner brackets in a square a unit across, for the aim marker.
eng::MeshPtr ReticleMesh() {
    static const eng::MeshPtr m = [] {
        eng::MeshBuilder b;
        const Color c(1.f, 0.25f, 0.15f, 1.f);
        for (float sx : {-1.f, 1.f})
            for (float sy : {-1.f, 1.f}) {
                // Each bar covers 0.18 to 0.50 along its side, so two of them leave a gap of 0.36
                // in the middle and the corners read as brackets.
                b.Add(*eng::Mesh::Box({0.32f, 0.06f, 0.02f}), Vec3(sx * 0.34f, sy * 0.5f, 0.f),
                      Quat(1, 0, 0, 0), Vec3(1.f), c);
                b.Add(*eng::Mesh::Box({0.06f, 0.32f, 0.02f}), Vec3(sx * 0.5f, sy * 0.34f, 0.f),
                      Quat(1, 0, 0, 0), Vec3(1.f), c);
            }
        b.Add(*eng::Mesh::Box({0.08f, 0.08f, 0.02f}), Vec3(0.f), Quat(1, 0, 0, 0), Vec3(1.f), c);
        return b.Build("AimReticle");
    }();
    return m;
}

GameObject* MissileTemplate(GameObject* holder, GameObject* explosion) {
    GameObject* m = Inactive(Node("HomingMissile", holder));
    m->SetTag("Rocket");
    m->layer = kMissileLayer;
    m->AddComponent<eng::MeshRenderer>(MissileMesh(), Painted());
    m->AddComponent<eng::SphereCollider>()->radius = 0.35f;
    auto* body = m->AddComponent<eng::Rigidbody>();
    body->mass = 5.f;
    body->useGravity = false;
    body->freezeRotation = true;
    auto* missile = m->AddComponent<HomingMissile_Launcher>();
    missile->explosion = explosion;
    missile->velocity = 1.f;  // 60 m/s at 60 frames a second
    auto* boom = m->AddComponent<eng::AudioSource>();
    boom->SetClip(ClipSynth::Get("blastSound"));
    boom->SetVolume(0.9f);
    boom->SetGroup(eng::AudioGroup::Effects);  // the player's rocket follows the effects slider
    boom->SetSpatial(true, 20.f, 420.f);

    // The flame and its smoke are the first child: they go out at the impact.
    GameObject* exhaust = Node("Exhaust", m, {0.f, 0.f, -0.65f}, eng::Euler(0.f, 180.f, 0.f));
    auto* flame = Particles(exhaust, Glow());
    eng::Apply(*flame, eng::ParticleLook{.angle = 6.f,
                                         .radius = 0.05f,
                                         .lifetime = {0.06f, 0.12f},
                                         .speed = {6.f, 9.f},
                                         .size = {0.35f, 0.5f},
                                         .color = eng::ParticleSystem::ColorRange(
                                             Color(1.f, 0.9f, 0.5f, 1.f), Color(1.f, 0.6f, 0.2f, 1.f)),
                                         .rate = 90.f,
                                         .maxParticles = 40,
                                         .fadeOverLife = true,
                                         .fadeTo = Color(1.f, 0.3f, 0.05f, 0.f),
                                         .growOverLife = true});
    GameObject* smoke = Node("Smoke", exhaust);
    auto* puff = Particles(smoke, Glow());
    eng::Apply(*puff,
               eng::ParticleLook{.angle = 10.f,
                                 .radius = 0.1f,
                                 .lifetime = {0.8f, 1.3f},
                                 .speed = {0.5f, 1.5f},
                                 .size = {0.5f, 0.8f},
                                 .color = eng::ParticleSystem::ColorRange(Color(0.85f, 0.85f, 0.85f, 0.55f)),
                                 .rate = 45.f,
                                 .maxParticles = 80,
                                 .fadeOverLife = true,
                                 .fadeTo = Color(0.7f, 0.7f, 0.7f, 0.f),
                                 .growOverLife = true,
                                 .growFrom = 0.6f,
                                 .growTo = 2.6f});

    // The white ribbon stays on the casing, so it fades out in the air after the burst.
    auto* trail = m->AddComponent<eng::TrailRenderer>();
    trail->sharedMaterials = {Glow()};
    trail->time = 1.1f;
    trail->minVertexDistance = 0.6f;
    trail->startWidth = 0.45f;
    trail->endWidth = 0.05f;
    trail->startColor = Color(0.95f, 0.95f, 0.95f, 0.8f);
    trail->endColor = Color(0.8f, 0.8f, 0.8f, 0.f);
    return m;
}

GameObject* AimMarkerObject(GameObject* parent) {
    GameObject* o = Node("RocketTarget", parent);
    o->SetTag("Target");
    auto* marker = o->AddComponent<AimMarker>();
    marker->reticleSize = 0.09f;
    marker->sightMask = Bit(kGroundLayer) | Bit(kBuildingLayer) | Bit(kPropLayer);
    // The marker script is on the parent, which stays active, so the reticle can be hidden and
    // shown without switching off the script that controls it.
    GameObject* reticle = Inactive(Node("Reticle", o));
    static eng::MaterialPtr look = [] {
        auto mat = eng::Material::Create("AimReticle", Color::White());
        mat->unlit = true;
        mat->transparent = true;
        // A higher queue than the glow's 3000 draws the reticle after the smoke and flame.
        mat->renderQueue = 3100;
        return mat;
    }();
    auto* r = reticle->AddComponent<eng::MeshRenderer>(ReticleMesh(), look);
    r->castShadows = false;
    marker->reticle = reticle;
    return o;
}

// Plain stopping volumes: a ceiling over the map and walls beyond the fields.
void StoppingVolumes(GameObject* parent) {
    GameObject* root = Node("RocketStops", parent);
    struct Slab {
        Vec3 at, size;
    };
    const Slab slabs[] = {{{0.f, 230.f, 0.f}, {900.f, 20.f, 900.f}},
                          {{440.f, 100.f, 0.f}, {20.f, 280.f, 900.f}},
                          {{-440.f, 100.f, 0.f}, {20.f, 280.f, 900.f}},
                          {{0.f, 100.f, 440.f}, {900.f, 280.f, 20.f}},
                          {{0.f, 100.f, -440.f}, {900.f, 280.f, 20.f}}};
    int i = 0;
    for (const Slab& s : slabs) {
        GameObject* o = Node("Stop" + std::to_string(i++), root, s.at);
        o->layer = eng::LayerMask::kIgnoreRaycast;
        auto* box = o->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->size = s.size;
        o->AddComponent<RocketDamage_AreaHandler>()->isEnemy = false;
    }
}

}  // namespace

GameObject* MakeExplosionTemplate(GameObject* holder, const std::string& name, float scale, bool withSound) {
    // The missions' fireball, flash and debris, plus the jolt of the camera and, for wrecks, a bang.
    GameObject* e = Inactive(AddExplosion(holder, name, Vec3(0.f), scale));
    if (auto* jolt = e->GetComponent<BlastFlash>()) jolt->shakeReach = 55.f * scale;
    if (withSound) {
        auto* bang = e->AddComponent<eng::AudioSource>();
        bang->SetClip(ClipSynth::Get("blastSound"));
        bang->SetVolume(0.9f);
        bang->SetSpatial(true, 20.f, 420.f);
        bang->playOnAwake = true;
    }
    return e;
}

GameObject* AddRocketDamageArea(GameObject* enemy, float radius, Vec3 centre) {
    GameObject* area = Node("RocketDamageArea", enemy, centre);
    area->layer = eng::LayerMask::kIgnoreRaycast;
    auto* sphere = area->AddComponent<eng::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = radius;
    area->AddComponent<RocketDamage_AreaHandler>()->isEnemy = true;
    return area;
}

void BuildRockets(GamePlayRefs& refs) {
    // Missiles pass through the player who fires them and through one another, so a launch or a
    // salvo cannot set them off early.
    eng::Physics::IgnoreLayerCollision(kMissileLayer, kPlayerLayer);
    eng::Physics::IgnoreLayerCollision(kMissileLayer, kMissileLayer);
    GameObject* holder = Node("RocketTemplates", refs.gpManager);
    GameObject* explosion = MakeExplosionTemplate(holder, "RocketExplosion", 1.5f, false);
    GameObject* missile = MissileTemplate(holder, explosion);
    refs.named["rocketExplosion"] = explosion;
    // With no launcher found, the missile is simply not handed over, and the marker and the slabs
    // are still built.
    if (GameObject* pod = refs.Named("rocketLauncher"))
        if (auto* launcher = pod->GetComponent<LauncherMechanics_Handler>()) launcher->rocket = missile;
    AimMarkerObject(refs.gpManager);
    StoppingVolumes(refs.gpManager);
}

}  // namespace content
