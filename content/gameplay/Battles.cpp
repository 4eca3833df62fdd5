#include "content/gameplay/Battles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "content/city/CityLayers.h"
#include "content/effects/ContactShade.h"
#include "content/gameplay/EnemyModels.h"
#include "content/gameplay/HudWidgets.h"
#include "content/gameplay/Parts.h"
#include "content/gameplay/Rockets.h"
#include "content/player/PlayerModels.h"
#include "content/services/ClipSynth.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Texture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleLook.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/CutSceneCamera.h"
#include "game/hud/GpUiManager.h"
#include "game/levels/BattleCenter.h"
#include "game/levels/BattleWaveDirector.h"
#include "game/levels/CharacterDamage.h"
#include "game/levels/EnemyRocket.h"
#include "game/levels/EnemyRocketLauncher.h"
#include "game/levels/NPCAttack.h"
#include "game/levels/RobotBattleCutSceneHandler.h"
#include "game/levels/RobotBattleHandler.h"
#include "kits/npc/NpcAi.h"
#include "kits/path/PathMover.h"

namespace content {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Quat;
using eng::Vec3;
namespace pm = content::player;

// ---------------------------------------------------------------- data

Color ReadColor(const DataFile& f, const nlohmann::json& j, const std::string& key,
                const std::string& where) {
    // The dotted path, such as "kinds[2].armour", goes into each message so that a mistake can be
    // found in the data file.
    const std::string at = where + "." + key;
    if (!j.contains(key)) f.Fail(at, "missing");
    const nlohmann::json& v = j.at(key);
    if (!v.is_array() || v.size() != 3) f.Fail(at, "expected a list of three numbers from 0 to 1");
    float c[3];
    for (int i = 0; i < 3; ++i) {
        if (!v[i].is_number()) f.Fail(at + "[" + std::to_string(i) + "]", "expected a number");
        c[i] = v[i].get<float>();
        if (c[i] < 0.f || c[i] > 1.f) f.Fail(at + "[" + std::to_string(i) + "]", "expected 0 to 1");
    }
    // Alpha is not read from the file: colours from the data come out opaque.
    return Color(c[0], c[1], c[2], 1.f);
}

// Reads a number and refuses a negative one. Zero passes only with zeroAllowed, which callers give
// where 0 is a real setting, such as a rocketInterval of 0 for a kind without rockets.
float Positive(const DataFile& f, const nlohmann::json& j, const std::string& key, const std::string& where,
               bool zeroAllowed = false) {
    const float v = f.Field<float>(j, key, where);
    if (zeroAllowed ? v < 0.f : v <= 0.f)
        f.Fail(where + "." + key, zeroAllowed ? "expected 0 or more" : "expected more than 0");
    return v;
}

// Reads a whole number that must be at least `least`: minEnemies asks for 1, while burstShots and
// randomShots accept 0.
int Count(const DataFile& f, const nlohmann::json& j, const std::string& key, const std::string& where,
          int least) {
    const int v = f.Field<int>(j, key, where);
    if (v < least) f.Fail(where + "." + key, "expected " + std::to_string(least) + " or more");
    return v;
}

std::vector<std::string> Names(const DataFile& f, const nlohmann::json& j, const std::string& key,
                               const std::string& where) {
    const nlohmann::json& list = f.Array(j, key, where);
    // Refusing an empty list here lets BuildBattle divide by the number of arena points and take
    // the front of the waves without checks of its own.
    if (list.empty()) f.Fail(where + "." + key, "expected at least one name");
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string())
            f.Fail(where + "." + key + "[" + std::to_string(i) + "]", "expected a string");
        out.push_back(list[i].get<std::string>());
    }
    return out;
}

// ---------------------------------------------------------------- looks

struct KindLook {
    std::vector<eng::MaterialPtr> slots;  // armour, trim, joints, lights, stripes: the enemy meshes' slots
};

KindLook LookOf(const BattleKind& k) {
    KindLook look;
    auto armour = eng::Material::Create("enemyArmour_" + k.name, k.armour);
    armour->mainTexture = enemy::ArmourTexture();
    armour->metallic = 0.45f;
    armour->smoothness = 0.5f;
    auto head = eng::Material::Create("enemyHead_" + k.name, k.trim);
    head->metallic = 0.4f;
    head->smoothness = 0.55f;
    auto joint = eng::Material::Create("enemyJoint", Color(0.13f, 0.13f, 0.14f, 1.f));
    joint->metallic = 0.7f;
    joint->smoothness = 0.4f;
    // Eyes, cores and lamps burn red, through the bloom where it is on.
    auto lights = eng::Material::Create("enemyLights", Color(1.f, 0.16f, 0.1f, 1.f));
    lights->unlit = true;
    lights->emissionColor = Color(1.f, 0.1f, 0.05f, 1.f);
    lights->glow = 1.f;
    auto stripes = eng::Material::Create("enemyStripes");
    stripes->mainTexture = enemy::StripesTexture();
    stripes->smoothness = 0.3f;
    look.slots = {armour, head, joint, lights, stripes};
    return look;
}

enemy::Frame FrameOf(const BattleKind& k) {
    enemy::Frame f = enemy::Frame::Gunner;
    enemy::FrameNamed(k.frame, f);  // read and checked with the data
    return f;
}

