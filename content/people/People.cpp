#include "content/people/People.h"

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "content/effects/ContactShade.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Quat;
using eng::Vec3;

// Material slots of every body part: one set of materials per look colours a whole figure.
enum Slot { kSkin, kHair, kShirt, kTrousers, kShoes, kAccent, kBandage, kSlotCount };

constexpr float kHipHeight = 0.92f;

eng::MeshPtr BoxM(Vec3 s) {
    return eng::Mesh::Box(s);
}

// Shape without colour: pieces are white and take their look from the material in their slot, so
// one set serves all looks. Meshes fills everything at once except heads, which HeadMesh adds to
// as new combinations are asked for.
struct BodyMeshes {
    eng::MeshPtr torso, torsoStriped, upperArm, forearm, thigh, shin, blood;
    std::map<int, eng::MeshPtr> heads;  // by headwear and bandage
};

// The last argument of each Add is the Slot whose material paints the piece. Neighbouring boxes
// overlap slightly to hide the seams: the lower box ends at 0.05 + 0.07 = 0.12 and the shirt
// begins at 0.34 - 0.23 = 0.11.
eng::MeshPtr BuildTorso(bool stripes) {
    eng::MeshBuilder b;  // pivot at the hips, up to the neck
    b.Add(*BoxM({0.38f, 0.14f, 0.21f}), Vec3(0.f, 0.05f, 0.f), Quat(1, 0, 0, 0), Vec3(1.f), Color::White(),
          kTrousers);
    b.Add(*BoxM({0.40f, 0.46f, 0.22f}), Vec3(0.f, 0.34f, 0.f), Quat(1, 0, 0, 0), Vec3(1.f), Color::White(),
          kShirt);
    b.Add(*BoxM({0.44f, 0.1f, 0.22f}), Vec3(0.f, 0.53f, 0.f), Quat(1, 0, 0, 0), Vec3(1.f), Color::White(),
          kShirt);  // shoulders
    b.Add(*BoxM({0.1f, 0.08f, 0.1f}), Vec3(0.f, 0.61f, 0.f), Quat(1, 0, 0, 0), Vec3(1.f), Color::White(),
          kSkin);  // neck
    // The bands are 0.01 wider and deeper than the shirt box, so they stand 0.005 proud on each
    // side instead of sharing its surface and flickering.
    if (stripes)
        for (float y : {0.22f, 0.4f})
            b.Add(*BoxM({0.41f, 0.045f, 0.23f}), Vec3(0.f, y, 0.f), Quat(1, 0, 0, 0), Vec3(1.f),
                  Color::White(), kAccent);
    return b.Build(stripes ? "PersonTorsoStriped" : "PersonTorso");
}

eng::MeshPtr BuildHead(Headwear hat, bool bandage, Hair hair, bool glasses) {
    eng::MeshBuilder b;  // pivot at the base of the neck
    const Quat id(1, 0, 0, 0);
    b.Add(*eng::Mesh::Sphere(0.12f, 10, 8), Vec3(0.f, 0.13f, 0.f), id, Vec3(0.9f, 1.05f, 1.f), Color::White(),
          kSkin);
    b.Add(*BoxM({0.035f, 0.045f, 0.04f}), Vec3(0.f, 0.12f, 0.115f), id, Vec3(1.f), Color::White(), kSkin);
    for (float x : {-0.04f, 0.04f})
        b.Add(*BoxM({0.028f, 0.022f, 0.02f}), Vec3(x, 0.155f, 0.104f), id, Vec3(1.f), Color::White(), kShoes);
    // Hair over the crown and the back of the head, in its style.
    if (hair != Hair::Bald)
        b.Add(*eng::Mesh::Sphere(0.125f, 10, 6), Vec3(0.f, 0.175f, -0.02f), id,
              hair == Hair::Curly ? Vec3(1.12f, 0.95f, 1.12f) : Vec3(0.95f, 0.72f, 1.f), Color::White(),
              kHair);
    if (hair == Hair::Long)
        b.Add(*BoxM({0.23f, 0.22f, 0.08f}), Vec3(0.f, 0.06f, -0.1f), id, Vec3(1.f), Color::White(), kHair);
    if (hair == Hair::Bun)
        b.Add(*eng::Mesh::Sphere(0.06f, 8, 6), Vec3(0.f, 0.25f, -0.1f), id, Vec3(1.f), Color::White(), kHair);
    if (glasses)
        b.Add(*BoxM({0.2f, 0.035f, 0.02f}), Vec3(0.f, 0.155f, 0.113f), id, Vec3(1.f), Color::White(), kShoes);
    switch (hat) {
        case Headwear::Cap:
            b.Add(*eng::Mesh::Cylinder(0.125f, 0.08f, 10), Vec3(0.f, 0.25f, 0.f), id, Vec3(1.f),
                  Color::White(), kAccent);
            b.Add(*BoxM({0.2f, 0.02f, 0.11f}), Vec3(0.f, 0.215f, 0.12f), id, Vec3(1.f), Color::White(),
                  kAccent);
            break;
        case Headwear::Helmet:
            b.Add(*eng::Mesh::Sphere(0.15f, 10, 6), Vec3(0.f, 0.2f, -0.01f), id, Vec3(1.f, 0.78f, 1.12f),
                  Color::White(), kAccent);
            b.Add(*eng::Mesh::Cylinder(0.19f, 0.02f, 10), Vec3(0.f, 0.17f, -0.03f), id, Vec3(1.f, 1.f, 1.15f),
                  Color::White(), kAccent);
            break;
        case Headwear::HardHat:
            b.Add(*eng::Mesh::Sphere(0.14f, 10, 6), Vec3(0.f, 0.21f, 0.f), id, Vec3(1.f, 0.7f, 1.05f),
                  Color::White(), kAccent);
            b.Add(*BoxM({0.26f, 0.02f, 0.3f}), Vec3(0.f, 0.2f, 0.02f), id, Vec3(1.f), Color::White(),
                  kAccent);
            break;
        case Headwear::None:
            break;
    }
    if (bandage)
        b.Add(*eng::Mesh::Cylinder(0.127f, 0.05f, 10), Vec3(0.f, 0.16f, 0.f), id, Vec3(0.92f, 1.f, 1.02f),
              Color::White(), kBandage);
    return b.Build("PersonHead");
}

