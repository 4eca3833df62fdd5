#include "content/gameplay/Combat.h"

#include "content/city/CityLayers.h"
#include "content/effects/ContactShade.h"
#include "content/effects/Looks.h"
#include "content/gameplay/Parts.h"
#include "content/gameplay/Rockets.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleLook.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/ShakeCamera.h"
#include "game/levels/CharacterDamage.h"
#include "game/levels/NPCAttack.h"
#include "game/weapons/MiniGun_FireScript_Handler.h"
#include "game/weapons/ShellRemover_Handler.h"
#include "kits/npc/NpcAi.h"

namespace content {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Quat;
using eng::Vec3;

// How far the miniguns reach: across two city blocks.
constexpr float kGunReach = 130.f;

// The sparks a round strikes off whatever it meets, bright enough to glow.
eng::ParticleSystem* Sparks(GameObject* o, Color c, int count, float speed) {
    auto* p = o->AddComponent<eng::ParticleSystem>();
    p->material = looks::SparkMaterial();
    eng::Apply(*p, looks::ImpactSparks(c, count, speed));
    return p;
}

// The templates the guns copy: the impact spark and the ejected shell.
struct GunTemplates {
    GameObject* spark = nullptr;
    GameObject* shell = nullptr;
};

GunTemplates MakeGunTemplates(GameObject* holder) {
    GunTemplates t;
    t.spark = Inactive(Node("MiniGunSpark", holder));
    Sparks(t.spark, Color(1.f, 0.8f, 0.3f, 1.f), 10, 6.f);
    t.shell = Inactive(Node("EmptyShell", holder));
    static eng::MaterialPtr brass = Plain("brass", Color(0.85f, 0.65f, 0.2f, 1.f));
    Node("Case", t.shell, Vec3(0.f), eng::Euler(90.f, 0.f, 0.f))
        ->AddComponent<eng::MeshRenderer>(eng::Mesh::Cylinder(0.025f, 0.09f, 6), brass);
    auto* sphere = t.shell->AddComponent<eng::SphereCollider>();
    sphere->radius = 0.04f;
    t.shell->layer = eng::LayerMask::kIgnoreRaycast;  // "Ignore Raycast": no gun line stops on a shell
    auto* body = t.shell->AddComponent<eng::Rigidbody>();
    body->mass = 0.05f;
    t.shell->AddComponent<ShellRemover_Handler>();
    return t;
}

void ArmGun(MiniGun_FireScript_Handler* gun, bool gunOne, GameObject* camera, const GunTemplates& t,
            GameObject* shellPoint) {
    GameObject* o = gun->gameObject();
    // The far end of the barrel line comes first among the gun's children.
    GameObject* end = Node("BarrelEnd", o, {0.f, 0.f, kGunReach});
    end->SetSiblingIndex(0);
    gun->startPosition = Node("BarrelStart", o, {0.f, 0.f, 0.35f});
    gun->ParentTransform = o;
    gun->gunOne = gunOne;
    gun->fireParticle = t.spark;
    gun->emptyshells = t.shell;
    if (gunOne)
        gun->emptyShellSpawn_location = shellPoint;
    else
        gun->emptyShellSpawn_locationForGun2 = shellPoint;
    gun->aimCamera = camera;
    if (camera) gun->cam = camera->GetComponent<ShakeCamera>();
    gun->lineMask = eng::Physics::kDefaultRaycastLayers & ~Bit(kPlayerLayer);

    if (GameObject* barrels = o->FindChild("Barrels")) {
        gun->miniGun_FrontSideRotator = barrels;
        static eng::MaterialPtr flashLook = Plain("muzzleFlash", Color(1.f, 0.85f, 0.35f, 1.f));
        GameObject* flash = Node("Flash", barrels, {0.f, 0.f, 0.95f}, eng::Euler(90.f, 0.f, 0.f));
        flash->SetSiblingIndex(0);
        flash->AddComponent<eng::MeshRenderer>(eng::Mesh::Cone(0.12f, 0.35f, 8), flashLook)
            ->SetEnabled(false);
        GameObject* tracer = Node("Tracer", barrels, {0.f, 0.f, 0.9f});
        static eng::MaterialPtr tracerLook = Plain("tracer", Color(1.f, 0.9f, 0.5f, 1.f));
        auto* p = tracer->AddComponent<eng::ParticleSystem>();
        p->material = tracerLook;
        p->emission.enabled = false;
        eng::Apply(*p,
                   eng::ParticleLook{.shape = eng::ParticleSystem::ShapeType::Cone,
                                     .angle = 1.5f,
                                     .radius = 0.03f,
                                     .lifetime = {0.25f, 0.3f},
                                     .speed = {110.f, 130.f},
                                     .size = {0.08f, 0.1f},
                                     .color = eng::ParticleSystem::ColorRange(Color(1.f, 0.9f, 0.55f, 1.f)),
                                     .rate = 30.f,
                                     .space = eng::ParticleSystem::Space::World});
        gun->bulletTracer = tracer;
    }
}

// The criminals' looks: a gang in four outfits (hoodie and balaclava, leather jacket and bandana,
// tracksuit and cap, field jacket and skull mask), each with a rifle held at the hip.
struct CriminalMeshes {
    eng::MeshPtr torso, head, leg, arms, rifle, lying;
};
constexpr int kOutfits = 4;

struct Outfit {
    Color top, stripe, trousers, skin, face, hair, shoe;
    enum Head { Balaclava, Bandana, Cap, Skull } head;
};

const Outfit& OutfitOf(int v) {
    static const Outfit outfits[kOutfits] = {
        {{0.16f, 0.16f, 0.18f, 1.f},
         {0.75f, 0.1f, 0.08f, 1.f},
         {0.14f, 0.2f, 0.32f, 1.f},
         {0.85f, 0.66f, 0.5f, 1.f},
         {0.05f, 0.05f, 0.05f, 1.f},
         {0.05f, 0.05f, 0.05f, 1.f},
         {0.1f, 0.07f, 0.05f, 1.f},
         Outfit::Balaclava},
        {{0.07f, 0.06f, 0.06f, 1.f},
         {0.45f, 0.45f, 0.47f, 1.f},
         {0.3f, 0.32f, 0.2f, 1.f},
         {0.55f, 0.38f, 0.26f, 1.f},
         {0.7f, 0.08f, 0.07f, 1.f},
         {0.08f, 0.06f, 0.05f, 1.f},
         {0.15f, 0.1f, 0.06f, 1.f},
         Outfit::Bandana},
        {{0.62f, 0.1f, 0.1f, 1.f},
         {0.92f, 0.92f, 0.92f, 1.f},
         {0.28f, 0.28f, 0.3f, 1.f},
         {0.9f, 0.72f, 0.58f, 1.f},
         {0.06f, 0.06f, 0.07f, 1.f},
         {0.55f, 0.35f, 0.15f, 1.f},
         {0.9f, 0.9f, 0.9f, 1.f},
         Outfit::Cap},
        {{0.25f, 0.3f, 0.18f, 1.f},
         {0.1f, 0.1f, 0.1f, 1.f},
         {0.08f, 0.08f, 0.09f, 1.f},
         {0.36f, 0.24f, 0.16f, 1.f},
         {0.88f, 0.86f, 0.8f, 1.f},
         {0.05f, 0.05f, 0.05f, 1.f},
         {0.06f, 0.06f, 0.06f, 1.f},
         Outfit::Skull},
    };
    return outfits[((v % kOutfits) + kOutfits) % kOutfits];
}

eng::MeshPtr CriminalHead(const Outfit& o, const std::string& name) {
    const Quat id(1, 0, 0, 0);
    auto box = [](Vec3 s) { return *eng::Mesh::Box(s); };
    eng::MeshBuilder b;
    switch (o.head) {
        case Outfit::Balaclava:  // all mask but the eyes
            b.Add(*eng::Mesh::Sphere(0.14f, 10, 8), Vec3(0.f, 0.14f, 0.f), id, Vec3(1.f), o.face);
            b.Add(box({0.2f, 0.06f, 0.04f}), Vec3(0.f, 0.16f, 0.12f), id, Vec3(1.f), o.skin);
            break;
        case Outfit::Bandana:  // hair and brow bare, a scarf over the nose and mouth
            b.Add(*eng::Mesh::Sphere(0.14f, 10, 8), Vec3(0.f, 0.14f, 0.f), id, Vec3(1.f), o.skin);
            b.Add(*eng::Mesh::Sphere(0.145f, 10, 6), Vec3(0.f, 0.19f, -0.02f), id, Vec3(1.f, 0.7f, 1.f),
                  o.hair);
            b.Add(box({0.26f, 0.11f, 0.05f}), Vec3(0.f, 0.09f, 0.12f), id, Vec3(1.f), o.face);
            b.Add(box({0.14f, 0.08f, 0.04f}), Vec3(0.f, 0.04f, 0.13f), id, Vec3(1.f), o.face);
            break;
        case Outfit::Cap:  // a cap turned back and dark glasses
            b.Add(*eng::Mesh::Sphere(0.14f, 10, 8), Vec3(0.f, 0.14f, 0.f), id, Vec3(1.f), o.skin);
            b.Add(*eng::Mesh::Cylinder(0.145f, 0.09f, 10), Vec3(0.f, 0.24f, 0.f), id, Vec3(1.f), o.face);
            b.Add(box({0.18f, 0.02f, 0.12f}), Vec3(0.f, 0.215f, -0.16f), id, Vec3(1.f), o.face);
            b.Add(box({0.22f, 0.045f, 0.03f}), Vec3(0.f, 0.16f, 0.13f), id, Vec3(1.f), o.face);
            b.Add(box({0.1f, 0.05f, 0.05f}), Vec3(0.f, 0.2f, -0.12f), id, Vec3(1.f), o.hair);
            break;
        case Outfit::Skull:  // a bone-white mask with dark sockets under a beanie
            b.Add(*eng::Mesh::Sphere(0.14f, 10, 8), Vec3(0.f, 0.14f, 0.f), id, Vec3(1.f), o.face);
            for (float x : {-0.05f, 0.05f})
                b.Add(box({0.06f, 0.05f, 0.03f}), Vec3(x, 0.16f, 0.125f), id, Vec3(1.f), o.top);
            b.Add(box({0.1f, 0.025f, 0.03f}), Vec3(0.f, 0.07f, 0.125f), id, Vec3(1.f), o.top);
            b.Add(*eng::Mesh::Sphere(0.15f, 10, 6), Vec3(0.f, 0.22f, -0.01f), id, Vec3(1.f, 0.65f, 1.f),
                  o.hair);
            break;
    }
    return b.Build(name);
}

const CriminalMeshes& Meshes(int variant) {
    static const std::vector<CriminalMeshes> all = [] {
        std::vector<CriminalMeshes> out;
        for (int v = 0; v < kOutfits; ++v) {
            const Outfit& o = OutfitOf(v);
            const Color hoodie = o.top, stripe = o.stripe, jeans = o.trousers, skin = o.skin,
                        mask(0.05f, 0.05f, 0.05f, 1.f), steel(0.25f, 0.25f, 0.27f, 1.f), shoe = o.shoe;
            const std::string n = "Criminal" + std::to_string(v);
            CriminalMeshes r;
            auto box = [](Vec3 s) { return *eng::Mesh::Box(s); };
            {
                eng::MeshBuilder b;  // from the hips up to the shoulders
                b.Add(box({0.46f, 0.6f, 0.26f}), Vec3(0.f, 0.3f, 0.f), Quat(1, 0, 0, 0), Vec3(1.f), hoodie);
                b.Add(box({0.48f, 0.08f, 0.28f}), Vec3(0.f, 0.4f, 0.f), Quat(1, 0, 0, 0), Vec3(1.f), stripe);
                if (o.head == Outfit::Cap)  // the tracksuit's zip
                    b.Add(box({0.04f, 0.5f, 0.27f}), Vec3(0.f, 0.32f, 0.f), Quat(1, 0, 0, 0), Vec3(1.f),
                          stripe);
                if (o.head == Outfit::Skull)  // pockets on the field jacket
                    for (float x : {-0.12f, 0.12f})
                        b.Add(box({0.13f, 0.12f, 0.27f}), Vec3(x, 0.2f, 0.f), Quat(1, 0, 0, 0), Vec3(1.f),
                              Color(0.2f, 0.24f, 0.14f, 1.f));
                r.torso = b.Build(n + "Torso");
            }
            r.head = CriminalHead(o, n + "Head");
            {
                eng::MeshBuilder b;  // pivot at the hip
                b.Add(box({0.17f, 0.82f, 0.19f}), Vec3(0.f, -0.41f, 0.f), Quat(1, 0, 0, 0), Vec3(1.f), jeans);
                b.Add(box({0.18f, 0.09f, 0.28f}), Vec3(0.f, -0.86f, 0.05f), Quat(1, 0, 0, 0), Vec3(1.f),
                      shoe);
                r.leg = b.Build(n + "Leg");
            }
            {
                eng::MeshBuilder b;  // both arms reaching forward to the rifle, from the shoulders
                for (float side : {-1.f, 1.f})
                    b.Add(box({0.12f, 0.12f, 0.5f}), Vec3(side * 0.28f, 0.f, 0.2f), Quat(1, 0, 0, 0),
                          Vec3(1.f), hoodie);
                b.Add(box({0.1f, 0.1f, 0.1f}), Vec3(-0.2f, 0.f, 0.45f), Quat(1, 0, 0, 0), Vec3(1.f), skin);
                b.Add(box({0.1f, 0.1f, 0.1f}), Vec3(0.12f, 0.f, 0.4f), Quat(1, 0, 0, 0), Vec3(1.f), skin);
                r.arms = b.Build(n + "Arms");
            }
            {
                eng::MeshBuilder b;  // along +Z from the grip
                b.Add(box({0.07f, 0.12f, 0.55f}), Vec3(0.f, 0.f, 0.2f), Quat(1, 0, 0, 0), Vec3(1.f), steel);
                b.Add(box({0.04f, 0.04f, 0.3f}), Vec3(0.f, 0.02f, 0.6f), Quat(1, 0, 0, 0), Vec3(1.f), steel);
                b.Add(box({0.05f, 0.16f, 0.07f}), Vec3(0.f, -0.12f, 0.15f), Quat(1, 0, 0, 0), Vec3(1.f),
                      mask);
                r.rifle = b.Build(n + "Rifle");
            }
            out.push_back(r);
        }
        return out;
    }();
    return all[static_cast<size_t>(((variant % kOutfits) + kOutfits) % kOutfits)];
}

// Which outfit a criminal wears: from the digits of its name, so a level's gang is mixed and the
// same on every load.
int OutfitFor(const std::string& name) {
    int n = 0;
    for (char c : name)
        if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    return n % kOutfits;
}

// White, so that the colours baked in by Meshes() show as they were given.
eng::MaterialPtr CriminalLook() {
    static eng::MaterialPtr m = Plain("criminal", Color::White());
    return m;
}

// `at` is relative to `parent`, so a part follows whatever moves the part it hangs on.
GameObject* Part(const std::string& name, GameObject* parent, const eng::MeshPtr& mesh, Vec3 at) {
    GameObject* o = Node(name, parent, at);
    o->AddComponent<eng::MeshRenderer>(mesh, CriminalLook());
    return o;
}

// The figure: "Chest" first (what the miniguns turn to), then the legs; pivots as the clips expect.
void BuildFigure(GameObject* root, int outfit) {
    const CriminalMeshes& m = Meshes(outfit);
    GameObject* chest = Part("Chest", root, m.torso, {0.f, 0.95f, 0.f});
    Part("Head", chest, m.head, {0.f, 0.62f, 0.f});
    GameObject* arms = Part("Arms", chest, m.arms, {0.f, 0.5f, 0.f});
    GameObject* rifle = Part("Rifle", arms, m.rifle, {0.12f, -0.02f, 0.35f});
    (void)rifle;
    Part("LegL", root, m.leg, {-0.12f, 0.95f, 0.f});
    Part("LegR", root, m.leg, {0.12f, 0.95f, 0.f});
}

// Idle breathes, Run swings the legs, Attack raises the rifle to the shoulder with a small recoil.
const eng::AnimatorControllerPtr& CriminalAnimator() {
    static const eng::AnimatorControllerPtr c = [] {
        using eng::AnimationClip;
        auto idle = AnimationClip::Create("criminal_idle", 2.f, eng::WrapMode::Loop);
        // The resting height 0.95 repeats the chest position in BuildFigure. Change both together,
        // or the chest will jump when this clip starts.
        idle->AddPositionKey("Chest", 0.f, {0.f, 0.95f, 0.f})
            .AddPositionKey("Chest", 1.f, {0.f, 0.965f, 0.f})
            .AddPositionKey("Chest", 2.f, {0.f, 0.95f, 0.f});
        idle->AddEulerKey("Chest/Arms", 0.f, {25.f, 0.f, 0.f});
        idle->AddEulerKey("LegL", 0.f, {0.f, 0.f, 0.f}).AddEulerKey("LegR", 0.f, {0.f, 0.f, 0.f});
        auto run = AnimationClip::Create("criminal_run", 0.6f, eng::WrapMode::Loop);
        // The legs swing 35 degrees either way in opposite phase: at 0.3 s, half the cycle, they
        // have changed places.
        run->AddEulerKey("LegL", 0.f, {35.f, 0.f, 0.f})
            .AddEulerKey("LegL", 0.3f, {-35.f, 0.f, 0.f})
            .AddEulerKey("LegL", 0.6f, {35.f, 0.f, 0.f});
        run->AddEulerKey("LegR", 0.f, {-35.f, 0.f, 0.f})
            .AddEulerKey("LegR", 0.3f, {35.f, 0.f, 0.f})
            .AddEulerKey("LegR", 0.6f, {-35.f, 0.f, 0.f});
        // A curve with a single key holds its value for the whole clip, here a steady forward
        // lean.
        run->AddEulerKey("Chest", 0.f, {8.f, 0.f, 0.f});
        run->AddEulerKey("Chest/Arms", 0.f, {20.f, 0.f, 0.f});
        auto shoot = AnimationClip::Create("criminal_shoot", 0.2f, eng::WrapMode::Loop);
        // The chest is keyed upright here, in contrast to the 8 degree lean of the run.
        shoot->AddEulerKey("Chest", 0.f, {0.f, 0.f, 0.f});
        // The arms come to zero pitch from 25 degrees at rest. The kick peaks at 0.05 s and is
        // gone by 0.2 s, where the loop restarts, so it repeats five times a second.
        shoot->AddEulerKey("Chest/Arms", 0.f, {0.f, 0.f, 0.f})
            .AddEulerKey("Chest/Arms", 0.05f, {-4.f, 0.f, 0.f})
            .AddEulerKey("Chest/Arms", 0.2f, {0.f, 0.f, 0.f});
        shoot->AddEulerKey("LegL", 0.f, {-10.f, 0.f, 0.f}).AddEulerKey("LegR", 0.f, {8.f, 0.f, 0.f});

        return IdleRunAttackController("criminal", idle, run, shoot);
    }();
    return c;
}

// The body left behind: the same figure, in the same outfit, toppling backwards onto the ground.
GameObject* DeadCriminalTemplate(GameObject* holder, int outfit) {
    GameObject* t =
        Inactive(Node(outfit == 0 ? "DeadCriminal" : "DeadCriminal" + std::to_string(outfit), holder));
    GameObject* body = Inactive(Node("Body", t));
    BuildFigure(body, outfit);
    auto fall = eng::AnimationClip::Create("criminal_fall", 0.6f, eng::WrapMode::ClampForever);
    fall->AddEulerKey("", 0.f, {0.f, 0.f, 0.f}).AddEulerKey("", 0.6f, {-88.f, 0.f, 0.f});
    fall->AddPositionKey("", 0.f, {0.f, 0.f, 0.f}).AddPositionKey("", 0.6f, {0.f, 0.15f, 0.f});
    auto* anim = body->AddComponent<eng::Animation>();
    anim->cullingMode = eng::CullingMode::CullAllTransforms;  // a body to look at, nothing more
    anim->AddClip(fall);
    anim->playAutomatically = true;
    return t;
}

}  // namespace

