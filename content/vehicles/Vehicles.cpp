// Builds the city's vehicles out of boxes and the engine's shapes. Each body is one mesh with three
// material slots: the paint (one material per colour, so every saloon shares a mesh whatever its
// colour), the vertex-coloured fixed parts (glass, trim, tyres, stripes) and the unlit lamps. A
// wreck uses its own crumpled mesh and scorched materials.
#include "content/vehicles/Vehicles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "content/city/CityLayers.h"
#include "content/city/Geometry.h"
#include "content/effects/ContactShade.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleLook.h"
#include "engine/render/ParticleSystem.h"

namespace content {

namespace {

using namespace geo;

enum Slot { kPaint = 0, kFixed = 1, kLamp = 2 };

constexpr int kKinds = 7;

constexpr Color kGlass = Rgb(44, 58, 74);
constexpr Color kTrim = Rgb(34, 34, 38);
constexpr Color kChrome = Rgb(190, 194, 200);
constexpr Color kHeadlight = Rgb(255, 248, 220);
constexpr Color kTailLight = Rgb(210, 20, 20);
constexpr Color kIndicator = Rgb(255, 150, 30);
constexpr Color kSirenRed = Rgb(255, 36, 36);
constexpr Color kSirenBlue = Rgb(50, 90, 255);
constexpr Color kCrossRed = Rgb(210, 28, 34);

// Paints of the ordinary cars and vans.
constexpr std::array<Color, 10> kPaints{
    Rgb(196, 40, 36), Rgb(30, 70, 150), Rgb(232, 232, 234), Rgb(40, 42, 46),   Rgb(150, 152, 158),
    Rgb(40, 110, 70), Rgb(120, 30, 60), Rgb(70, 140, 190),  Rgb(210, 120, 40), Rgb(200, 196, 180)};

struct WheelSpot {
    Vec3 at;
    float radius;
};

// How a kind is put together: its size and where its wheels turn.
struct KindShape {
    Vec3 size;  // width, height, length of the collider
    std::vector<WheelSpot> wheels;
    Vec3 lightBar{0.f};  // height, z and width of the light bar; width 0: none
};

const KindShape& ShapeOf(VehicleKind kind) {
    static const std::array<KindShape, kKinds> shapes = [] {
        auto four = [](float x, float z, float r) {
            return std::vector<WheelSpot>{{{-x, r, z}, r}, {{x, r, z}, r}, {{-x, r, -z}, r}, {{x, r, -z}, r}};
        };
        std::array<KindShape, kKinds> s;
        s[static_cast<int>(VehicleKind::Sedan)] = {{1.84f, 1.42f, 4.5f}, four(0.84f, 1.38f, 0.34f)};
        s[static_cast<int>(VehicleKind::Hatchback)] = {{1.74f, 1.42f, 3.84f}, four(0.8f, 1.18f, 0.32f)};
        s[static_cast<int>(VehicleKind::Taxi)] = {{1.84f, 1.6f, 4.5f}, four(0.84f, 1.38f, 0.34f)};
        s[static_cast<int>(VehicleKind::Van)] = {{1.96f, 2.3f, 5.0f}, four(0.9f, 1.7f, 0.36f)};
        s[static_cast<int>(VehicleKind::PoliceCar)] = {
            {1.84f, 1.56f, 4.5f}, four(0.84f, 1.38f, 0.34f), {1.45f, -0.2f, 1.3f}};
        s[static_cast<int>(VehicleKind::Ambulance)] = {
            {2.06f, 2.75f, 5.6f}, four(0.94f, 1.85f, 0.38f), {2.75f - 0.33f, 2.8f - 1.f, 1.5f}};
        KindShape fire{{2.4f, 3.3f, 8.4f}, {}, {2.77f, 4.2f - 0.6f, 1.8f}};
        for (float z : {2.8f, -1.7f, -2.9f})
            for (float x : {-1.06f, 1.06f}) fire.wheels.push_back({{x, 0.5f, z}, 0.5f});
        s[static_cast<int>(VehicleKind::FireEngine)] = fire;
        return s;
    }();
    return shapes[static_cast<size_t>(kind)];
}

// ---------------------------------------------------------------- bodies

// A thin decoration (a lamp, a stripe, a plate) drawn as the one face of its box that looks out
// of the vehicle: a box's other five faces would never be seen and cost vertices on every car.
void Flat(eng::MeshBuilder& b, Vec3 centre, Vec3 size, Color c, int slot) {
    int axis = size.x <= size.y && size.x <= size.z ? 0 : (size.y <= size.z ? 1 : 2);
    if (size[axis] > 0.06f) {
        AddBox(b, centre, size, c, slot);
        return;
    }
    Vec3 n(0.f);
    n[axis] = axis == 1 || centre[axis] >= 0.f ? 1.f : -1.f;
    Vec3 face = centre + n * (size[axis] * 0.5f);
    int ua = (axis + 1) % 3, va = (axis + 2) % 3;
    Vec3 u(0.f), v(0.f);
    u[ua] = size[ua] * 0.5f;
    v[va] = size[va] * 0.5f;
    Vec3 p0 = face - u - v, p1 = face + u - v, p2 = face + u + v, p3 = face - u + v;
    if (glm::dot(glm::cross(p1 - p0, p2 - p0), n) < 0.f) std::swap(p1, p3);
    AddQuad(b, p0, p1, p2, p3, {0, 0}, {1, 0}, {1, 1}, {0, 1}, c, slot);
}

// Lamps front and back, a grille and bumpers, the same on every kind; `len` is the body's length,
// `y` the height of the lamps.
void LampsAndBumpers(eng::MeshBuilder& b, float width, float len, float y, float bumperY) {
    float f = len * 0.5f;
    for (float s : {-1.f, 1.f}) {
        Flat(b, {s * (width * 0.5f - 0.28f), y, f + 0.01f}, {0.38f, 0.14f, 0.05f}, kHeadlight, kLamp);
        Flat(b, {s * (width * 0.5f - 0.08f), y - 0.02f, f}, {0.1f, 0.1f, 0.05f}, kIndicator, kLamp);
        Flat(b, {s * (width * 0.5f - 0.26f), y + 0.02f, -f - 0.01f}, {0.36f, 0.14f, 0.05f}, kTailLight,
             kLamp);
    }
    Flat(b, {0, y, f + 0.005f}, {width * 0.36f, 0.16f, 0.04f}, kTrim, kFixed);
    AddBox(b, {0, bumperY, f + 0.06f}, {width + 0.04f, 0.2f, 0.16f}, kTrim, kFixed);
    AddBox(b, {0, bumperY, -f - 0.06f}, {width + 0.04f, 0.2f, 0.16f}, kTrim, kFixed);
    // A number plate front and back.
    Flat(b, {0, bumperY + 0.01f, f + 0.145f}, {0.5f, 0.12f, 0.01f}, Rgb(236, 236, 228), kFixed);
    Flat(b, {0, bumperY + 0.01f, -f - 0.145f}, {0.5f, 0.12f, 0.01f}, Rgb(236, 236, 228), kFixed);
}

// Dark arches over the wheels so the tyres sit in the body rather than float beside it.
void Arches(eng::MeshBuilder& b, const KindShape& k, float width) {
    for (const WheelSpot& w : k.wheels) {
        float s = w.at.x < 0.f ? -1.f : 1.f;
        AddBox(b, {s * (width * 0.5f - 0.02f), w.at.y + 0.08f, w.at.z},
               {0.06f, w.radius * 1.3f, w.radius * 2.5f}, kTrim, kFixed);
    }
}

void Mirrors(eng::MeshBuilder& b, float width, float y, float z) {
    for (float s : {-1.f, 1.f})
        AddBox(b, {s * (width * 0.5f + 0.1f), y, z}, {0.2f, 0.12f, 0.1f}, kTrim, kFixed);
}

// The light bar's base and its lenses, unlit; the flashing lamps over them are objects of their own
// (Beacons), so a wreck or a kind without them keeps the dark lenses.
void LightBar(eng::MeshBuilder& b, float y, float z, float width) {
    AddBox(b, {0, y, z}, {width, 0.07f, 0.32f}, kTrim, kFixed);
    AddBox(b, {-width * 0.26f, y + 0.09f, z}, {width * 0.46f, 0.13f, 0.28f}, Rgb(110, 24, 24), kFixed);
    AddBox(b, {width * 0.26f, y + 0.09f, z}, {width * 0.46f, 0.13f, 0.28f}, Rgb(24, 34, 120), kFixed);
}

// A saloon: lower body, cabin with a glass band, raked screens. `len` 4.5 m.
void Saloon(eng::MeshBuilder& b, const KindShape& k) {
    float w = 1.8f, len = 4.46f;
    AddBox(b, {0, 0.62f, 0}, {w, 0.56f, len}, Color::White(), kPaint);
    AddBox(b, {0, 0.92f, 1.5f}, {w - 0.06f, 0.06f, 1.36f}, Color::White(), kPaint, eng::Euler(4.f, 0, 0));
    AddBox(b, {0, 0.92f, -1.75f}, {w - 0.06f, 0.06f, 0.9f}, Color::White(), kPaint);
    AddBox(b, {0, 1.15f, -0.28f}, {1.6f, 0.5f, 2.1f}, Color::White(), kPaint);
    AddBox(b, {0, 1.14f, -0.28f}, {1.64f, 0.36f, 1.9f}, kGlass, kFixed);
    AddBox(b, {0, 1.12f, 0.86f}, {1.5f, 0.05f, 0.72f}, kGlass, kFixed, eng::Euler(36.f, 0, 0));
    AddBox(b, {0, 1.12f, -1.42f}, {1.5f, 0.05f, 0.66f}, kGlass, kFixed, eng::Euler(-40.f, 0, 0));
    AddBox(b, {0, 1.41f, -0.28f}, {1.5f, 0.03f, 1.9f}, Color::White(), kPaint);  // roof
    for (float s : {-1.f, 1.f})  // the door pillar and a handle line
        Flat(b, {s * 0.825f, 1.14f, -0.2f}, {0.02f, 0.38f, 0.1f}, kTrim, kFixed);
    Mirrors(b, 1.64f, 1.0f, 0.6f);
    LampsAndBumpers(b, w, len, 0.74f, 0.42f);
    Arches(b, k, w);
}

void Hatch(eng::MeshBuilder& b, const KindShape& k) {
    float w = 1.7f, len = 3.8f;
    AddBox(b, {0, 0.6f, 0}, {w, 0.54f, len}, Color::White(), kPaint);
    AddBox(b, {0, 0.89f, 1.3f}, {w - 0.06f, 0.06f, 1.1f}, Color::White(), kPaint, eng::Euler(6.f, 0, 0));
    AddBox(b, {0, 1.14f, -0.45f}, {1.54f, 0.54f, 2.3f}, Color::White(), kPaint);
    AddBox(b, {0, 1.14f, -0.45f}, {1.58f, 0.38f, 2.1f}, kGlass, kFixed);
    AddBox(b, {0, 1.12f, 0.78f}, {1.44f, 0.05f, 0.64f}, kGlass, kFixed, eng::Euler(38.f, 0, 0));
    AddBox(b, {0, 1.1f, -1.6f}, {1.4f, 0.44f, 0.04f}, kGlass, kFixed);  // the upright tailgate glass
    AddBox(b, {0, 1.42f, -0.45f}, {1.46f, 0.03f, 2.1f}, Color::White(), kPaint);
    AddBox(b, {0, 1.44f, -1.55f}, {1.3f, 0.05f, 0.2f}, kTrim, kFixed);  // a small spoiler
    Mirrors(b, 1.58f, 0.98f, 0.5f);
    LampsAndBumpers(b, w, len, 0.72f, 0.4f);
    Arches(b, k, w);
}

// A box van, tall at the back; `white` vans carry stripes and crosses added by the caller.
void BoxVan(eng::MeshBuilder& b, const KindShape& k, float w, float len, float h, float cabLen) {
    float f = len * 0.5f;
    AddBox(b, {0, 0.6f, 0}, {w, 0.5f, len}, Color::White(), kPaint);
    float boxLen = len - cabLen;
    AddBox(b, {0, (0.85f + h) * 0.5f, -f + boxLen * 0.5f}, {w, h - 0.85f, boxLen}, Color::White(), kPaint);
    float cabZ = f - cabLen * 0.5f;
    float cabTop = h - 0.35f;
    AddBox(b, {0, (0.85f + cabTop) * 0.5f, cabZ - 0.1f}, {w - 0.04f, cabTop - 0.85f, cabLen - 0.2f},
           Color::White(), kPaint);
    AddBox(b, {0, cabTop - 0.32f, cabZ - 0.1f}, {w, 0.5f, cabLen - 0.5f}, kGlass, kFixed);
    AddBox(b, {0, cabTop - 0.3f, f - 0.22f}, {w - 0.16f, 0.05f, 0.62f}, kGlass, kFixed,
           eng::Euler(62.f, 0, 0));
    AddBox(b, {0, 0.98f, f - 0.32f}, {w - 0.04f, 0.26f, 0.6f}, Color::White(), kPaint);  // the nose
    // Rear doors split down the middle.
    Flat(b, {0, (0.85f + h) * 0.5f, -f - 0.01f}, {0.03f, h - 1.0f, 0.02f}, kTrim, kFixed);
    Mirrors(b, w, cabTop - 0.3f, f - 0.55f);
    LampsAndBumpers(b, w, len, 0.82f, 0.42f);
    Arches(b, k, w);
}

void Van(eng::MeshBuilder& b, const KindShape& k) {
    BoxVan(b, k, 1.94f, 5.f, 2.3f, 1.5f);
}

void Taxi(eng::MeshBuilder& b, const KindShape& k) {
    Saloon(b, k);
    AddBox(b, {0, 1.52f, -0.3f}, {0.86f, 0.2f, 0.3f}, Rgb(255, 250, 210), kLamp);  // the roof sign
    AddBox(b, {0, 1.44f, -0.3f}, {0.9f, 0.04f, 0.34f}, kTrim, kFixed);
    // A chequered band along each flank.
    for (float s : {-1.f, 1.f})
        for (int c = 0; c < 12; ++c)
            for (int r = 0; r < 2; ++r) {
                Color col = (c + r) % 2 ? kTrim : Rgb(245, 245, 240);
                Flat(b,
                     {s * 0.905f, 0.74f + static_cast<float>(r) * 0.09f,
                      -1.65f + static_cast<float>(c) * 0.3f},
                     {0.02f, 0.09f, 0.3f}, col, kFixed);
            }
}

void Police(eng::MeshBuilder& b, const KindShape& k) {
    Saloon(b, k);
    for (float s : {-1.f, 1.f}) {
        Flat(b, {s * 0.905f, 0.7f, 0.f}, {0.02f, 0.24f, 4.1f}, Rgb(24, 48, 140), kFixed);
        Flat(b, {s * 0.907f, 0.84f, 0.f}, {0.02f, 0.05f, 4.1f}, Rgb(250, 200, 30), kFixed);
    }
    AddBox(b, {0, 0.955f, 1.5f}, {1.5f, 0.02f, 1.1f}, Rgb(24, 48, 140), kFixed, eng::Euler(4.f, 0, 0));
    LightBar(b, k.lightBar.x, k.lightBar.y, k.lightBar.z);
    AddBox(b, {0, 0.5f, 2.32f}, {1.3f, 0.24f, 0.1f}, kTrim, kFixed);  // a push bar
}

// A red cross made of two bars on a face; `n` the face's outward axis (x or z), `at` its centre.
void Cross(eng::MeshBuilder& b, Vec3 at, bool sideways, float size) {
    float t = size * 0.32f;
    Vec3 bar = sideways ? Vec3(0.02f, t, size) : Vec3(size, t, 0.02f);
    Vec3 post = sideways ? Vec3(0.02f, size, t) : Vec3(t, size, 0.02f);
    Flat(b, at, bar, kCrossRed, kFixed);
    Flat(b, at, post, kCrossRed, kFixed);
}

void Ambulance(eng::MeshBuilder& b, const KindShape& k) {
    float w = 2.04f, len = 5.6f, h = 2.75f, f = len * 0.5f;
    BoxVan(b, k, w, len, h, 1.6f);
    // A red band round the box and the cab, a cross on each flank, the back and the roof.
    AddWalls(b, {-w * 0.5f - 0.01f, 1.15f, -f - 0.01f}, {w * 0.5f + 0.01f, 1.4f, f - 0.6f}, Vec2(1.f),
             kCrossRed, kFixed);
    for (float s : {-1.f, 1.f}) Cross(b, {s * (w * 0.5f + 0.02f), 1.95f, -1.2f}, true, 0.9f);
    Cross(b, {0.f, 1.95f, -f - 0.03f}, false, 0.7f);
    Flat(b, {0, h + 0.01f, -1.2f}, {0.32f, 0.02f, 1.1f}, kCrossRed, kFixed);
    Flat(b, {0, h + 0.01f, -1.2f}, {1.1f, 0.02f, 0.32f}, kCrossRed, kFixed);
    LightBar(b, k.lightBar.x, k.lightBar.y, k.lightBar.z);
    for (float s : {-1.f, 1.f})  // lamps at the box's upper corners
        Flat(b, {s * (w * 0.5f - 0.12f), h - 0.1f, -f - 0.01f}, {0.2f, 0.14f, 0.05f}, kSirenRed, kLamp);
}

void FireEngine(eng::MeshBuilder& b, const KindShape& k) {
    float w = 2.36f, len = 8.4f, f = len * 0.5f;
    float cabLen = 1.9f, cabTop = 2.75f, boxTop = 2.55f;
    AddBox(b, {0, 0.78f, 0}, {w, 0.62f, len}, Color::White(), kPaint);
    // The crew cab with its big screen, the equipment body behind it.
    float cabZ = f - cabLen * 0.5f;
    AddBox(b, {0, (1.05f + cabTop) * 0.5f, cabZ}, {w, cabTop - 1.05f, cabLen}, Color::White(), kPaint);
    AddBox(b, {0, 2.1f, cabZ + 0.1f}, {w + 0.02f, 0.6f, cabLen - 0.5f}, kGlass, kFixed);
    AddBox(b, {0, 2.05f, f + 0.01f}, {w - 0.2f, 0.8f, 0.04f}, kGlass, kFixed);
    float bodyLen = len - cabLen - 0.1f;
    float bodyZ = -f + bodyLen * 0.5f;
    AddBox(b, {0, (1.05f + boxTop) * 0.5f, bodyZ}, {w, boxTop - 1.05f, bodyLen}, Color::White(), kPaint);
    // Locker shutters along each flank, a white band below them.
    for (float s : {-1.f, 1.f}) {
        for (int c = 0; c < 4; ++c) {
            float z = bodyZ - bodyLen * 0.5f + 0.8f + static_cast<float>(c) * 1.45f;
            Flat(b, {s * (w * 0.5f + 0.01f), 1.85f, z}, {0.02f, 1.0f, 1.25f}, Rgb(200, 200, 204), kFixed);
            for (int r = 0; r < 5; ++r)
                Flat(b, {s * (w * 0.5f + 0.02f), 1.45f + static_cast<float>(r) * 0.2f, z},
                     {0.02f, 0.03f, 1.25f}, Rgb(150, 150, 156), kFixed);
        }
        Flat(b, {s * (w * 0.5f + 0.01f), 1.12f, 0.f}, {0.02f, 0.12f, len - 0.2f}, Rgb(245, 245, 240), kFixed);
    }
    // The ladder on its turntable, laid along the roof.
    AddShape(b, eng::Mesh::Cylinder(0.55f, 0.25f, 10), {0, boxTop + 0.12f, -f + 1.0f}, Quat(1, 0, 0, 0),
             Vec3(1.f), kChrome, kFixed);
    for (float s : {-1.f, 1.f})
        AddBox(b, {s * 0.42f, boxTop + 0.42f, -0.6f}, {0.08f, 0.16f, 6.6f}, kChrome, kFixed);
    for (int r = 0; r < 22; ++r)
        AddBox(b, {0, boxTop + 0.42f, -3.8f + static_cast<float>(r) * 0.3f}, {0.8f, 0.05f, 0.05f}, kChrome,
               kFixed);
    AddBox(b, {0, boxTop + 0.3f, 2.7f}, {0.5f, 0.3f, 0.2f}, kTrim, kFixed);  // the ladder's rest over the cab
    LightBar(b, k.lightBar.x, k.lightBar.y, k.lightBar.z);
    AddBox(b, {0, 0.7f, f + 0.05f}, {w - 0.1f, 0.3f, 0.08f}, kChrome, kFixed);
    LampsAndBumpers(b, w, len, 1.0f, 0.5f);
    Arches(b, k, w);
}

// Crumples a body: the front folds back and up, the panels dent. The dents come from the position
// alone, so faces that share a corner stay joined.
void Crumple(eng::Mesh& m, float len) {
    float front = len * 0.5f - 1.1f;
    for (Vec3& p : m.positions) {
        float n = std::sin(p.x * 7.1f + p.z * 3.7f) * std::cos(p.y * 5.3f - p.z * 2.9f);
        if (p.z > front) {
            float d = p.z - front;
            p.z = front + d * 0.6f;
            p.y += d * 0.18f * (0.6f + 0.4f * std::sin(p.x * 4.f));
            p.x *= 1.f - 0.06f * d;
        }
        p += Vec3(n * 0.03f, n * 0.04f, n * 0.03f);
    }
    m.RecalculateBounds();
}

using Builder = void (*)(eng::MeshBuilder&, const KindShape&);

eng::MeshPtr BodyMesh(VehicleKind kind, bool wrecked) {
    static std::array<std::array<eng::MeshPtr, 2>, kKinds> cache;
    eng::MeshPtr& slot = cache[static_cast<size_t>(kind)][wrecked ? 1 : 0];
    if (slot) return slot;
    static const std::array<Builder, kKinds> builders{Saloon, Hatch,     Taxi,      Van,
                                                      Police, Ambulance, FireEngine};
    static const std::array<const char*, kKinds> names{"Sedan",     "Hatchback", "Taxi",      "Van",
                                                       "PoliceCar", "Ambulance", "FireEngine"};
    const KindShape& shape = ShapeOf(kind);
    eng::MeshBuilder b;
    builders[static_cast<size_t>(kind)](b, shape);
    std::string name = std::string(names[static_cast<size_t>(kind)]) + (wrecked ? "Wreck" : "");
    auto mesh = b.Build(name);
    if (wrecked) Crumple(*mesh, shape.size.z);
    slot = mesh;
    return slot;
}

eng::MeshPtr WheelMesh(float radius) {
    static std::map<int, eng::MeshPtr> cache;
    int key = static_cast<int>(std::lround(radius * 100.f));
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    eng::MeshBuilder b;
    Quat alongX = eng::Euler(0, 0, 90);
    float width = radius * 0.7f;
    AddShape(b, eng::Mesh::Cylinder(radius, width, 10), Vec3(0.f), alongX, Vec3(1.f), Rgb(26, 26, 28), 0);
    AddShape(b, eng::Mesh::Cylinder(radius * 0.58f, width + 0.02f, 8), Vec3(0.f), alongX, Vec3(1.f), kChrome,
             0);
    // Spokes, so a turning wheel is seen to turn.
    for (int k = 0; k < 2; ++k)
        AddBox(b, Vec3(0.f), {width + 0.04f, radius * 0.14f, radius * 1.1f}, Rgb(120, 122, 128), 0,
               eng::Euler(static_cast<float>(k) * 90.f, 0, 0));
    auto mesh = b.Build("VehicleWheel");
    cache[key] = mesh;
    return mesh;
}

// ---------------------------------------------------------------- materials and the clip

eng::MaterialPtr PaintMaterial(Color c, bool wrecked) {
    static std::map<std::tuple<int, int, int, bool>, eng::MaterialPtr> cache;
    auto key = std::make_tuple(static_cast<int>(c.r * 255.f), static_cast<int>(c.g * 255.f),
                               static_cast<int>(c.b * 255.f), wrecked);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Scorched paint: darkened and drawn towards soot grey.
    Color paint = wrecked ? Color(c.r * 0.3f + 0.07f, c.g * 0.3f + 0.06f, c.b * 0.3f + 0.06f) : c;
    auto m = eng::Material::Create("VehiclePaint", paint);
    m->smoothness = wrecked ? 0.05f : 0.6f;
    cache[key] = m;
    return m;
}

const eng::MaterialPtr& FixedMaterial(bool wrecked) {
    static const eng::MaterialPtr fresh = [] {
        auto m = eng::Material::Create("VehicleParts", Color::White());
        m->smoothness = 0.4f;
        return m;
    }();
    static const eng::MaterialPtr burnt = [] {
        auto m = eng::Material::Create("VehiclePartsBurnt", Rgb(120, 116, 112));
        m->smoothness = 0.05f;
        return m;
    }();
    return wrecked ? burnt : fresh;
}

const eng::MaterialPtr& LampMaterial(bool wrecked) {
    static const eng::MaterialPtr lit = [] {
        auto m = eng::Material::Create("VehicleLamps", Color::White());
        m->unlit = true;
        return m;
    }();
    // Dead lamps: lit like the rest and dark, so they read as broken glass.
    static const eng::MaterialPtr dead = eng::Material::Create("VehicleLampsDead", Rgb(60, 58, 56));
    return wrecked ? dead : lit;
}

const eng::MaterialPtr& SmokeMaterial() {
    static const eng::MaterialPtr m = [] {
        auto mat = eng::Material::Create("VehicleSmoke");
        mat->mainTexture = SoftDot("VehicleSmoke");
        mat->transparent = true;
        mat->unlit = true;
        return mat;
    }();
    return m;
}

// One turn of a wheel about its axle, forwards; at 10 m/s a 0.34 m wheel turns about five times a
// second, too fast to read, so the clip turns a little slower and still looks like rolling.
const eng::AnimationClipPtr& SpinClip() {
    static const eng::AnimationClipPtr clip = [] {
        auto c = eng::AnimationClip::Create("spin", 0.3f, eng::WrapMode::Loop);
        for (int k = 0; k <= 3; ++k)
            c->AddEulerKey("", 0.1f * static_cast<float>(k), Vec3(120.f * static_cast<float>(k), 0.f, 0.f));
        return eng::AnimationClipPtr(c);
    }();
    return clip;
}

Color PaintFor(VehicleKind kind, const std::string& name) {
    switch (kind) {
        case VehicleKind::Taxi:
            return Rgb(246, 196, 30);
        case VehicleKind::PoliceCar:
            return Rgb(240, 242, 244);
        case VehicleKind::Ambulance:
            return Rgb(246, 246, 246);
        case VehicleKind::FireEngine:
            return Rgb(200, 28, 24);
        default:
            break;
    }
    uint32_t h = 2166136261u;  // FNV-1a of the name: a stable pick that differs between neighbours
    for (char ch : name) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
    return kPaints[h % kPaints.size()];
}

void Smoke(eng::GameObject* parent, float len, float height) {
    eng::GameObject* o = eng::GameObject::Create("Smoke", parent);
    o->transform().SetLocalPosition(Vec3(0.f, height * 0.7f, len * 0.5f - 0.8f));
    o->transform().SetLocalRotation(eng::Euler(-90.f, 0.f, 0.f));  // the cone opens upwards
    auto* p = o->AddComponent<eng::ParticleSystem>();
    p->material = SmokeMaterial();
    eng::Apply(*p, eng::ParticleLook{
                       .shape = eng::ParticleSystem::ShapeType::Cone,
                       .angle = 12.f,
                       .radius = 0.35f,
                       .lifetime = {2.2f, 3.2f},
                       .speed = {1.1f, 1.8f},
                       .size = {0.8f, 1.3f},
                       .color = eng::ParticleSystem::ColorRange(Rgb(60, 58, 56, 170), Rgb(96, 94, 92, 140)),
                       .gravity = -0.02f,
                       .rate = 7.f,
                       .maxParticles = 40,
                       .space = eng::ParticleSystem::Space::World,
                       .fadeOverLife = true,
                       .fadeTo = Color(1.f, 1.f, 1.f, 0.f),
                       .growOverLife = true,
                       .growFrom = 0.6f,
                       .growTo = 2.4f});
}

// The flashing lamps of a light bar: red and blue by turns, twice a second.
void Beacons(eng::GameObject* root, const KindShape& k) {
    static const eng::AnimationClipPtr flash = [] {
        auto c = eng::AnimationClip::Create("flash", 0.5f, eng::WrapMode::Loop);
        c->AddActiveKey("Red", 0.f, true).AddActiveKey("Red", 0.25f, false);
        c->AddActiveKey("Blue", 0.f, false).AddActiveKey("Blue", 0.25f, true);
        return eng::AnimationClipPtr(c);
    }();
    static const std::array<eng::MaterialPtr, 2> lit = [] {
        std::array<eng::MaterialPtr, 2> m{eng::Material::Create("BeaconRed", kSirenRed),
                                          eng::Material::Create("BeaconBlue", kSirenBlue)};
        for (auto& x : m) x->unlit = true;
        return m;
    }();
    float y = k.lightBar.x, z = k.lightBar.y, width = k.lightBar.z;
    eng::GameObject* beacons = eng::GameObject::Create("Beacons", root);
    beacons->layer = kPropLayer;
    for (int i = 0; i < 2; ++i) {
        eng::GameObject* lamp = eng::GameObject::Create(i == 0 ? "Red" : "Blue", beacons);
        lamp->layer = kPropLayer;
        lamp->transform().SetLocalPosition(Vec3((i == 0 ? -0.26f : 0.26f) * width, y + 0.09f, z));
        auto* r = lamp->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(Vec3(width * 0.47f, 0.15f, 0.3f)),
                                                        lit[static_cast<size_t>(i)]);
        r->castShadows = false;
    }
    auto* anim = beacons->AddComponent<eng::Animation>();
    anim->AddClip(flash, "flash");
    anim->Play("flash");  // a vehicle added to a running scene was enabled before it had the clip
}

}  // namespace