// Built on the first call and then shared. The reference is not const because HeadMesh stores new
// heads in it.
BodyMeshes& Meshes() {
    static BodyMeshes m = [] {
        BodyMeshes r;
        const Quat id(1, 0, 0, 0);
        r.torso = BuildTorso(false);
        r.torsoStriped = BuildTorso(true);
        {
            // Limb meshes hang down from their own joint at the origin, so turning the node swings
            // the limb about its upper end. This one ends at -0.14 - 0.15 = -0.29, where AddPerson
            // places the elbow.
            eng::MeshBuilder b;  // from the shoulder
            b.Add(*BoxM({0.11f, 0.3f, 0.12f}), Vec3(0.f, -0.14f, 0.f), id, Vec3(1.f), Color::White(), kShirt);
            r.upperArm = b.Build("PersonUpperArm");
        }
        {
            // The hand box is centred at -0.29, the height at which ArmPerson puts the rifle; move
            // both together.
            eng::MeshBuilder b;  // from the elbow: sleeve, wrist, hand
            b.Add(*BoxM({0.1f, 0.1f, 0.11f}), Vec3(0.f, -0.04f, 0.f), id, Vec3(1.f), Color::White(), kShirt);
            b.Add(*BoxM({0.085f, 0.16f, 0.09f}), Vec3(0.f, -0.16f, 0.f), id, Vec3(1.f), Color::White(),
                  kSkin);
            b.Add(*BoxM({0.075f, 0.1f, 0.05f}), Vec3(0.f, -0.29f, 0.01f), id, Vec3(1.f), Color::White(),
                  kSkin);
            r.forearm = b.Build("PersonForearm");
        }
        {
            // Runs down to -0.45, just past the knee joint at -0.44, so the knee keeps no gap when
            // it is straight.
            eng::MeshBuilder b;  // from the hip joint
            b.Add(*BoxM({0.16f, 0.46f, 0.17f}), Vec3(0.f, -0.22f, 0.f), id, Vec3(1.f), Color::White(),
                  kTrousers);
            r.thigh = b.Build("PersonThigh");
        }
        {
            eng::MeshBuilder b;  // from the knee down to the shoe
            b.Add(*BoxM({0.135f, 0.4f, 0.145f}), Vec3(0.f, -0.2f, 0.f), id, Vec3(1.f), Color::White(),
                  kTrousers);
            b.Add(*BoxM({0.13f, 0.08f, 0.25f}), Vec3(0.f, -0.44f, 0.05f), id, Vec3(1.f), Color::White(),
                  kShoes);
            r.shin = b.Build("PersonShin");
        }
        r.blood = eng::Mesh::Cylinder(0.42f, 0.01f, 14);
        return r;
    }();
    return m;
}

eng::MeshPtr HeadMesh(const PersonLook& look, bool bandage) {
    auto& heads = Meshes().heads;
    const int key =
        ((static_cast<int>(look.hat) * 2 + (bandage ? 1 : 0)) * 8 + static_cast<int>(look.hairStyle)) * 2 +
        (look.glasses ? 1 : 0);
    auto it = heads.find(key);
    if (it != heads.end()) return it->second;
    return heads[key] = BuildHead(look.hat, bandage, look.hairStyle, look.glasses);
}

// Gives, for example, "0.870,0.690,0.530,1.000;". Colours that agree to three decimals get the
// same key, and so share materials.
std::string ColorKey(Color c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.3f;", c.r, c.g, c.b, c.a);
    return buf;
}