void ArmMiniguns(GamePlayRefs& refs) {
    GameObject* camera = refs.Named("playerCam");
    GameObject* holder = Node("WeaponTemplates", refs.gpManager);
    const GunTemplates t = MakeGunTemplates(holder);
    refs.named["deadCriminal"] = DeadCriminalTemplate(holder, 0);
    for (int v = 1; v < kOutfits; ++v)
        refs.named["deadCriminal" + std::to_string(v)] = DeadCriminalTemplate(holder, v);
    if (GameObject* robot = refs.Named("myPlayer"))
        refs.named["enemyAimPoint"] = Node("EnemyAimPoint", robot, {0.f, 1.7f, 0.f});
    const char* keys[] = {"miniGun", "miniGun2"};
    for (int i = 0; i < 2; ++i) {
        GameObject* o = refs.Named(keys[i]);
        auto* gun = o ? o->GetComponent<MiniGun_FireScript_Handler>() : nullptr;
        if (!gun) continue;
        GameObject* shellPoint = Node("ShellEject", o, {i == 0 ? 0.16f : -0.16f, 0.05f, 0.2f},
                                      eng::Euler(-20.f, i == 0 ? 90.f : -90.f, 0.f));
        ArmGun(gun, i == 0, camera, t, shellPoint);
    }
}