// Draws a round white dot that fades to nothing at its rim, once, and hands the same texture to
// later callers. The white lets a particle's own colour tint it.
eng::TexturePtr SoftDot() {
    static const eng::TexturePtr t = [] {
        const int n = 32;
        auto tex = eng::Texture::Solid("enemy-soft-dot", n, n, 255, 255, 255, 0);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Maps the pixel's centre to -1..1, so the dot is symmetric about the middle of
                // the texture. With n = 32, x = 16 gives 16.5 / 32 * 2 - 1 = 0.03125 and x = 15
                // gives -0.03125.
                const float dx = (static_cast<float>(x) + 0.5f) / n * 2.f - 1.f,
                            dy = (static_cast<float>(y) + 0.5f) / n * 2.f - 1.f;
                // Falls from 1 at the centre to 0 at distance 1. The max matters in the corners,
                // where the distance reaches about 1.37 and a negative value would turn positive
                // again when squared below.
                const float a = std::max(0.f, 1.f - std::sqrt(dx * dx + dy * dy));
                // Writes the fourth byte of the pixel, its alpha; the colour bytes stay white.
                // Squaring softens the rim: the pixel at (16, 16) has a = 0.956 and gets 232,
                // while a = 0.5 gives 63 rather than 127.
                tex->pixels[(static_cast<size_t>(y) * n + x) * 4 + 3] = static_cast<uint8_t>(a * a * 255.f);
            }
        return tex;
    }();
    return t;
}

// Each call makes a new material round the shared dot texture, so the template builders keep their
// result in a static instead of calling this per effect.
eng::MaterialPtr ParticleLook() {
    auto m = eng::Material::Create("enemyParticles");
    m->mainTexture = SoftDot();
    m->transparent = true;
    m->unlit = true;
    m->renderQueue = 3000;
    return m;
}

GameObject* Shape(const std::string& name, GameObject* parent, const eng::MeshPtr& mesh,
                  const std::vector<eng::MaterialPtr>& slots, Vec3 at = Vec3(0.f),
                  Quat rot = Quat(1, 0, 0, 0)) {
    GameObject* o = Node(name, parent, at, rot);
    // The list replaces the renderer's materials as a whole, so it has to cover the slots the mesh
    // uses.
    o->AddComponent<eng::MeshRenderer>(mesh)->sharedMaterials = slots;
    return o;
}

// Sparks thrown out once, then a few more while it burns.
void SparkBurst(GameObject* o, const eng::MaterialPtr& look, int count, float rate, float scale) {
    auto* p = Particles(o, look);
    eng::Apply(*p, eng::ParticleLook{.shape = eng::ParticleSystem::ShapeType::Sphere,
                                     .radius = 0.5f * scale,
                                     .lifetime = {0.4f, 1.f},
                                     .speed = {3.f * scale, 9.f * scale},
                                     .size = {0.12f * scale, 0.25f * scale},
                                     .color = eng::ParticleSystem::ColorRange(Color(1.f, 0.9f, 0.45f, 1.f),
                                                                              Color(1.f, 0.55f, 0.15f, 1.f)),
                                     .gravity = 1.f,
                                     .rate = rate,
                                     .bursts = {{0.f, count, 1, 0.01f}},
                                     .loop = false,
                                     .duration = 8.f,
                                     .fadeOverLife = true,
                                     .fadeTo = Color(1.f, 0.3f, 0.1f, 0.f),
                                     .growOverLife = true,
                                     .growTo = 0.3f});
}

void SmokeColumn(GameObject* o, const eng::MaterialPtr& look, float scale, float seconds, float rate) {
    auto* p = Particles(o, look);
    eng::Apply(*p, eng::ParticleLook{.angle = 14.f,
                                     .radius = 0.7f * scale,
                                     .lifetime = {2.f, 3.2f},
                                     .speed = {1.2f * scale, 2.4f * scale},
                                     .size = {0.9f * scale, 1.4f * scale},
                                     .color = eng::ParticleSystem::ColorRange(
                                         Color(0.16f, 0.16f, 0.17f, 0.7f), Color(0.3f, 0.3f, 0.31f, 0.6f)),
                                     .rate = rate,
                                     .loop = false,
                                     .duration = seconds,
                                     .fadeOverLife = true,
                                     .fadeTo = Color(0.45f, 0.45f, 0.47f, 0.f),
                                     .growOverLife = true,
                                     .growTo = 3.f});
}

void Fireball(GameObject* o, const eng::MaterialPtr& look, float scale) {
    auto* p = Particles(o, look);
    eng::Apply(*p, eng::ParticleLook{.shape = eng::ParticleSystem::ShapeType::Sphere,
                                     .radius = 0.6f * scale,
                                     .lifetime = {0.35f, 0.7f},
                                     .speed = {1.5f * scale, 5.f * scale},
                                     .size = {1.2f * scale, 2.2f * scale},
                                     .color = eng::ParticleSystem::ColorRange(Color(1.f, 0.85f, 0.35f, 1.f),
                                                                              Color(1.f, 0.45f, 0.1f, 0.9f)),
                                     .rate = 0.f,
                                     .bursts = {{0.f, 26, 1, 0.01f}},
                                     .loop = false,
                                     .duration = 1.f,
                                     .fadeOverLife = true,
                                     .fadeTo = Color(0.5f, 0.12f, 0.05f, 0.f),
                                     .growOverLife = true,
                                     .growFrom = 0.6f,
                                     .growTo = 1.6f});
}