// One set of materials per look, shared by every figure that wears it.
const std::vector<eng::MaterialPtr>& MaterialsFor(const PersonLook& look) {
    // Keyed by the six colours alone, since hat and stripes pick meshes and not materials. Map
    // elements stay where they are when others are added, so the reference handed out remains good
    // after later calls.
    static std::map<std::string, std::vector<eng::MaterialPtr>> cache;
    const std::string key = ColorKey(look.skin) + ColorKey(look.hair) + ColorKey(look.shirt) +
                            ColorKey(look.trousers) + ColorKey(look.shoes) + ColorKey(look.accent);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    static const eng::MaterialPtr bandage = [] {
        auto m = eng::Material::Create("personBandage", Color(0.96f, 0.96f, 0.94f, 1.f));
        m->smoothness = 0.1f;
        return m;
    }();
    std::vector<eng::MaterialPtr> mats(kSlotCount);
    // Listed in the order of the Slot enum, because one index picks the colour, the name and the
    // slot. A new coloured slot needs an entry in both arrays and in the key above, and must come
    // before kBandage.
    const Color colours[] = {look.skin, look.hair, look.shirt, look.trousers, look.shoes, look.accent};
    const char* names[] = {"personSkin",     "personHair",  "personShirt",
                           "personTrousers", "personShoes", "personAccent"};
    // Stops short of kBandage, whose material does not depend on the look and is shared by all of
    // them.
    for (int i = 0; i < kBandage; ++i) {
        mats[static_cast<size_t>(i)] = eng::Material::Create(names[i], colours[i]);
        mats[static_cast<size_t>(i)]->smoothness = i == kSkin ? 0.35f : 0.15f;
    }
    mats[kBandage] = bandage;
    // The assignment yields the element inside the map, so the caller gets a reference to the
    // cached list and not to the local one.
    return cache[key] = std::move(mats);
}

GameObject* Node(const std::string& name, GameObject* parent, Vec3 at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    return o;
}

GameObject* Part(const std::string& name, GameObject* parent, Vec3 at, const eng::MeshPtr& mesh,
                 const std::vector<eng::MaterialPtr>& mats) {
    GameObject* o = Node(name, parent, at);
    auto* r = o->AddComponent<eng::SkinnedMeshRenderer>(mesh);
    r->sharedMaterials = mats;
    return o;
}

// ------------------------------------------------------------------ poses and clips

const std::string kBody = "Body", kHips = "Body/Hips", kTorso = "Body/Hips/Torso",
                  kHead = "Body/Hips/Torso/Head", kArmL = "Body/Hips/Torso/ArmL",
                  kForeL = "Body/Hips/Torso/ArmL/ForearmL", kArmR = "Body/Hips/Torso/ArmR",
                  kForeR = "Body/Hips/Torso/ArmR/ForearmR", kLegL = "Body/Hips/LegL",
                  kShinL = "Body/Hips/LegL/ShinL", kLegR = "Body/Hips/LegR", kShinR = "Body/Hips/LegR/ShinR";

// Joint angles in degrees. Negative x swings a limb forwards; a positive x on a shin bends the knee.
struct Pose {
    // bodyPos is an offset of the Body node; the other fields are turns. Body sits at the figure's
    // origin, so turning it tips the whole person about the feet.
    Vec3 bodyPos{0.f}, body{0.f}, torso{0.f}, head{0.f};
    // The z angles hold the arms 6 degrees away from the sides: outwards is negative on the left
    // and positive on the right. The -8 on x bends the elbows a little.
    Vec3 armL{0.f, 0.f, -6.f}, foreL{-8.f, 0.f, 0.f}, armR{0.f, 0.f, 6.f}, foreR{-8.f, 0.f, 0.f};
    Vec3 legL{0.f}, shinL{0.f}, legR{0.f}, shinR{0.f};
};

// Lying on the back with the hips over the root: the body turns about the feet, so it is moved
// back by the turned hip height and lifted by half the body's depth.
Vec3 HipsAtRoot(float bodyPitch, float lift) {
    // Finds where the turned body would carry the hips and shifts it by the opposite amount. For a
    // pitch of -90 the hips go to z = -0.92, so the result is (0, lift, 0.92) and they end up
    // straight above the root.
    const Vec3 hips = eng::Euler(bodyPitch, 0.f, 0.f) * Vec3(0.f, kHipHeight, 0.f);
    return Vec3(-hips.x, lift - hips.y, -hips.z);
}

// Writes all twelve tracks for each pose, even those at rest, so a clip does not inherit a joint
// angle from the one played before. A field added to Pose has no effect until it gets a line here.
// Hips is not keyed and keeps its built height.
void Key(eng::AnimationClip& c, float t, const Pose& p) {
    c.AddPositionKey(kBody, t, p.bodyPos);
    c.AddEulerKey(kBody, t, p.body);
    c.AddEulerKey(kTorso, t, p.torso);
    c.AddEulerKey(kHead, t, p.head);
    c.AddEulerKey(kArmL, t, p.armL);
    c.AddEulerKey(kForeL, t, p.foreL);
    c.AddEulerKey(kArmR, t, p.armR);
    c.AddEulerKey(kForeR, t, p.foreR);
    c.AddEulerKey(kLegL, t, p.legL);
    c.AddEulerKey(kShinL, t, p.shinL);
    c.AddEulerKey(kLegR, t, p.legR);
    c.AddEulerKey(kShinR, t, p.shinR);
}