GameObject* AddArmedCriminal(GameObject* parent, const std::string& name, Vec3 feet,
                             const GamePlayRefs& refs) {
    GameObject* o = Node(name, parent);
    o->transform().SetPosition(feet);
    o->SetTag("Enemy");
    const int outfit = OutfitFor(name);
    BuildFigure(o, outfit);
    auto* capsule = o->AddComponent<eng::CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.85f;
    capsule->center = {0.f, 0.925f, 0.f};

    auto* ai = AddEnemyAi(o, CriminalAnimator());
    ai->sightRange = 32.f;
    ai->shootDistance = 18.f;
    // The legs only show; the chest (what the miniguns turn to) and the arms that carry the muzzle
    // (where the shots start) keep their pose out of sight.
    ai->animator->cullingMode = eng::CullingMode::CullUpdateTransforms;
    ai->animator->KeepPosed("Chest/Arms/Rifle/Muzzle");

    GameObject* rifle = o->FindChild("Chest/Arms/Rifle");
    GameObject* muzzle = Node("Muzzle", rifle, {0.f, 0.02f, 0.78f});
    static eng::MaterialPtr flashLook = Plain("enemyFlash", Color(1.f, 0.8f, 0.3f, 1.f));
    GameObject* flash = Node("Flash", muzzle, {0.f, 0.f, 0.08f}, eng::Euler(90.f, 0.f, 0.f));
    auto* flashRenderer = flash->AddComponent<eng::MeshRenderer>(eng::Mesh::Cone(0.07f, 0.2f, 6), flashLook);
    flashRenderer->SetEnabled(false);
    static eng::MaterialPtr tracerLook = Plain("enemyTracer", Color(1.f, 0.75f, 0.3f, 1.f));
    GameObject* tracer = Inactive(Node("Tracer", muzzle));
    Node("Streak", tracer, {0.f, 0.f, 4.f})
        ->AddComponent<eng::MeshRenderer>(eng::Mesh::Box({0.025f, 0.025f, 6.f}), tracerLook);

    auto* gun = rifle->AddComponent<NPCAttack>();
    gun->muzzle = muzzle;
    gun->muzzleFlash = flashRenderer;
    gun->BulletTracer = tracer;
    gun->bulletstarget = refs.Named("enemyAimPoint");
    // A street thug's rifle, tuned so that a group wears the robot down in a fight, not in a second.
    gun->fireRate = 0.45f;
    gun->burstShots = 3;
    gun->randomShots = 3;
    gun->burstPause = 1.2f;
    gun->inaccuracy = 1.6f;
    gun->damage = 0.8f;

    // The hub deals 3 to 7 a frame for each gun that hits, so a thug takes about a second of fire
    // from both miniguns: a fight, not a sweep.
    GameObject* body = outfit == 0 ? nullptr : refs.Named("deadCriminal" + std::to_string(outfit));
    AddEnemyHealth(o, 600.f, body ? body : refs.Named("deadCriminal"));
    AddRocketDamageArea(o, 1.6f, {0.f, 1.f, 0.f});
    AddContactShade(o, 1.f, 1.f, 0.5f);
    return o;
}

}  // namespace content