// ---------------------------------------------------------------- the robot

const std::string kTorso = "Model/Torso", kLegL = "Model/LegL", kLegR = "Model/LegR",
                  kArmL = "Model/Torso/ArmL", kArmR = "Model/Torso/ArmR",
                  kBarrelsL = "Model/Torso/MiniGunL/Barrels", kBarrelsR = "Model/Torso/MiniGunR/Barrels";

std::shared_ptr<eng::AnimationClip> Cycle(const std::string& name, float length, float legSwing,
                                          float armSwing, float bob, float lean, Vec3 torsoPivot) {
    auto c = eng::AnimationClip::Create(name, length, eng::WrapMode::Loop);
    for (int k = 0; k <= 4; ++k) {
        const float t = length * static_cast<float>(k) / 4.f;
        const float s = std::cos(1.5707963f * static_cast<float>(k));  // 1, 0, -1, 0, 1
        c->AddEulerKey(kLegL, t, {legSwing * s, 0.f, 0.f});
        c->AddEulerKey(kLegR, t, {-legSwing * s, 0.f, 0.f});
        c->AddEulerKey(kArmL, t, {-armSwing * s, 0.f, 4.f});
        c->AddEulerKey(kArmR, t, {armSwing * s, 0.f, -4.f});
        c->AddPositionKey(kTorso, t, torsoPivot + Vec3(0.f, k % 2 == 0 ? 0.f : -bob, 0.f));
        c->AddEulerKey(kTorso, t, {lean, 0.f, 0.f});
    }
    return c;
}

// Idle sways, Run stomps, Attack braces the legs and spins the barrels with a small recoil. Each frame
// has its own, as each carries its torso at its own height.
eng::AnimatorControllerPtr MakeRobotAnimator(enemy::Frame frame) {
    const Vec3 torsoPivot = enemy::MeshesOf(frame).torsoPivot;
    auto idle = Cycle("enemy_idle", 2.6f, 0.f, 2.f, 0.03f, 0.f, torsoPivot);
    auto run = Cycle("enemy_walk", 1.0f, 28.f, 16.f, 0.09f, 6.f, torsoPivot);
    auto attack = eng::AnimationClip::Create("enemy_attack", 0.24f, eng::WrapMode::Loop);
    attack->AddEulerKey(kLegL, 0.f, {-8.f, 0.f, -3.f}).AddEulerKey(kLegR, 0.f, {10.f, 0.f, 3.f});
    attack->AddEulerKey(kArmL, 0.f, {-35.f, 0.f, 4.f}).AddEulerKey(kArmR, 0.f, {-35.f, 0.f, -4.f});
    attack->AddPositionKey(kTorso, 0.f, torsoPivot)
        .AddPositionKey(kTorso, 0.06f, torsoPivot + Vec3(0.f, 0.f, -0.04f))
        .AddPositionKey(kTorso, 0.24f, torsoPivot);
    attack->AddEulerKey(kTorso, 0.f, {-3.f, 0.f, 0.f});
    for (const std::string& barrels : {kBarrelsL, kBarrelsR})
        for (int k = 0; k <= 3; ++k)
            attack->AddEulerKey(barrels, 0.08f * static_cast<float>(k),
                                {0.f, 0.f, 120.f * static_cast<float>(k)});

    return IdleRunAttackController(std::string("enemyRobot_") + enemy::FrameName(frame), idle, run, attack);
}

const eng::AnimatorControllerPtr& RobotAnimator(enemy::Frame frame) {
    static const std::vector<eng::AnimatorControllerPtr> all = [] {
        std::vector<eng::AnimatorControllerPtr> v;
        for (int i = 0; i < enemy::kFrameCount; ++i)
            v.push_back(MakeRobotAnimator(static_cast<enemy::Frame>(i)));
        return v;
    }();
    return all[static_cast<size_t>(frame)];
}

struct Figure {
    GameObject* muzzles[2] = {nullptr, nullptr};
    GameObject* guns[2] = {nullptr, nullptr};
    GameObject* pod = nullptr;  // the rocket pod, when the kind has one
};

// The robot's body under `root`, scaled to the kind: its frame's own torso, head, limbs and guns in
// the kind's colours, a minigun on each shoulder and, for rocket kinds, the frame's pod.
Figure BuildFigure(GameObject* root, const BattleKind& kind, const KindLook& look) {
    const enemy::FrameMeshes& meshes = enemy::MeshesOf(FrameOf(kind));
    GameObject* model = Node("Model", root);
    model->transform().SetLocalScale(Vec3(kind.size));
    GameObject* torso = Shape("Torso", model, meshes.torso, look.slots, meshes.torsoPivot);
    Shape("Head", torso, meshes.head, look.slots, meshes.headPivot);
    Shape("ArmL", torso, meshes.arm, look.slots, meshes.armPivotL);
    Shape("ArmR", torso, meshes.arm, look.slots, meshes.armPivotR);
    Shape("LegL", model, meshes.leg, look.slots, meshes.legPivotL);
    Shape("LegR", model, meshes.leg, look.slots, meshes.legPivotR);
    Figure f;
    const Vec3 mounts[2] = {meshes.gunMountL, meshes.gunMountR};
    const char* names[2] = {"MiniGunL", "MiniGunR"};
    for (int i = 0; i < 2; ++i) {
        f.guns[i] = Shape(names[i], torso, meshes.gunBody, look.slots, mounts[i]);
        f.guns[i]->transform().SetLocalScale(Vec3(meshes.gunScale));
        GameObject* barrels = Shape("Barrels", f.guns[i], meshes.gunBarrels, look.slots, pm::kBarrelsAt);
        f.muzzles[i] = Node("Muzzle", barrels, {0.f, 0.f, meshes.barrelLength + 0.05f});
    }
    if (kind.rocketInterval > 0.f) f.pod = Shape("RocketPod", torso, meshes.pod, look.slots, meshes.podMount);
    return f;
}