// Legs and forearms change sides whole, but the upper arms swap only their x swing: z leans
// outwards with opposite signs on the two sides, and swapping it would push the arms into the
// torso. Body, torso and head stay as they are.
Pose Mirror(Pose p) {
    std::swap(p.legL, p.legR);
    std::swap(p.shinL, p.shinR);
    std::swap(p.armL.x, p.armR.x);
    std::swap(p.foreL, p.foreR);
    return p;
}

// One extreme of a step, left leg forwards. With the walk's values the left thigh is at -24 and
// its knee at 28 / 4 = 7, the right thigh at 24 * 0.8 = 19.2 with the full 28 at the knee. The
// arms swing against the legs: left 22 back, right 22 forwards.
Pose Stride(float leg, float knee, float arm, float elbow, float lean) {
    Pose p;
    p.torso = {lean, 0.f, 0.f};
    p.legL = {-leg, 0.f, 0.f};
    p.shinL = {knee * 0.25f, 0.f, 0.f};
    p.legR = {leg * 0.8f, 0.f, 0.f};
    p.shinR = {knee, 0.f, 0.f};
    p.armL.x = arm;
    p.armR.x = -arm;
    p.foreL = {elbow, 0.f, 0.f};
    p.foreR = {elbow, 0.f, 0.f};
    return p;
}

// One full cycle from a single stride: the stride, legs passing, the mirrored stride, passing
// again, then the first pose once more so that the loop closes without a jump. At the passing keys
// the body is raised by bob and both knees take half the rear knee's bend, 14 degrees for the
// walk. Torso lean and elbows stay as in the stride.
eng::AnimationClipPtr Cycle(const std::string& name, float length, Pose a, float bob) {
    auto c = eng::AnimationClip::Create(name, length, eng::WrapMode::Loop);
    Pose mid = a;
    mid.legL = mid.legR = Vec3(0.f);
    mid.shinL = mid.shinR = {a.shinR.x * 0.5f, 0.f, 0.f};
    mid.armL.x = mid.armR.x = 0.f;
    mid.bodyPos = {0.f, bob, 0.f};
    Pose b = Mirror(a);
    Key(*c, 0.f, a);
    Key(*c, length * 0.25f, mid);
    Key(*c, length * 0.5f, b);
    Key(*c, length * 0.75f, mid);
    Key(*c, length, a);
    return c;
}

// Flat on the back with the feet still at the root, so the hips lie 0.92 behind it. The falling
// clips need this, as they begin upright and tip about the feet.
Pose Fallen() {
    Pose p;
    p.body = {-90.f, 0.f, 0.f};
    p.bodyPos = {0.f, 0.12f, 0.f};  // turned about the feet
    p.armL = {0.f, 0.f, -70.f};
    p.armR = {0.f, 0.f, 55.f};
    p.foreL = {-20.f, 0.f, 0.f};
    p.legR = {-12.f, 0.f, 0.f};
    p.shinR = {25.f, 0.f, 0.f};
    p.head = {0.f, 25.f, 0.f};
    return p;
}

// Fallen, but slid so that the hips are over the root. Going from the end of "GotShot" or
// "Stumble" to "lying" therefore moves the figure by the hip height, 0.92, unless the root is
// moved as well.
Pose LyingPose() {
    Pose p = Fallen();
    p.bodyPos = HipsAtRoot(-90.f, 0.12f);
    return p;
}

Pose CarriedPose() {
    Pose p;
    p.body = {-72.f, 0.f, 0.f};
    p.bodyPos = HipsAtRoot(-72.f, 0.f);
    p.head = {-28.f, 0.f, 0.f};
    // Angles add up along the chain: -72 for the body and -88 here make -160, so the thighs point
    // almost straight up, and the 92 at the left knee brings that shin back to -68, nearly level.
    p.legL = p.legR = {-88.f, 0.f, 0.f};
    p.shinL = {92.f, 0.f, 0.f};
    p.shinR = {98.f, 0.f, 0.f};
    p.armL = {-40.f, 0.f, 25.f};  // resting on the belly
    p.foreL = {-60.f, 0.f, 0.f};
    p.armR = {70.f, 0.f, 8.f};  // hanging loose
    p.foreR = {-10.f, 0.f, 0.f};
    return p;
}

struct Clips {
    eng::AnimationClipPtr idle, walk, run, gotShot, stumble, lying, carried;
};

