#include "content/city/Hazards.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/city/CityLayers.h"
#include "content/city/Geometry.h"
#include "content/services/ClipSynth.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleLook.h"
#include "engine/render/ParticleSystem.h"
#include "game/levels/EdgeClimbTriggerActivate.h"
#include "game/levels/MeteorFall.h"
#include "game/levels/RandomForceScript.h"
#include "game/levels/SimpleRotate.h"
#include "game/levels/spwanMeteor.h"
#include "game/levels/waterCollideCheck.h"

namespace content {

using namespace geo;

// The Vec2's y is the scene's z. The test is a widened rectangle with square corners and its edges
// left out: a margin of 3 covers x from 149 to 187 and z from -39 to -5. A negative margin shrinks
// the area instead.
bool NearPond(Vec2 p, float margin) {
    return p.x > kPondMin.x - margin && p.x < kPondMax.x + margin && p.y > kPondMin.y - margin &&
           p.y < kPondMax.y + margin;
}

namespace {

// Sub-mesh 1 has two meanings, settled by the material list the renderer gets. A mesh that uses
// kGlow needs fieldMaterials and one that uses kWater needs pondMaterials; swapping them would
// turn lamps into water.
enum Slot { kLit = 0, kWater = 1, kGlow = 1 };  // the pond has no lamps, the field no water

constexpr Color kMud = Rgb(120, 100, 70);
constexpr Color kSand = Rgb(176, 160, 120);
constexpr Color kReed = Rgb(70, 110, 50);
constexpr Color kPlank = Rgb(128, 92, 60);
constexpr Color kStone = Rgb(128, 126, 120);
constexpr Color kScorch = Rgb(46, 40, 36);

struct HazardModels {
    eng::MeshPtr pond, field, rock, fireball, buoy, pumpTower, pumpRotor;
    std::vector<eng::MaterialPtr> pondMaterials, fieldMaterials;
    eng::MaterialPtr rockMaterial, particle;
};

eng::MeshPtr PondMesh() {
    eng::MeshBuilder b;
    Vec2 lo = kPondMin, hi = kPondMax;
    // A low bank of earth and stones round the water.
    const float rim = 0.7f, rimHeight = 0.14f;
    // AddWalls gives just the outer face of the bank; the four strips below make its flat top. The
    // first two strips run the full width with the corners and the other two fit between them, so
    // no strips overlap at the same height.
    AddWalls(b, {lo.x - rim, 0.f, lo.y - rim}, {hi.x + rim, rimHeight, hi.y + rim}, Vec2(1.f), kMud, kLit);
    for (const auto& [l, h] :
         std::array<std::pair<Vec2, Vec2>, 4>{{{{lo.x - rim, lo.y - rim}, {hi.x + rim, lo.y}},
                                               {{lo.x - rim, hi.y}, {hi.x + rim, hi.y + rim}},
                                               {{lo.x - rim, lo.y}, {lo.x, hi.y}},
                                               {{hi.x, lo.y}, {hi.x + rim, hi.y}}}})
        AddFloor(b, l, h, rimHeight, Scale(kMud, 1.15f), kLit);
    // The water, a darker middle where it deepens, and a sandy shore round it.
    AddFloor(b, lo, hi, kWaterLevel + 0.03f, Rgb(66, 124, 158), kWater);
    // Raised 1 cm over the main sheet, 0.08 against 0.07, so the two don't flicker through each
    // other.
    AddFloor(b, lo + Vec2(5.f), hi - Vec2(5.f), kWaterLevel + 0.04f, Rgb(42, 90, 128), kWater);
    // Each strip is widened by the rim on all sides, so the sand shows for 2.5 m beyond the bank's
    // outer edge. It also runs 0.7 m in under the water, where the higher water sheet hides it.
    const float shore = 2.5f;
    for (const auto& [l, h] :
         std::array<std::pair<Vec2, Vec2>, 4>{{{{lo.x - shore, lo.y - shore}, {hi.x + shore, lo.y}},
                                               {{lo.x - shore, hi.y}, {hi.x + shore, hi.y + shore}},
                                               {{lo.x - shore, lo.y}, {lo.x, hi.y}},
                                               {{hi.x, lo.y}, {hi.x + shore, hi.y}}}})
        AddFloor(b, l - Vec2(rim), h + Vec2(rim), 0.015f, kSand, kLit);
    // The seed is fixed, and the reeds, lily pads and stones all draw from this one sequence.
    // Adding or removing a draw moves everything placed after it.
    Dice dice(717);
    // Reeds in clumps along the banks, lily pads on the water, stones on the shore.
    for (int k = 0; k < 14; ++k) {
        // Clumps alternate between the banks that run along x and those that run along z. Keeping
        // t within 0.08 to 0.92 holds them off the corners: along x, from about 154.6 to 181.4.
        bool alongX = k % 2 == 0;
        float t = dice.Range(0.08f, 0.92f);
        // Two whole numbers pick the int overload, whose upper end is left out, so this is a coin
        // toss between 0 and 1. Writing 2.f would give fractions and nearly always the same side.
        float side = dice.Range(0, 2) ? 1.f : -1.f;
        Vec2 at = alongX ? Vec2(lo.x + (hi.x - lo.x) * t, side > 0 ? hi.y + 0.6f : lo.y - 0.6f)
                         : Vec2(side > 0 ? hi.x + 0.6f : lo.x - 0.6f, lo.y + (hi.y - lo.y) * t);
        for (int r = 0; r < 7; ++r) {
            // The stem's centre sits at half its height so that it stands on y = 0, and the brown
            // head goes another half height up, at the tip.
            float h = dice.Range(0.9f, 1.8f);
            Vec3 p(at.x + dice.Range(-0.7f, 0.7f), h * 0.5f, at.y + dice.Range(-0.7f, 0.7f));
            AddBox(b, p, {0.06f, h, 0.06f}, Scale(kReed, dice.Range(0.8f, 1.2f)), kLit,
                   eng::Euler(dice.Range(-10.f, 10.f), 0, dice.Range(-10.f, 10.f)));
            AddBox(b, p + Vec3(0, h * 0.5f, 0), {0.1f, 0.28f, 0.1f}, Rgb(100, 70, 40), kLit);
        }
    }
    for (int k = 0; k < 10; ++k) {
        // The 2 m inset is more than the largest pad's 0.8 m radius, so no pad reaches the bank.
        // At y = 0.10 the pads lie just over the darker water at 0.08.
        Vec3 p(dice.Range(lo.x + 2.f, hi.x - 2.f), kWaterLevel + 0.06f, dice.Range(lo.y + 2.f, hi.y - 2.f));
        AddShape(b, eng::Mesh::Cylinder(dice.Range(0.4f, 0.8f), 0.02f, 8), p, Quat(1, 0, 0, 0), Vec3(1.f),
                 Rgb(70, 130, 60), kLit);
    }
    for (int k = 0; k < 9; ++k) {
        // Odd stones go to the low-z shore and even ones to the high-z shore. Their centres start
        // 0.8 m out, past the 0.7 m bank.
        Vec3 p(dice.Range(lo.x - 2.f, hi.x + 2.f), 0.1f,
               k % 2 ? lo.y - dice.Range(0.8f, 2.f) : hi.y + dice.Range(0.8f, 2.f));
        AddShape(b, eng::Mesh::Sphere(dice.Range(0.3f, 0.7f), 6, 4), p,
                 eng::Euler(0, dice.Range(0.f, 90.f), 0), Vec3(1.f, 0.6f, 1.f),
                 Scale(kStone, dice.Range(0.8f, 1.1f)), kLit);
    }
    // A jetty from the west bank out over the water.
    float jz = (lo.y + hi.y) * 0.5f;
    // The deck runs from 2 m outside the west edge to 8 m inside it, with its top at 0.40, where
    // the dark seams below rest. BuildPond repeats these numbers for the jetty's collider, so
    // change both together.
    AddBox(b, {lo.x + 3.f, 0.32f, jz}, {10.f, 0.16f, 2.2f}, kPlank, kLit);
    for (int k = 0; k < 9; ++k)
        AddBox(b, {lo.x - 1.6f + static_cast<float>(k) * 1.1f, 0.41f, jz}, {0.06f, 0.02f, 2.2f},
               Scale(kPlank, 0.7f), kLit);
    for (float x : {lo.x + 1.f, lo.x + 4.f, lo.x + 7.5f})
        for (float s : {-1.f, 1.f})
            AddBox(b, {x, 0.2f, jz + s * 1.f}, {0.2f, 0.4f, 0.2f}, Scale(kPlank, 0.6f), kLit);
    return b.Build("Pond");
}

eng::MeshPtr FieldMesh() {
    // Scorched ground and old craters ringed with dark stones: nobody lingers here.
    eng::MeshBuilder b;
    Dice dice(4711);
    Vec3 c(0.f);  // round the trap's own origin
    // The 15 m radius matches the half width of the 30 m trigger volume in BuildMeteorTrap, so the
    // scorched disc shows roughly where the meteors are set off.
    AddShape(b, eng::Mesh::Cylinder(15.f, 0.02f, 20), c + Vec3(0, 0.01f, 0), Quat(1, 0, 0, 0), Vec3(1.f),
             Rgb(84, 92, 60), kLit);
    for (int k = 0; k < 7; ++k) {
        float a = dice.Range(0.f, 6.283f), r = dice.Range(3.f, 12.f);
        // Crater discs lie 1 cm above the field's own disc so that they show on top of it.
        Vec3 p = c + Vec3(std::cos(a) * r, 0.02f, std::sin(a) * r);
        float size = dice.Range(1.6f, 3.2f);
        AddShape(b, eng::Mesh::Cylinder(size, 0.02f, 12), p, Quat(1, 0, 0, 0), Vec3(1.f), kScorch, kLit);
        for (int s = 0; s < 8; ++s) {
            // Eight steps of 0.785 radians, an eighth of a turn each, close the ring; the jitter
            // of up to 0.2 keeps it uneven without letting neighbours change places.
            float q = static_cast<float>(s) * 0.785f + dice.Range(-0.2f, 0.2f);
            Vec3 at = p + Vec3(std::cos(q) * size, 0.1f, std::sin(q) * size);
            AddShape(b, eng::Mesh::Sphere(dice.Range(0.25f, 0.5f), 5, 4), at, Quat(1, 0, 0, 0),
                     Vec3(1.f, 0.7f, 1.f), Rgb(60, 56, 52), kLit);
        }
        AddShape(b, eng::Mesh::Sphere(size * 0.3f, 6, 4), p + Vec3(0, 0.1f, 0), Quat(1, 0, 0, 0),
                 Vec3(1.f, 0.5f, 1.f), Rgb(40, 34, 30), kLit);
        AddShape(b, eng::Mesh::Sphere(size * 0.12f, 5, 4), p + Vec3(0, 0.3f, 0), Quat(1, 0, 0, 0), Vec3(1.f),
                 Rgb(255, 120, 40), kGlow);  // an ember still glowing
    }
    return b.Build("MeteorField");
}

eng::MeshPtr RockMesh() {
    eng::MeshBuilder b;
    AddShape(b, eng::Mesh::Sphere(1.f, 8, 6), Vec3(0.f), eng::Euler(20, 30, 0), Vec3(1.f, 0.85f, 0.95f),
             Rgb(70, 56, 48), 0);
    // Each lump is a point 0.8 out from the middle, turned by a growing angle. With a radius of
    // 0.45 it stands out to 1.25, which breaks up the round outline of the unit sphere.
    for (int k = 0; k < 5; ++k)
        AddShape(b, eng::Mesh::Sphere(0.45f, 5, 4),
                 eng::Euler(static_cast<float>(k) * 70.f, static_cast<float>(k) * 50.f, 0) * Vec3(0, 0, 0.8f),
                 Quat(1, 0, 0, 0), Vec3(1.f), Rgb(90, 70, 56), 0);
    return b.Build("MeteorRock");
}

// A red and white marker buoy with a lamp on its mast, its origin at the waterline.
eng::MeshPtr BuoyMesh() {
    eng::MeshBuilder b;
    const Quat up(1, 0, 0, 0);
    AddShape(b, eng::Mesh::Cylinder(0.45f, 0.5f, 12), {0, 0.1f, 0}, up, Vec3(1.f), Rgb(210, 40, 36), kLit);
    // The white band is 1 cm wider than the red drum, so it stands proud instead of sharing its
    // surface.
    AddShape(b, eng::Mesh::Cylinder(0.46f, 0.14f, 12), {0, 0.28f, 0}, up, Vec3(1.f), Rgb(236, 236, 230),
             kLit);
    AddShape(b, eng::Mesh::Cone(0.38f, 0.6f, 12), {0, 0.65f, 0}, up, Vec3(1.f), Rgb(210, 40, 36), kLit);
    AddBox(b, {0, 1.15f, 0}, {0.06f, 0.5f, 0.06f}, Rgb(60, 60, 64), kLit);
    AddShape(b, eng::Mesh::Sphere(0.12f, 8, 6), {0, 1.45f, 0}, up, Vec3(1.f), Rgb(255, 200, 80), kGlow);
    return b.Build("Buoy");
}

// The wind pump on the pond's bank: a lattice tower and a tail vane (the rotor turns on its own).
eng::MeshPtr PumpTowerMesh() {
    eng::MeshBuilder b;
    const Color steel = Rgb(120, 124, 130);
    for (float sx : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f})
            AddBox(b, {sx * 0.55f, 3.5f, sz * 0.55f}, {0.1f, 7.1f, 0.1f}, steel, kLit,
                   eng::Euler(sz * 4.5f, 0, -sx * 4.5f));
    for (float y : {1.5f, 3.5f, 5.5f}) {
        // Braces shorten as they climb: 1.15 m wide at height 1.5, 0.95 at 3.5 and 0.75 at 5.5.
        float w = 1.3f - y * 0.1f;
        AddBox(b, {0, y, w * 0.5f}, {w, 0.06f, 0.06f}, steel, kLit);
        AddBox(b, {0, y, -w * 0.5f}, {w, 0.06f, 0.06f}, steel, kLit);
        AddBox(b, {w * 0.5f, y, 0}, {0.06f, 0.06f, w}, steel, kLit);
        AddBox(b, {-w * 0.5f, y, 0}, {0.06f, 0.06f, w}, steel, kLit);
    }
    AddBox(b, {0, 7.1f, 0}, {0.5f, 0.3f, 0.5f}, Rgb(90, 92, 96), kLit);
    AddBox(b, {0, 7.15f, -1.1f}, {0.06f, 0.06f, 1.8f}, steel, kLit);
    AddBox(b, {0, 7.25f, -2.1f}, {0.04f, 0.8f, 0.9f}, Rgb(196, 60, 44), kLit);  // the tail vane
    return b.Build("WindPumpTower");
}

// Eight sheet-metal blades round a hub, in the rotor's own XZ plane so it turns about its up axis.
eng::MeshPtr PumpRotorMesh() {
    eng::MeshBuilder b;
    AddShape(b, eng::Mesh::Cylinder(0.22f, 0.2f, 10), Vec3(0.f), Quat(1, 0, 0, 0), Vec3(1.f), Rgb(70, 72, 76),
             kLit);
    for (int k = 0; k < 8; ++k) {
        // The product applies its right side first: a blade is pitched 18 degrees about its own
        // length, then swung round the hub. Blades reach from 0.25 to 1.65 m from the axis.
        Quat r = eng::Euler(0, static_cast<float>(k) * 45.f, 0);
        AddBox(b, r * Vec3(0, 0, 0.95f), {0.34f, 0.03f, 1.4f}, Rgb(226, 226, 220), kLit,
               r * eng::Euler(0, 0, 18.f));
    }
    return b.Build("WindPumpRotor");
}

// The models are built on the first call and kept for the life of the program, so later builds of
// the scene reuse them. The materials are shared too: changing one at run time changes each object
// that wears it.
const HazardModels& Models() {
    static const HazardModels m = [] {
        HazardModels h;
        h.pond = PondMesh();
        h.field = FieldMesh();
        h.rock = RockMesh();
        h.buoy = BuoyMesh();
        h.pumpTower = PumpTowerMesh();
        h.pumpRotor = PumpRotorMesh();
        auto lit = eng::Material::Create("Hazards", Color::White());
        lit->smoothness = 0.15f;
        auto water = eng::Material::Create("PondWater", Color::White());
        water->smoothness = 0.95f;
        auto glow = eng::Material::Create("HazardGlow", Color::White());
        glow->unlit = true;
        // The order follows Slot: the lit material at index 0, then water or glow at index 1.
        h.pondMaterials = {lit, water};
        h.fieldMaterials = {lit, glow};
        h.rockMaterial = eng::Material::Create("MeteorRock", Color::White());
        h.rockMaterial->emissionColor = Rgb(90, 30, 10);  // hot from the fall
        h.particle = eng::Material::Create("HazardParticles");
        h.particle->mainTexture = SoftDot("HazardSoftDot");
        h.particle->transparent = true;
        h.particle->unlit = true;
        return h;
    }();
    return m;
}

eng::ParticleSystem* Particles(eng::GameObject* o, const eng::ParticleLook& look) {
    auto* p = o->AddComponent<eng::ParticleSystem>();
    p->material = Models().particle;
    eng::Apply(*p, look);
    return p;
}

// A falling rock's trail of fire and smoke, and the burst where it lands; each fades as it goes.
const eng::ParticleLook kTrailFire{.angle = 8.f,
                                   .radius = 0.8f,
                                   .lifetime = {0.35f, 0.6f},
                                   .speed = {2.f, 5.f},
                                   .size = {1.4f, 2.4f},
                                   .color = {Rgb(255, 210, 90), Rgb(255, 110, 30)},
                                   .rate = 60.f,
                                   .fadeOverLife = true,
                                   .growOverLife = true,
                                   .growFrom = 1.f,
                                   .growTo = 0.3f};
const eng::ParticleLook kTrailSmoke{.angle = 12.f,
                                    .radius = 0.9f,
                                    .lifetime = {1.6f, 2.6f},
                                    .speed = {1.f, 2.5f},
                                    .size = {1.8f, 3.f},
                                    .color = {Rgb(70, 66, 62, 190), Rgb(110, 104, 98, 150)},
                                    .rate = 25.f,
                                    .maxParticles = 80,
                                    .fadeOverLife = true,
                                    .growOverLife = true,
                                    .growFrom = 0.8f,
                                    .growTo = 2.2f};
const eng::ParticleLook kImpactBall{.shape = eng::ParticleSystem::ShapeType::Hemisphere,
                                    .radius = 1.f,
                                    .lifetime = {0.5f, 1.1f},
                                    .speed = {6.f, 14.f},
                                    .size = {2.f, 4.f},
                                    .color = {Rgb(255, 230, 120), Rgb(255, 90, 20)},
                                    .gravity = -0.1f,
                                    .rate = 0.f,
                                    .bursts = {{0.f, 70, 1, 0.01f}},
                                    .loop = false,
                                    .duration = 1.f,
                                    .fadeOverLife = true,
                                    .growOverLife = true,
                                    .growFrom = 0.6f,
                                    .growTo = 1.6f};
const eng::ParticleLook kImpactDust{.shape = eng::ParticleSystem::ShapeType::Hemisphere,
                                    .radius = 2.f,
                                    .lifetime = {1.8f, 3.2f},
                                    .speed = {2.f, 6.f},
                                    .size = {3.f, 5.f},
                                    .color = {Rgb(90, 80, 70, 200), Rgb(130, 118, 104, 160)},
                                    .rate = 0.f,
                                    .bursts = {{0.05f, 30, 1, 0.01f}},
                                    .loop = false,
                                    .duration = 2.f,
                                    .fadeOverLife = true,
                                    .growOverLife = true,
                                    .growFrom = 0.8f,
                                    .growTo = 2.f};

// The meteor copied for each fall: a burning rock with a trail of fire and smoke, and the burst it
// makes where it lands.
eng::GameObject* MeteorTemplate(eng::GameObject* parent) {
    const HazardModels& m = Models();
    eng::GameObject* meteor = eng::GameObject::Create("Meteor", parent);
    auto* fall = meteor->AddComponent<MeteorFall>();
    fall->groundLayers = kWalkableMask | Bit(kPlayerLayer);

    eng::GameObject* rock = eng::GameObject::Create("Rock", meteor);
    rock->AddComponent<eng::MeshRenderer>(m.rock, m.rockMaterial);
    fall->rock = rock;

    eng::GameObject* trail = eng::GameObject::Create("Trail", meteor);
    trail->transform().SetLocalRotation(eng::Euler(-90.f, 0, 0));  // the cone opens upwards, behind the fall
    Particles(trail, kTrailFire);
    Particles(eng::GameObject::Create("Smoke", trail), kTrailSmoke);
    fall->trail = trail;

    eng::GameObject* boom = eng::GameObject::Create("Explosion", meteor);
    boom->SetActive(false);
    Particles(boom, kImpactBall);
    Particles(eng::GameObject::Create("Dust", boom), kImpactDust);
    fall->explosion = boom;

    auto* blast = meteor->AddComponent<eng::AudioSource>();
    blast->SetClip(ClipSynth::Get("blastSound"));
    blast->playOnAwake = false;
    blast->SetSpatial(true, 25.f, 420.f);
    fall->blast = blast;
    return meteor;
}

// The pond object is given no position: its mesh and the boxes under it carry coordinates taken
// straight from kPondMin and kPondMax. Moving the object would shift them away from what NearPond
// reports.
void BuildPond(GamePlayRefs& refs) {
    const HazardModels& m = Models();
    eng::GameObject* pond = eng::GameObject::Create("Pond", refs.environment);
    auto* r = pond->AddComponent<eng::MeshRenderer>(m.pond);
    r->sharedMaterials = m.pondMaterials;
    Vec2 c = (kPondMin + kPondMax) * 0.5f, size = kPondMax - kPondMin;
    // The water is solid, so stepping or falling into it is a collision; it reaches down into the
    // ground so nothing slips under it.
    eng::GameObject* water = eng::GameObject::Create("Water", pond);
    // On the ground layer the water counts for both kWalkableMask and kCameraBlockMask.
    water->layer = kGroundLayer;
    auto* waterBox = water->AddComponent<eng::BoxCollider>();
    // The box runs from -0.50 up to 0.06: centre (0.06 - 0.5) / 2 = -0.22, height 0.56. Its top is
    // 1 cm below the drawn surface.
    waterBox->center = Vec3(c.x, (kWaterLevel + 0.02f - 0.5f) * 0.5f, c.y);
    waterBox->size = Vec3(size.x, kWaterLevel + 0.02f + 0.5f, size.y);
    water->AddComponent<waterCollideCheck>();
    eng::GameObject* jetty = eng::GameObject::Create("Jetty", pond);
    jetty->layer = kPropLayer;
    auto* jettyBox = jetty->AddComponent<eng::BoxCollider>();
    // Same box as the deck in PondMesh. Its top at 0.40 is well above the water's 0.06, so someone
    // walking the jetty doesn't touch the water.
    jettyBox->center = Vec3(kPondMin.x + 3.f, 0.32f, c.y);
    jettyBox->size = Vec3(10.f, 0.16f, 2.2f);

    // A buoy drifting on the water: a steady push along its heading while it turns slowly, so it
    // circles lazily round its mooring; the float under the lamp rocks on the ripples.
    eng::GameObject* buoy = eng::GameObject::Create("Buoy", pond);
    buoy->layer = kPropLayer;
    buoy->transform().SetPosition({c.x + 7.f, kWaterLevel + 0.02f, c.y + 4.f});
    auto* buoyBody = buoy->AddComponent<eng::Rigidbody>();
    buoyBody->mass = 40.f;
    buoyBody->drag = 5.f;  // with the push, a drift of half a metre a second
    buoyBody->useGravity = false;
    // With gravity off and height frozen the buoy stays at the waterline. Freezing rotation keeps
    // collisions from tipping it and leaves the turning to SimpleRotate.
    buoyBody->constraints = eng::kFreezePositionY | eng::kFreezeRotation;
    auto* float_ = buoy->AddComponent<eng::SphereCollider>();
    float_->radius = 0.45f;
    // The sphere's lowest point is 0.05 above the buoy's origin, so it never rests on the water
    // box and the drift meets no friction there.
    float_->center = Vec3(0, 0.5f, 0);  // clear of the water's own box
    buoy->AddComponent<SimpleRotate>()->speed = 20;
    buoy->AddComponent<RandomForceScript>()->rb = buoyBody;
    // The model is a child of its own because the rocking clip writes position and rotation;
    // played on the buoy itself it would fight the drift and the turning.
    eng::GameObject* floatModel = eng::GameObject::Create("Float", buoy);
    floatModel->AddComponent<eng::MeshRenderer>(m.buoy)->sharedMaterials = m.fieldMaterials;
    static const eng::AnimationClipPtr rock = [] {
        auto clip = eng::AnimationClip::Create("rock", 2.6f, eng::WrapMode::Loop);
        // The empty path means the animated object itself. First and last keys are equal, so the
        // 2.6 s loop closes without a jump.
        clip->AddPositionKey("", 0.f, {0, 0, 0}).AddPositionKey("", 1.3f, {0, 0.08f, 0});
        clip->AddPositionKey("", 2.6f, {0, 0, 0});
        clip->AddEulerKey("", 0.f, {5, 0, -3}).AddEulerKey("", 1.3f, {-4, 0, 4});
        clip->AddEulerKey("", 2.6f, {5, 0, -3});
        return clip;
    }();
    auto* rocking = floatModel->AddComponent<eng::Animation>();
    rocking->cullingMode = eng::CullingMode::CullAllTransforms;  // the float's body is the buoy's
    rocking->AddClip(rock);

    // The wind pump on the north-east bank, its rotor into the wind off the water.
    eng::GameObject* pump = eng::GameObject::Create("WindPump", pond);
    pump->layer = kPropLayer;
    pump->transform().SetPosition({kPondMax.x + 3.f, 0.f, kPondMax.y + 3.f});
    pump->transform().SetRotation(eng::Euler(0, -135.f, 0));  // facing the middle of the pond
    pump->AddComponent<eng::MeshRenderer>(m.pumpTower)->sharedMaterials = m.fieldMaterials;
    auto* legs = pump->AddComponent<eng::BoxCollider>();
    // The box covers the tower from the ground to 7 m; the rotor has no collider.
    legs->center = Vec3(0, 3.5f, 0);
    legs->size = Vec3(1.2f, 7.f, 1.2f);
    eng::GameObject* rotor = eng::GameObject::Create("Rotor", pump);
    // In front of the tower, on the opposite side from the tail vane.
    rotor->transform().SetLocalPosition({0, 7.1f, 0.45f});
    rotor->transform().SetLocalRotation(eng::Euler(90.f, 0, 0));  // its up axis along the shaft
    rotor->AddComponent<eng::MeshRenderer>(m.pumpRotor)->sharedMaterials = m.fieldMaterials;
    rotor->AddComponent<SimpleRotate>()->speed = 120;

    // These keys are plain strings that lookups must match exactly, and they don't follow a change
    // to an object's name.
    refs.named["Pond"] = pond;
    refs.named["Pond/Water"] = water;
    refs.named["Pond/Buoy"] = buoy;
    refs.named["Pond/WindPump/Rotor"] = rotor;
}

void BuildMeteorTrap(GamePlayRefs& refs) {
    const HazardModels& m = Models();
    eng::GameObject* trap = eng::GameObject::Create("MeteorTrap", refs.environment);
    trap->transform().SetPosition(kMeteorField);
    auto* field = eng::GameObject::Create("Field", trap)->AddComponent<eng::MeshRenderer>(m.field);
    field->sharedMaterials = m.fieldMaterials;
    field->castShadows = false;
    auto* volume = trap->AddComponent<eng::BoxCollider>();
    volume->isTrigger = true;
    // Lifted by half its height so the volume spans 0 to 10 m above the ground.
    volume->center = Vec3(0.f, 5.f, 0.f);
    volume->size = Vec3(30.f, 10.f, 30.f);
    // The trap arms itself when something first crosses the field's edge, a few strides out.
    volume->SetEnabled(false);
    // The edge is a separate child so that its trigger stays apart from the trap's own. At 50 m
    // wide it reaches 10 m beyond the inner volume on each side.
    eng::GameObject* edge = eng::GameObject::Create("Edge", trap);
    auto* edgeVolume = edge->AddComponent<eng::BoxCollider>();
    edgeVolume->isTrigger = true;
    edgeVolume->center = Vec3(0.f, 5.f, 0.f);
    edgeVolume->size = Vec3(50.f, 10.f, 50.f);
    edge->AddComponent<EdgeClimbTriggerActivate>()->triggerToActivate = volume;
    auto* spawner = trap->AddComponent<spwanMeteor>();
    // High over the field and off to the east, so the meteors streak in at a slant.
    eng::GameObject* point = eng::GameObject::Create("MeteorSpawnPoint", trap);
    point->transform().SetLocalPosition(Vec3(45.f, 90.f, 30.f));
    eng::GameObject* templates = eng::GameObject::Create("Templates", trap);
    // Switched off before the meteor is built under it, so the template never starts to fall. The
    // meteor's own flag stays on; only this parent holds it idle.
    templates->SetActive(false);
    eng::GameObject* meteor = MeteorTemplate(templates);
    auto* fall = meteor->GetComponent<MeteorFall>();
    // The spawn point is given relative to the trap, so its negated position points back to the
    // field's centre. The length is 105 m, giving about (-0.43, -0.86, -0.29), and the aim range
    // of 160 reaches past the ground. This relies on the trap not being turned.
    fall->direction = glm::normalize(-point->transform().localPosition());  // the middle of the field
    fall->aimRange = 160.f;
    spawner->meteor = meteor;
    spawner->spawnPoint = point;
    refs.named["MeteorTrap"] = trap;
}

}  // namespace

// refs.environment has to be set before this call, as both builders use it as the parent.
void BuildHazards(GamePlayRefs& refs) {
    BuildPond(refs);
    BuildMeteorTrap(refs);
}

}  // namespace content