// A shot's flash and tracer at a muzzle; returns the flash's renderer.
eng::MeshRenderer* ArmMuzzle(GameObject* muzzle, GameObject*& tracer) {
    static const eng::MaterialPtr flashLook = Plain("enemyRobotFlash", Color(1.f, 0.78f, 0.3f, 1.f), true);
    static const eng::MaterialPtr tracerLook = Plain("enemyRobotTracer", Color(1.f, 0.55f, 0.25f, 1.f), true);
    GameObject* flash = Node("Flash", muzzle, {0.f, 0.f, 0.12f}, eng::Euler(90.f, 0.f, 0.f));
    auto* r = flash->AddComponent<eng::MeshRenderer>(eng::Mesh::Cone(0.14f, 0.42f, 8), flashLook);
    r->SetEnabled(false);
    tracer = Inactive(Node("Tracer", muzzle));
    Node("Streak", tracer, {0.f, 0.f, 5.f})
        ->AddComponent<eng::MeshRenderer>(eng::Mesh::Box({0.04f, 0.04f, 8.f}), tracerLook);
    return r;
}

// Builds the explosion of an enemy rocket as an inactive template, so the original does not go off
// under its holder. It combines a fireball, a single burst of 24 sparks and under a second of
// smoke, about 11 puffs (0.8 s at 14 a second).
GameObject* BlastTemplate(GameObject* holder, float scale) {
    static const eng::MaterialPtr look = ParticleLook();
    GameObject* t = Inactive(Node("EnemyRocketBlast", holder));
    Fireball(Node("Fire", t), look, scale);
    SparkBurst(Node("Sparks", t), look, 24, 0.f, scale);
    SmokeColumn(Node("Smoke", t, Vec3(0.f), eng::Euler(-90.f, 0.f, 0.f)), look, scale * 0.8f, 0.8f, 14.f);
    return t;
}

GameObject* RocketTemplate(GameObject* holder, const BattleKind& kind, GameObject* blast) {
    static const eng::MaterialPtr look = ParticleLook();
    static const eng::MaterialPtr body = [] {
        auto m = eng::Material::Create("enemyRocket", Color(0.75f, 0.74f, 0.7f, 1.f));
        m->metallic = 0.5f;
        return m;
    }();
    static const eng::MaterialPtr nose =
        eng::Material::Create("enemyRocketNose", Color(0.8f, 0.12f, 0.08f, 1.f));
    static const eng::MaterialPtr flame = Plain("enemyRocketFlame", Color(1.f, 0.7f, 0.25f, 1.f), true);
    GameObject* t = Inactive(Node("EnemyRocket_" + kind.name, holder));
    t->layer = eng::LayerMask::kIgnoreRaycast;  // no gun line or camera stops on it
    Node("Body", t, Vec3(0.f), eng::Euler(90.f, 0.f, 0.f))
        ->AddComponent<eng::MeshRenderer>(eng::Mesh::Cylinder(0.14f, 1.f, 10), body);
    Node("Nose", t, {0.f, 0.f, 0.5f}, eng::Euler(90.f, 0.f, 0.f))
        ->AddComponent<eng::MeshRenderer>(eng::Mesh::Cone(0.14f, 0.35f, 10), nose);
    Node("Flame", t, {0.f, 0.f, -0.55f}, eng::Euler(-90.f, 0.f, 0.f))
        ->AddComponent<eng::MeshRenderer>(eng::Mesh::Cone(0.12f, 0.5f, 8), flame);
    GameObject* trail = Node("Trail", t, {0.f, 0.f, -0.7f}, eng::Euler(180.f, 0.f, 0.f));
    auto* p = Particles(trail, look);
    eng::Apply(*p,
               eng::ParticleLook{.angle = 6.f,
                                 .radius = 0.08f,
                                 .lifetime = {0.9f, 1.4f},
                                 .speed = {0.5f, 1.2f},
                                 .size = {0.35f, 0.55f},
                                 .color = eng::ParticleSystem::ColorRange(Color(0.82f, 0.8f, 0.78f, 0.75f)),
                                 .rate = 45.f,
                                 .fadeOverLife = true,
                                 .fadeTo = Color(0.6f, 0.6f, 0.62f, 0.f),
                                 .growOverLife = true,
                                 .growTo = 2.6f});
    auto* rocket = t->AddComponent<EnemyRocket>();
    rocket->damage = kind.rocketDamage;
    rocket->explosion = blast;
    rocket->hitMask = eng::Physics::kDefaultRaycastLayers &
                      ~Bit(kPlayerLayer);  // the robot is caught by its proximity instead
    return t;
}