// Built once and shared by all figures. The names are what callers play by and their capitals are
// not uniform ("Walk" but "run"), so copy them exactly.
const Clips& AllClips() {
    static const Clips clips = [] {
        using eng::AnimationClip;
        Clips r;
        {
            auto c = AnimationClip::Create("idle", 2.4f, eng::WrapMode::Loop);
            Pose a, b;
            b.torso = {2.f, 0.f, 0.f};
            b.head = {-3.f, 6.f, 0.f};
            b.armL.z = -8.f;
            b.armR.z = 8.f;
            Key(*c, 0.f, a);
            Key(*c, 1.2f, b);
            Key(*c, 2.4f, a);
            r.idle = c;
        }
        r.walk = Cycle("Walk", 1.f, Stride(24.f, 28.f, 22.f, -18.f, 2.f), 0.03f);
        r.run = Cycle("run", 0.6f, Stride(45.f, 85.f, 45.f, -85.f, 14.f), 0.06f);
        {
            // The fall is complete at 0.85 of the 1 second, and ClampForever keeps that last pose,
            // so the figure stays down.
            auto c = AnimationClip::Create("GotShot", 1.f, eng::WrapMode::ClampForever);
            Pose hit;
            hit.torso = {-18.f, 0.f, 0.f};
            hit.head = {-25.f, 0.f, 0.f};
            hit.armL = {-50.f, 0.f, -50.f};
            hit.armR = {-40.f, 0.f, 60.f};
            Pose buckle;
            buckle.body = {-30.f, 0.f, 0.f};
            buckle.bodyPos = {0.f, -0.05f, 0.f};
            buckle.legL = buckle.legR = {-25.f, 0.f, 0.f};
            buckle.shinL = buckle.shinR = {45.f, 0.f, 0.f};
            buckle.armL = {-90.f, 0.f, -40.f};
            buckle.armR = {-80.f, 0.f, 45.f};
            Key(*c, 0.f, Pose());
            Key(*c, 0.15f, hit);
            Key(*c, 0.5f, buckle);
            Key(*c, 0.85f, Fallen());
            r.gotShot = c;
        }
        {
            // Pitched forwards first, then reeling back, and down at 1.3 seconds. It ends in the
            // same pose as "GotShot" and is held the same way.
            auto c = AnimationClip::Create("Stumble", 1.6f, eng::WrapMode::ClampForever);
            Pose struck;
            struck.body = {6.f, 0.f, 12.f};
            struck.torso = {20.f, 0.f, 0.f};
            struck.armL = {-90.f, 0.f, -45.f};
            struck.armR = {-50.f, 0.f, 70.f};
            struck.legL = {-35.f, 0.f, 0.f};
            struck.shinR = {40.f, 0.f, 0.f};
            Pose stagger;
            stagger.body = {-20.f, 0.f, -8.f};
            stagger.torso = {-10.f, 0.f, 0.f};
            stagger.armL = {-120.f, 0.f, -30.f};
            stagger.armR = {-100.f, 0.f, 30.f};
            stagger.legR = {-30.f, 0.f, 0.f};
            stagger.shinL = {50.f, 0.f, 0.f};
            Key(*c, 0.f, Pose());
            Key(*c, 0.25f, struck);
            Key(*c, 0.7f, stagger);
            Key(*c, 1.3f, Fallen());
            r.stumble = c;
        }
        {
            auto c = AnimationClip::Create("lying", 3.f, eng::WrapMode::Loop);
            Pose a = LyingPose(), b = a;
            b.torso = {-2.5f, 0.f, 0.f};
            b.head = {0.f, 30.f, 0.f};
            b.foreL = {-28.f, 0.f, 0.f};
            Key(*c, 0.f, a);
            Key(*c, 1.5f, b);
            Key(*c, 3.f, a);
            r.lying = c;
        }
        {
            auto c = AnimationClip::Create("carried", 1.6f, eng::WrapMode::Loop);
            Pose a = CarriedPose(), b = a;
            b.armR.x = 62.f;
            b.shinL.x = 100.f;
            b.shinR.x = 92.f;
            b.head = {-24.f, 8.f, 0.f};
            Key(*c, 0.f, a);
            Key(*c, 0.8f, b);
            Key(*c, 1.6f, a);
            r.carried = c;
        }
        return r;
    }();
    return clips;
}

// Both walking bools rest at false and the default state is Idle, so a new walker stands until
// "Walk" is set. No transition leads out of Stumble, so clearing that bool does not bring the
// person back to their feet.
const eng::AnimatorControllerPtr& WalkerController() {
    static const eng::AnimatorControllerPtr c = [] {
        using Mode = eng::AnimatorController::ConditionMode;
        using Type = eng::AnimatorController::ParamType;
        const Clips& clips = AllClips();
        auto ctrl = eng::AnimatorController::Create("person");
        ctrl->AddParameter("Walk", Type::Bool).AddParameter("Stumble", Type::Bool);
        ctrl->AddState("Idle", clips.idle)
            .AddState("Walk", clips.walk)
            .AddState("Stumble", clips.stumble, 1.f, false);
        ctrl->defaultState = "Idle";
        ctrl->AddTransition("*", "Stumble", {{"Stumble", Mode::If}});
        // The extra test on "Stumble" keeps walking and standing from competing with the fall when
        // both bools change at once.
        ctrl->AddTransition("Idle", "Walk", {{"Walk", Mode::If}, {"Stumble", Mode::IfNot}});
        ctrl->AddTransition("Walk", "Idle", {{"Walk", Mode::IfNot}, {"Stumble", Mode::IfNot}});
        return ctrl;
    }();
    return c;
}