eng::Vec3 VehicleSize(VehicleKind kind) {
    return ShapeOf(kind).size;
}

Vehicle AddVehicle(eng::GameObject* parent, const std::string& name, VehicleKind kind, eng::Vec3 pos,
                   float yawDeg, bool wrecked) {
    const KindShape& shape = ShapeOf(kind);
    Vehicle v;
    v.root = eng::GameObject::Create(name, parent);
    v.root->layer = kPropLayer;
    v.root->transform().SetPosition(pos);
    v.root->transform().SetRotation(eng::Euler(0.f, yawDeg, 0.f));
    auto* box = v.root->AddComponent<eng::BoxCollider>();
    box->size = shape.size;
    box->center = Vec3(0.f, shape.size.y * 0.5f, 0.f);

    eng::GameObject* body = eng::GameObject::Create("Body", v.root);
    body->layer = kPropLayer;
    auto* r = body->AddComponent<eng::MeshRenderer>(BodyMesh(kind, wrecked));
    r->sharedMaterials = {PaintMaterial(PaintFor(kind, name), wrecked), FixedMaterial(wrecked),
                          LampMaterial(wrecked)};
    if (wrecked) {
        // Down on the burst front-left tyre, nose turned a little from where it was going.
        body->transform().SetLocalRotation(eng::Euler(2.5f, 4.f, 5.f));
        body->transform().SetLocalPosition(Vec3(0.f, -0.08f, 0.f));
    }

    eng::MeshPtr wheelMesh;
    for (size_t k = 0; k < shape.wheels.size(); ++k) {
        const WheelSpot& spot = shape.wheels[k];
        eng::GameObject* w = eng::GameObject::Create("Wheel" + std::to_string(k), v.root);
        w->layer = kPropLayer;
        w->transform().SetLocalPosition(spot.at);
        auto* wr = w->AddComponent<eng::MeshRenderer>(WheelMesh(spot.radius));
        wr->sharedMaterials = {FixedMaterial(wrecked)};
        wr->castShadows = false;  // hidden under the body's own shadow
        auto* anim = w->AddComponent<eng::Animation>();
        anim->AddClip(SpinClip(), "spin");
        anim->playAutomatically = false;
        anim->cullingMode = eng::CullingMode::CullAllTransforms;  // a spin only shows
        v.wheelAnims.push_back(anim);
        if (wrecked && k == 0) {
            w->transform().SetLocalPosition(spot.at + Vec3(0.06f, -0.1f, 0.f));
            w->transform().SetLocalRotation(eng::Euler(0.f, 12.f, 14.f));
        }
    }
    AddContactShade(v.root, shape.size.x + 0.5f, shape.size.z + 0.8f, 0.6f);
    if (wrecked)
        Smoke(v.root, shape.size.z, shape.size.y);
    else if (shape.lightBar.z > 0.f)
        Beacons(v.root, shape);
    return v;
}

}  // namespace content