GameObject* WreckTemplate(GameObject* holder, const BattleKind& kind, const KindLook& look) {
    static const eng::MaterialPtr particles = ParticleLook();
    GameObject* t = Inactive(Node("RobotWreck_" + kind.name, holder));
    GameObject* wreck = Inactive(Node("Wreck", t));
    // The frame's own parts, scorched by their vertex colours; the kind's armour still shows through.
    GameObject* body = Shape("Body", wreck, enemy::MeshesOf(FrameOf(kind)).wreck, look.slots);
    body->transform().SetLocalScale(Vec3(kind.size));
    Fireball(Node("Blast", wreck, {0.f, 1.2f * kind.size, 0.f}), particles, kind.size);
    SparkBurst(Node("Sparks", wreck, {0.f, 0.8f * kind.size, 0.f}, eng::Euler(-90.f, 0.f, 0.f)), particles,
               40, 12.f, kind.size);
    SmokeColumn(Node("Smoke", wreck, {0.f, 0.6f * kind.size, 0.f}, eng::Euler(-90.f, 0.f, 0.f)), particles,
                kind.size, 12.f, 7.f);
    return t;
}

// What every robot of a kind shares: its looks, its wreck, its rockets.
struct KindParts {
    KindLook look;
    GameObject* wreck = nullptr;
    // Stays null for a kind whose rocketInterval is 0.
    GameObject* rocket = nullptr;
};

// Builds the templates of a kind under `holder`. Robots made from the result keep pointers to the
// wreck and the rocket, so the holder must outlive them. The rocket's blast has scale 1 whatever
// the size of the robot.
KindParts MakeKindParts(GameObject* holder, const BattleKind& kind) {
    KindParts parts;
    parts.look = LookOf(kind);
    parts.wreck = WreckTemplate(holder, kind, parts.look);
    if (kind.rocketInterval > 0.f) parts.rocket = RocketTemplate(holder, kind, BlastTemplate(holder, 1.f));
    return parts;
}

GameObject* BuildRobot(GameObject* parent, const std::string& name, const BattleKind& kind,
                       const KindParts& parts, const GamePlayRefs& refs) {
    GameObject* o = Node(name, parent);
    o->SetTag("Enemy");
    // The miniguns turn to an enemy's first child: its chest.
    Node("Chest", o, {0.f, 2.3f * kind.size, 0.f});
    const Figure figure = BuildFigure(o, kind, parts.look);
    auto* capsule = o->AddComponent<eng::CapsuleCollider>();
    capsule->radius = 0.95f * kind.size;
    capsule->height = pm::kRobotHeight * kind.size;
    capsule->center = {0.f, 0.5f * pm::kRobotHeight * kind.size, 0.f};

    auto* ai = AddEnemyAi(o, RobotAnimator(FrameOf(kind)));
    // A battle robot knows where its enemy is anywhere on the field.
    ai->sightRange = 220.f;
    ai->loseRange = 260.f;
    ai->shootDistance = kind.shootDistance;
    ai->walkSpeed = kind.walkSpeed;
    ai->strafeSpeed = kind.strafeSpeed;
    ai->turnSpeed = 150.f;
    ai->probeLength = 1.2f + 1.2f * kind.size;
    ai->probeHeight = 1.2f * kind.size;

    GameObject* tracers[2] = {nullptr, nullptr};
    eng::MeshRenderer* flashes[2];
    for (int i = 0; i < 2; ++i) flashes[i] = ArmMuzzle(figure.muzzles[i], tracers[i]);
    auto* gun = figure.guns[0]->AddComponent<NPCAttack>();
    gun->muzzle = figure.muzzles[0];
    gun->muzzleFlash = flashes[0];
    gun->muzzleFlash2 = flashes[1];
    gun->BulletTracer = tracers[0];
    gun->BulletTracer2 = tracers[1];
    gun->bulletstarget = refs.Named("enemyAimPoint");
    gun->aimHeight = 1.8f;
    gun->range = 120.f;
    gun->fireRate = kind.fireRate;
    gun->burstShots = kind.burstShots;
    gun->randomShots = kind.randomShots;
    gun->burstPause = kind.burstPause;
    gun->damage = kind.damage;
    gun->inaccuracy = kind.inaccuracy;

    if (figure.pod && parts.rocket) {
        auto* pod = figure.pod->AddComponent<EnemyRocketLauncher>();
        pod->rocketTemplate = parts.rocket;
        pod->muzzle = Node("RocketMuzzle", figure.pod, {0.f, 0.1f, 0.7f});
        pod->interval = kind.rocketInterval;
        pod->aimHeight = 1.8f;
        auto* sound = figure.pod->AddComponent<eng::AudioSource>();
        sound->SetClip(ClipSynth::Get("rocketFireSound"));
        sound->SetSpatial(true, 10.f, 220.f);
        pod->launchSound = sound;
    }

    auto* health = AddEnemyHealth(o, kind.hitPoints, parts.wreck);
    health->dieSound = ClipSynth::Get("blastSound");
    AddRocketDamageArea(o, 1.5f * kind.size, capsule->center);  // the player's rocket blasts
    AddContactShade(o, 2.6f * kind.size, 2.4f * kind.size, 0.6f);
    return o;
}

// ---------------------------------------------------------------- the battle of one level