Color Rgb(float r, float g, float b) {
    return Color(r, g, b, 1.f);
}

Color Scale3(Color c, float k) {
    return Color(c.r * k, c.g * k, c.b * k, c.a);
}

}  // namespace

PersonLook CivilianLook(int index) {
    struct Row {
        Color skin, hair, shirt, trousers;
        Hair style;
        bool glasses;
        Headwear hat;
    };
    static const Row rows[] = {
        {Rgb(0.87f, 0.69f, 0.53f), Rgb(0.25f, 0.16f, 0.08f), Rgb(0.85f, 0.25f, 0.2f), Rgb(0.2f, 0.25f, 0.4f),
         Hair::Short, false, Headwear::None},
        {Rgb(0.55f, 0.38f, 0.26f), Rgb(0.08f, 0.06f, 0.05f), Rgb(0.95f, 0.8f, 0.25f), Rgb(0.3f, 0.3f, 0.32f),
         Hair::Curly, false, Headwear::None},
        {Rgb(0.94f, 0.78f, 0.65f), Rgb(0.78f, 0.6f, 0.3f), Rgb(0.25f, 0.6f, 0.35f), Rgb(0.45f, 0.35f, 0.25f),
         Hair::Long, false, Headwear::None},
        {Rgb(0.36f, 0.24f, 0.16f), Rgb(0.05f, 0.05f, 0.05f), Rgb(0.9f, 0.9f, 0.92f), Rgb(0.15f, 0.15f, 0.18f),
         Hair::Bald, true, Headwear::None},
        {Rgb(0.8f, 0.6f, 0.45f), Rgb(0.55f, 0.2f, 0.1f), Rgb(0.55f, 0.3f, 0.7f), Rgb(0.2f, 0.35f, 0.55f),
         Hair::Bun, false, Headwear::None},
        {Rgb(0.9f, 0.74f, 0.6f), Rgb(0.6f, 0.6f, 0.62f), Rgb(0.3f, 0.55f, 0.8f), Rgb(0.7f, 0.62f, 0.45f),
         Hair::Short, true, Headwear::None},
        {Rgb(0.62f, 0.45f, 0.32f), Rgb(0.12f, 0.08f, 0.05f), Rgb(0.12f, 0.45f, 0.45f),
         Rgb(0.85f, 0.82f, 0.74f), Hair::Long, false, Headwear::None},
        {Rgb(0.93f, 0.8f, 0.7f), Rgb(0.85f, 0.4f, 0.15f), Rgb(0.2f, 0.2f, 0.22f), Rgb(0.5f, 0.12f, 0.14f),
         Hair::Short, false, Headwear::Cap},
        {Rgb(0.45f, 0.3f, 0.2f), Rgb(0.1f, 0.08f, 0.06f), Rgb(0.95f, 0.55f, 0.6f), Rgb(0.25f, 0.25f, 0.3f),
         Hair::Bun, true, Headwear::None},
        {Rgb(0.82f, 0.64f, 0.5f), Rgb(0.9f, 0.9f, 0.88f), Rgb(0.45f, 0.35f, 0.25f), Rgb(0.3f, 0.3f, 0.28f),
         Hair::Bald, true, Headwear::None},
        {Rgb(0.7f, 0.52f, 0.38f), Rgb(0.2f, 0.12f, 0.06f), Rgb(0.95f, 0.5f, 0.15f), Rgb(0.15f, 0.25f, 0.45f),
         Hair::Curly, false, Headwear::None},
        {Rgb(0.88f, 0.7f, 0.56f), Rgb(0.32f, 0.2f, 0.1f), Rgb(0.35f, 0.4f, 0.2f), Rgb(0.7f, 0.68f, 0.6f),
         Hair::Short, false, Headwear::Cap},
    };
    constexpr int n = static_cast<int>(sizeof rows / sizeof rows[0]);
    const Row& r = rows[((index % n) + n) % n];
    PersonLook l{r.skin, r.hair, r.shirt, r.trousers};
    l.hairStyle = r.style;
    l.glasses = r.glasses;
    l.hat = r.hat;
    if (r.hat == Headwear::Cap) l.accent = Scale3(r.shirt, 0.6f);
    return l;
}

PersonLook OfficerLook(int index) {
    static const Color skins[] = {Rgb(0.82f, 0.63f, 0.48f), Rgb(0.42f, 0.28f, 0.18f),
                                  Rgb(0.93f, 0.78f, 0.66f), Rgb(0.64f, 0.46f, 0.32f)};
    static const Color hairs[] = {Rgb(0.12f, 0.08f, 0.05f), Rgb(0.05f, 0.05f, 0.05f), Rgb(0.7f, 0.5f, 0.25f),
                                  Rgb(0.3f, 0.18f, 0.08f)};
    const int i = ((index % 4) + 4) % 4;
    PersonLook l{skins[i], hairs[i], Rgb(0.16f, 0.24f, 0.5f), Rgb(0.1f, 0.12f, 0.2f)};
    l.accent = Rgb(0.08f, 0.1f, 0.22f);
    l.hat = Headwear::Cap;
    l.hairStyle = i == 2 ? Hair::Bun : Hair::Short;
    l.glasses = i == 3;
    return l;
}

PersonLook OfficerLook() {
    return OfficerLook(0);
}

PersonLook FirefighterLook() {
    PersonLook l{Rgb(0.86f, 0.68f, 0.52f), Rgb(0.2f, 0.12f, 0.06f), Rgb(0.2f, 0.18f, 0.14f),
                 Rgb(0.2f, 0.18f, 0.14f)};
    // The accent colours the helmet and the chest bands alike; they cannot differ without another
    // slot.
    l.accent = Rgb(0.95f, 0.78f, 0.1f);
    l.hat = Headwear::Helmet;
    l.stripes = true;
    return l;
}

PersonLook ParamedicLook() {
    PersonLook l{Rgb(0.6f, 0.42f, 0.3f), Rgb(0.06f, 0.05f, 0.04f), Rgb(0.2f, 0.55f, 0.3f),
                 Rgb(0.15f, 0.35f, 0.2f)};
    l.accent = Rgb(0.95f, 0.95f, 0.5f);
    l.stripes = true;
    return l;
}

PersonLook WorkerLook() {
    PersonLook l{Rgb(0.84f, 0.64f, 0.5f), Rgb(0.35f, 0.22f, 0.1f), Rgb(1.f, 0.55f, 0.1f),
                 Rgb(0.22f, 0.28f, 0.38f)};
    l.accent = Rgb(1.f, 0.85f, 0.15f);
    l.hat = Headwear::HardHat;
    l.stripes = true;
    return l;
}

PersonLook GuardLook() {
    PersonLook l{Rgb(0.5f, 0.35f, 0.24f), Rgb(0.05f, 0.05f, 0.05f), Rgb(0.55f, 0.58f, 0.62f),
                 Rgb(0.12f, 0.12f, 0.14f)};
    l.accent = Rgb(0.12f, 0.12f, 0.14f);
    l.hat = Headwear::Cap;
    return l;
}

PersonLook DriverLook() {
    PersonLook l{Rgb(0.9f, 0.72f, 0.58f), Rgb(0.3f, 0.2f, 0.1f), Rgb(0.3f, 0.45f, 0.75f),
                 Rgb(0.18f, 0.2f, 0.26f)};
    return l;
}

PersonLook CriminalLook(int index) {
    PersonLook l{Rgb(0.06f, 0.06f, 0.07f), Rgb(0.05f, 0.05f, 0.05f), Rgb(0.16f, 0.16f, 0.18f),
                 Rgb(0.14f, 0.2f, 0.32f)};
    l.accent = Rgb(0.75f, 0.1f, 0.08f);
    l.stripes = true;
    switch (((index % 4) + 4) % 4) {
        case 1:  // leather jacket, bare head
            l.skin = Rgb(0.55f, 0.38f, 0.26f);
            l.shirt = Rgb(0.07f, 0.06f, 0.06f);
            l.trousers = Rgb(0.3f, 0.32f, 0.2f);
            l.accent = Rgb(0.45f, 0.45f, 0.47f);
            l.hairStyle = Hair::Short;
            break;
        case 2:  // red tracksuit, a cap and dark glasses
            l.skin = Rgb(0.9f, 0.72f, 0.58f);
            l.hair = Rgb(0.55f, 0.35f, 0.15f);
            l.shirt = Rgb(0.62f, 0.1f, 0.1f);
            l.trousers = Rgb(0.28f, 0.28f, 0.3f);
            l.accent = Rgb(0.06f, 0.06f, 0.07f);
            l.hat = Headwear::Cap;
            l.glasses = true;
            l.stripes = false;
            break;
        case 3:  // field jacket, shaved head
            l.skin = Rgb(0.36f, 0.24f, 0.16f);
            l.shirt = Rgb(0.25f, 0.3f, 0.18f);
            l.trousers = Rgb(0.08f, 0.08f, 0.09f);
            l.accent = Rgb(0.1f, 0.1f, 0.1f);
            l.hairStyle = Hair::Bald;
            break;
        default:
            break;
    }
    return l;
}

PersonLook CriminalLook() {
    return CriminalLook(0);
}