// The opening fly-by: a camera circling the arena round its centre, beacons on the points the robots
// come from from the start, and (group 2) dormant robots powering up on them.
GameObject* BuildCutScene(GameObject* record, RobotBattleHandler* handler, const BattleLevel& b,
                          const BattleKind& firstKind, const KindParts& firstParts, Vec3 centre) {
    GameObject* scene = Node("BattleCutScene", record);
    scene->AddComponent<RobotBattleCutSceneHandler>();
    GameObject* focus = Node("Focus", scene);
    focus->transform().SetPosition(centre + Vec3(0.f, 2.f, 0.f));

    GameObject* cam = Node("Camera", scene);
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->depth = 5.f;
    camera->fieldOfView = 55.f;
    cam->AddComponent<CutSceneCamera>()->lookAt = focus;
    auto* path = cam->AddComponent<kits::PathMover>();
    const float seconds = b.group2At + b.cutSceneLength;
    constexpr float kRadius = 66.f, kHeight = 7.f, kSweep = 100.f;
    for (int k = 0; k <= 8; ++k) {
        const float a = glm::radians(200.f + kSweep * static_cast<float>(k) / 8.f);
        path->points.push_back(centre + Vec3(std::sin(a) * kRadius, kHeight - 0.2f * static_cast<float>(k),
                                             std::cos(a) * kRadius));
    }
    path->speed = kRadius * glm::radians(kSweep) / std::max(seconds, 0.5f);
    path->faceTravel = false;
    path->startOnEnable = true;
    cam->transform().SetPosition(path->points.front());

    static const eng::MaterialPtr beaconLook = Plain("battleBeacon", Color(1.f, 0.15f, 0.1f, 1.f), true);
    static const eng::MaterialPtr poleLook =
        eng::Material::Create("battleBeaconPole", Color(0.2f, 0.2f, 0.22f, 1.f));
    GameObject* beacons = Node("Beacons", scene);
    GameObject* dormant = Inactive(Node("DormantRobots", scene));
    for (const auto& ref : handler->spawnPositions) {
        GameObject* point = ref.get();
        if (!point) continue;
        GameObject* beacon = Node("Beacon", beacons);
        beacon->transform().SetPosition(point->transform().position());
        Node("Pole", beacon, {2.5f, 1.5f, 0.f})
            ->AddComponent<eng::MeshRenderer>(eng::Mesh::Cylinder(0.08f, 3.f, 6), poleLook);
        Node("Light", beacon, {2.5f, 3.1f, 0.f})
            ->AddComponent<eng::MeshRenderer>(eng::Mesh::Sphere(0.3f, 10, 8), beaconLook);
        GameObject* robot = Node("Dormant", dormant);
        robot->transform().SetPosition(point->transform().position());
        robot->transform().SetRotation(point->transform().rotation());
        BuildFigure(robot, firstKind, firstParts.look);
    }
    handler->group2Objects.emplace_back(dormant);
    handler->cutScene = scene;
    handler->group2ActiveTime = b.group2At;
    handler->cutSceneLength = b.cutSceneLength;
    return scene;
}

struct BattleHud {
    // Each pointer may stay null when the canvas lacks the node it hangs on. The same set is given
    // to the director of each battle.
    GameObject* status = nullptr;
    GameObject* killCounter = nullptr;
    eng::Text* wave = nullptr;
    eng::Text* cleared = nullptr;
    GameObject* announcement = nullptr;
    eng::Text* announcementText = nullptr;
    eng::Text* announcementNote = nullptr;
    eng::Text* failLine = nullptr;
};

// The wave panel over the kill counter's place, the big wave announcement and the fail dialog's line;
// all hidden until a battle's director shows them.
BattleHud BuildBattleHud(GamePlayRefs& refs) {
    BattleHud h;
    GameObject* canvas = refs.gpUiManager;
    if (!canvas) return h;
    const eng::Vec2 topCentre{0.5f, 1.f}, centre{0.5f, 0.5f};
    if (GameObject* status = canvas->FindChild("Status")) {
        h.killCounter = status->FindChild("KillCounter");
        eng::Image* panel =
            ui::Panel(status, "BattleWaves", topCentre, {0.f, -80.f}, {560.f, 110.f}, ui::colors::kPanel);
        h.status = panel->gameObject();
        h.wave = ui::Label(h.status, "Wave", "GET READY", centre, {0.f, 22.f}, {540.f, 48.f}, 36,
                           eng::TextAnchor::MiddleCenter, ui::colors::kText, true);
        h.cleared = ui::Label(h.status, "Cleared", "WAVES CLEARED: 0", centre, {0.f, -26.f}, {540.f, 40.f},
                              30, eng::TextAnchor::MiddleCenter, ui::colors::kAccent, true);
        // Hidden last, once its labels are in place; they go on and off with the panel.
        h.status->SetActive(false);
    }
    h.announcement = ui::Node(canvas, "WaveAnnouncement");
    // Under the dialogs: an announcement never covers a dialog's text.
    if (GameObject* status = canvas->FindChild("Status"))
        h.announcement->SetSiblingIndex(status->GetSiblingIndex() + 1);
    h.announcementText = ui::Label(h.announcement, "Text", "", topCentre, {0.f, -300.f}, {1400.f, 160.f}, 110,
                                   eng::TextAnchor::MiddleCenter, ui::colors::kAccent, true);
    h.announcementNote = ui::Label(h.announcement, "Note", "", topCentre, {0.f, -400.f}, {1400.f, 70.f}, 50,
                                   eng::TextAnchor::MiddleCenter, ui::colors::kText, true);
    h.announcement->SetActive(false);
    // The fail line needs the GpUiManager, its fail dialog and a "Panel" in it. If one is missing,
    // failLine stays null and the rest of the HUD is still returned.
    if (auto* hud = canvas->GetComponent<GpUiManager>())
        if (GameObject* fail = hud->levelFailDialogue.get())
            if (GameObject* panel = fail->FindChild("Panel")) {
                h.failLine =
                    ui::Label(panel, "WavesCleared", "WAVES CLEARED: 0", centre, {0.f, -105.f}, {900.f, 60.f},
                              48, eng::TextAnchor::MiddleCenter, ui::colors::kAccent, true);
                h.failLine->gameObject()->SetActive(false);
            }
    return h;
}