// Does nothing for a null person or one without the right forearm at this path. The rifle becomes
// a child of the forearm and follows its clips. Nothing checks for an earlier rifle, so a second
// call adds another.
void ArmPerson(GameObject* person) {
    GameObject* hand = person ? person->FindChild("Body/Hips/Torso/ArmR/ForearmR") : nullptr;
    if (!hand) return;
    // Unlike the body, the rifle carries its colours in the mesh and is drawn with a single white
    // material, so it needs no slots.
    static const eng::MeshPtr rifle = [] {
        eng::MeshBuilder b;  // held by the grip, along +z
        const Quat id(1, 0, 0, 0);
        const Color steel(0.22f, 0.22f, 0.24f, 1.f), stock(0.08f, 0.08f, 0.08f, 1.f);
        b.Add(*BoxM({0.06f, 0.1f, 0.5f}), Vec3(0.f, 0.f, 0.15f), id, Vec3(1.f), steel);
        b.Add(*BoxM({0.035f, 0.035f, 0.28f}), Vec3(0.f, 0.02f, 0.52f), id, Vec3(1.f), steel);
        b.Add(*BoxM({0.05f, 0.14f, 0.06f}), Vec3(0.f, -0.1f, 0.1f), id, Vec3(1.f), stock);
        return b.Build("PersonRifle");
    }();
    static const eng::MaterialPtr look = eng::Material::Create("personRifle", Color::White());
    GameObject* gun = Node("Rifle", hand, {0.f, -0.29f, 0.04f});
    gun->AddComponent<eng::SkinnedMeshRenderer>(rifle, look);
}

GameObject* AddPerson(GameObject* parent, const std::string& name, const PersonLook& look, PersonPose pose,
                      Vec3 feet, float yawDeg) {
    const BodyMeshes& m = Meshes();
    const std::vector<eng::MaterialPtr>& mats = MaterialsFor(look);
    const bool lying = pose == PersonPose::Lying;

    GameObject* root = GameObject::Create(name, parent);
    root->transform().SetPosition(feet);
    root->transform().SetEulerAngles({0.f, yawDeg, 0.f});

    GameObject* body = Node("Body", root, Vec3(0.f));
    GameObject* hips = Node("Hips", body, {0.f, kHipHeight, 0.f});
    GameObject* torso = Part("Torso", hips, Vec3(0.f), look.stripes ? m.torsoStriped : m.torso, mats);
    Part("Head", torso, {0.f, 0.62f, 0.f}, HeadMesh(look, lying), mats);
    for (float side : {-1.f, 1.f}) {
        const std::string s = side < 0.f ? "L" : "R";
        GameObject* arm = Part("Arm" + s, torso, {side * 0.265f, 0.54f, 0.f}, m.upperArm, mats);
        Part("Forearm" + s, arm, {0.f, -0.29f, 0.f}, m.forearm, mats);
        GameObject* leg = Part("Leg" + s, hips, {side * 0.1f, 0.f, 0.f}, m.thigh, mats);
        Part("Shin" + s, leg, {0.f, -0.44f, 0.f}, m.shin, mats);
    }

    if (lying) {
        static const eng::MaterialPtr blood = [] {
            auto b = eng::Material::Create("bloodPatch", Color(0.45f, 0.03f, 0.03f, 1.f));
            b->smoothness = 0.8f;
            return b;
        }();
        GameObject* patch = Node("Blood", root, {0.12f, 0.012f, -0.3f});
        patch->transform().SetLocalScale({1.f, 1.f, 1.5f});
        patch->AddComponent<eng::MeshRenderer>(m.blood, blood);
    }

    if (pose == PersonPose::Standing || pose == PersonPose::Walking || pose == PersonPose::Running)
        AddContactShade(root, 0.9f, 0.9f, 0.5f);
    const Clips& clips = AllClips();
    if (pose == PersonPose::Walking) {
        auto* animator = root->AddComponent<eng::Animator>();
        animator->SetRuntimeAnimatorController(WalkerController());
        animator->SetBool("Walk", true);
        // A passer-by's limbs only show: nobody needs them posed where no camera sees them.
        animator->cullingMode = eng::Animator::CullingMode::CullUpdateTransforms;
        return root;
    }
    auto* anim = root->AddComponent<eng::Animation>();
    for (const auto& c :
         {clips.idle, clips.walk, clips.run, clips.gotShot, clips.stumble, clips.lying, clips.carried})
        anim->AddClip(c);
    switch (pose) {
        case PersonPose::Running:
            anim->clip = clips.run;
            break;
        case PersonPose::Lying:
            anim->clip = clips.lying;
            break;
        case PersonPose::Carried:
            anim->clip = clips.carried;
            break;
        default:
            anim->clip = clips.idle;
            break;
    }
    anim->playAutomatically = true;
    anim->cullingMode = eng::CullingMode::CullUpdateTransforms;  // as the walkers' limbs
    anim->Play();
    return root;
}

}  // namespace content