void BuildBattle(GamePlayRefs& refs, const DataFile& file, const BattlesData& data, const BattleLevel& b,
                 size_t index, const BattleHud& hud, GameObject* holder) {
    const std::string at = "battles[" + std::to_string(index) + "]";
    GameObject* record =
        refs.levelHandler ? refs.levelHandler->FindChild("Level" + std::to_string(b.level)) : nullptr;
    if (!record) file.Fail(at + ".level", "no level record " + std::to_string(b.level) + " in levels.json");

    GameObject* battle = Node("RobotBattle", record);
    auto* handler = battle->AddComponent<RobotBattleHandler>();
    handler->minimumEnemiesToSpawn = b.minEnemies;
    handler->maximumEnemiesToSpawn = b.maxEnemies;
    handler->lastSpawnPosition.assign(static_cast<size_t>(b.maxEnemies), 0);
    handler->newPositions.assign(static_cast<size_t>(b.maxEnemies), 0);
    handler->liveEnvironment = refs.Named("liveEnvironment");
    handler->traffic = refs.Named("traffic");
    Vec3 centre(0.f);
    for (size_t i = 0; i < b.arena.size(); ++i) {
        GameObject* point = refs.Named("Points/" + b.arena[i]);
        if (!point)
            file.Fail(at + ".arena[" + std::to_string(i) + "]",
                      "no scene point '" + b.arena[i] + "' in the city");
        handler->spawnPositions.emplace_back(point);
        centre += point->transform().position();
    }
    centre /= static_cast<float>(b.arena.size());
    if (GameObject* field = refs.Named("Points/NorthField")) centre = field->transform().position();
    Node("BattleCenter", battle, centre)->AddComponent<BattleCenter>();

    // One template per kind the level uses, under the record so they go with it.
    std::map<std::string, GameObject*> templates;
    std::map<std::string, KindParts> parts;
    auto* director = battle->AddComponent<BattleWaveDirector>();
    director->growEvery = b.growEvery;
    director->mostEnemies = b.mostEnemies;
    for (const std::string& name : b.waves) {
        if (!templates.count(name)) {
            const BattleKind& kind = *data.Kind(name);
            parts[name] = MakeKindParts(holder, kind);
            templates[name] = Inactive(BuildRobot(holder, "EnemyRobot_" + name, kind, parts[name], refs));
        }
        director->waveTemplates.emplace_back(templates[name]);
    }
    handler->enemyTemplate = templates[b.waves.front()];
    BuildCutScene(record, handler, b, *data.Kind(b.waves.front()), parts[b.waves.front()], centre);

    director->battle = handler;
    director->statusPanel = hud.status;
    director->killCounter = hud.killCounter;
    director->waveLabel = hud.wave;
    director->wavesClearedLabel = hud.cleared;
    director->announcement = hud.announcement;
    director->announcementText = hud.announcementText;
    director->announcementNote = hud.announcementNote;
    director->failWavesLabel = hud.failLine;
}

}  // namespace

// Returns a pointer into `kinds`, or null for an unknown name. Adding a kind may move the list, so
// a pointer must not be kept across that; ReadBattles only tests it for null while the list grows.
const BattleKind* BattlesData::Kind(const std::string& name) const {
    for (const BattleKind& k : kinds)
        if (k.name == name) return &k;
    return nullptr;
}

BattlesData ReadBattles(const DataFile& file) {
    BattlesData out;
    const nlohmann::json& kinds = file.Array(file.root(), "kinds");
    for (size_t i = 0; i < kinds.size(); ++i) {
        const nlohmann::json& j = kinds[i];
        const std::string at = "kinds[" + std::to_string(i) + "]";
        BattleKind k;
        k.name = file.Field<std::string>(j, "name", at);
        if (k.name.empty()) file.Fail(at + ".name", "expected a name");
        if (out.Kind(k.name)) file.Fail(at + ".name", "'" + k.name + "' is named twice");
        k.size = Positive(file, j, "size", at);
        k.hitPoints = Positive(file, j, "hitPoints", at);
        k.walkSpeed = Positive(file, j, "walkSpeed", at);
        k.strafeSpeed = Positive(file, j, "strafeSpeed", at, true);
        k.shootDistance = Positive(file, j, "shootDistance", at);
        k.fireRate = Positive(file, j, "fireRate", at);
        k.burstShots = Count(file, j, "burstShots", at, 0);
        k.randomShots = Count(file, j, "randomShots", at, 0);
        k.burstPause = Positive(file, j, "burstPause", at, true);
        k.damage = Positive(file, j, "damage", at, true);
        k.inaccuracy = Positive(file, j, "inaccuracy", at, true);
        k.rocketInterval = Positive(file, j, "rocketInterval", at, true);
        k.rocketDamage = Positive(file, j, "rocketDamage", at, true);
        k.armour = ReadColor(file, j, "armour", at);
        k.trim = ReadColor(file, j, "trim", at);
        enemy::Frame frame = enemy::Frame::Gunner;
        k.frame = j.contains("frame") ? file.Field<std::string>(j, "frame", at) : k.name;
        if (!enemy::FrameNamed(k.frame, frame)) {
            if (j.contains("frame"))
                file.Fail(at + ".frame", "expected scout, gunner, rocketeer, brute or warlord");
            k.frame = "gunner";
        }
        out.kinds.push_back(k);
    }
    const nlohmann::json& battles = file.Array(file.root(), "battles");
    for (size_t i = 0; i < battles.size(); ++i) {
        const nlohmann::json& j = battles[i];
        const std::string at = "battles[" + std::to_string(i) + "]";
        BattleLevel b;
        b.level = file.Field<int>(j, "level", at);
        for (const BattleLevel& other : out.battles)
            if (other.level == b.level)
                file.Fail(at + ".level", "level " + std::to_string(b.level) + " has two battles");
        b.minEnemies = Count(file, j, "minEnemies", at, 1);
        b.maxEnemies = file.Field<int>(j, "maxEnemies", at);
        if (b.maxEnemies <= b.minEnemies) file.Fail(at + ".maxEnemies", "expected more than minEnemies");
        b.arena = Names(file, j, "arena", at);
        // The first robot of a wave keeps off the last wave's points: there must be one left over.
        if (static_cast<int>(b.arena.size()) < b.maxEnemies)
            file.Fail(at + ".arena",
                      "expected at least maxEnemies (" + std::to_string(b.maxEnemies) + ") points");
        b.waves = Names(file, j, "waves", at);
        for (size_t w = 0; w < b.waves.size(); ++w)
            if (!out.Kind(b.waves[w]))
                file.Fail(at + ".waves[" + std::to_string(w) + "]", "no robot kind '" + b.waves[w] + "'");
        b.group2At = Positive(file, j, "group2At", at, true);
        b.cutSceneLength = Positive(file, j, "cutSceneLength", at, true);
        if (j.contains("growEvery")) b.growEvery = Count(file, j, "growEvery", at, 0);
        if (j.contains("mostEnemies")) {
            b.mostEnemies = Count(file, j, "mostEnemies", at, 0);
            if (b.mostEnemies > 0 && b.mostEnemies < b.maxEnemies - 1)
                file.Fail(at + ".mostEnemies", "expected at least the largest first wave (maxEnemies - 1)");
        }
        out.battles.push_back(std::move(b));
    }
    return out;
}

BattlesData LoadBattles() {
    return ReadBattles(DataFile::Load("battles.json"));
}

// Places one robot of a kind outside the level battles. Each call reads battles.json again and
// builds its own templates, so it suits a few guards and not a crowd. An unknown kind is reported
// with the name of the robot that asked for it.
GameObject* AddBattleRobot(GameObject* parent, const std::string& name, Vec3 feet,
                           const std::string& kindName, const GamePlayRefs& refs) {
    const DataFile file = DataFile::Load("battles.json");
    const BattlesData data = ReadBattles(file);
    const BattleKind* kind = data.Kind(kindName);
    if (!kind) file.Fail("kinds", "no robot kind '" + kindName + "' (asked for by " + name + ")");
    // The wreck and rocket templates live beside the robot under the same parent. Removing this
    // holder while the robot lives would take away what its health and launcher point to.
    GameObject* holder = Node("RobotParts_" + name, parent);
    const KindParts parts = MakeKindParts(holder, *kind);
    GameObject* robot = BuildRobot(parent, name, *kind, parts, refs);
    robot->transform().SetPosition(feet);
    // Guarding a place in the city, it waits until the robot comes near, as the criminals do.
    auto* ai = robot->GetComponent<kits::NpcAi>();
    // Replaces the battlefield ranges of 220 and 260 that BuildRobot has set, so it must come
    // after that call.
    ai->sightRange = 36.f;
    ai->loseRange = 80.f;
    return robot;
}

// Builds the battles of all levels in one go. The HUD comes first and is made once, because its
// labels are passed to each director.
void BuildBattles(GamePlayRefs& refs) {
    // The file is kept beside the parsed data so that BuildBattle can still report a missing level
    // record or city point against its place in the JSON.
    const DataFile file = DataFile::Load("battles.json");
    const BattlesData data = ReadBattles(file);
    const BattleHud hud = BuildBattleHud(refs);
    for (size_t i = 0; i < data.battles.size(); ++i) {
        const BattleLevel& b = data.battles[i];
        GameObject* record =
            refs.levelHandler ? refs.levelHandler->FindChild("Level" + std::to_string(b.level)) : nullptr;
        GameObject* holder = record ? Node("BattleTemplates", record) : nullptr;
        BuildBattle(refs, file, data, b, i, hud, holder);
    }
}

}  // namespace content
