#include "content/frontend/MenuBackdrop.h"

#include <cmath>
#include <sstream>

#include "content/city/Geometry.h"
#include "content/frontend/MenuShowcaseLoop.h"
#include "content/player/PlayerModels.h"
#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleLook.h"
#include "engine/render/ParticleSystem.h"
#include "game/levels/CutScene1.h"
#include "game/levels/CutScene5Script.h"
#include "game/levels/CutSceneHandler.h"
#include "game/levels/SimpleRotate.h"
#include "game/levels/cutscene6Script.h"

namespace content {

using eng::Color;
using eng::GameObject;
using eng::Vec3;

namespace {

GameObject* MeshObject(GameObject* parent, const std::string& name, eng::MeshPtr mesh,
                       eng::MaterialPtr material, Vec3 position, Vec3 euler = Vec3(0.f)) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform().SetLocalPosition(position);
    obj->transform().SetLocalEulerAngles(euler);
    obj->AddComponent<eng::MeshRenderer>(std::move(mesh), std::move(material));
    return obj;
}

// White is the neutral start: a texture set afterwards keeps its own colours, and the parts
// without one get their colour overwritten by the caller.
eng::MaterialPtr Painted(const std::string& name, float smoothness = 0.55f, float metallic = 0.3f) {
    auto m = eng::Material::Create(name, Color::White());
    m->smoothness = smoothness;
    m->metallic = metallic;
    return m;
}

// The player's own models in the chosen robot's textures and car paint, with the material slots the
// player builder gives them.
std::vector<eng::MaterialPtr> RobotMaterials(int robot) {
    auto body = Painted("menu-robot-body");
    body->mainTexture = player::RobotBodyTexture(robot);
    auto head = Painted("menu-robot-head", 0.6f);
    head->mainTexture = player::RobotHatTexture(robot);
    auto joint = Painted("menu-robot-joint", 0.45f, 0.7f);
    joint->color = art::Hex(0x565A62);
    auto light = eng::Material::Create("menu-robot-lights");
    light->unlit = true;
    // The order is the mesh's slot order: body, head, joint, lights. Swapping two entries puts the
    // wrong surface on a part.
    return {body, head, joint, light};
}

std::vector<eng::MaterialPtr> FlyingCarMaterials(Color paint) {
    auto body = Painted("menu-car-paint", 0.75f, 0.35f);
    body->color = paint;
    auto wings = Painted("menu-car-wings", 0.5f, 0.2f);
    wings->color = paint;
    auto glass = Painted("menu-car-glass", 0.95f, 0.f);
    glass->color = art::Hex(0x1E2A3A);
    auto trim = Painted("menu-car-trim", 0.5f, 0.f);
    trim->color = art::Hex(0x222326);
    auto lamp = eng::Material::Create("menu-car-lights");
    lamp->unlit = true;
    // Five slots here, again in the order the mesh expects. Body and wings share the paint colour
    // but stay separate materials, as they differ in gloss.
    return {body, wings, glass, trim, lamp};
}

// Like MeshObject, but for a mesh with several material slots: the whole list replaces the single
// material, entry 0 for slot 0 and so on.
GameObject* Model(GameObject* parent, const std::string& name, eng::MeshPtr mesh,
                  std::vector<eng::MaterialPtr> materials, Vec3 position, Vec3 euler) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform().SetLocalPosition(position);
    obj->transform().SetLocalEulerAngles(euler);
    auto* r = obj->AddComponent<eng::MeshRenderer>(std::move(mesh));
    r->sharedMaterials = std::move(materials);
    return obj;
}

eng::TexturePtr DrawFacade(Color wall, unsigned seed) {
    art::Painter p(64, 128);
    // Reaches 2 pixels past the picture on all sides, so the wall colour fills the edges fully and
    // shows no seam where the texture repeats.
    p.RoundRect(-2, -2, 68, 132, 0, wall);
    unsigned state = seed * 2654435761u + 1u;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 4; ++col) {
            // A small pseudo-random generator whose unsigned arithmetic wraps round by design. The
            // same seed gives the same windows on each run. The draw uses the bits from 16 up, as
            // the low bits of such a generator repeat quickly; 0 and 1 out of 0 to 4 count as lit,
            // about two windows in five.
            state = state * 1103515245u + 12345u;
            bool lit = (state >> 16) % 5 < 2;
            Color c = lit ? art::Hex(0xFFD98A) : art::Shade(wall, 0.45f);
            p.RoundRect(6.f + col * 14.5f, 8.f + row * 15.f, 9, 10, 1.5f, c);
        }
    return p.Build("facade");
}

eng::TexturePtr FacadeTexture(Color wall, unsigned seed) {
    std::ostringstream key;
    // The key spells out all that the drawing depends on, colour and seed. Another input to
    // DrawFacade has to be added here as well, or two different facades would ask for the same
    // picture.
    key << "facade:" << wall.r << ',' << wall.g << ',' << wall.b << ',' << wall.a << ':' << seed;
    return art::Picture(key.str(), [=] { return DrawFacade(wall, seed); });
}

// Sets 14 towers on an arc ahead of the cameras, from -1.25 to about 1.22 radians. The remainders
// vary them without chance: tower 3 gets radius 58 + 1 * 6 = 64, height 32 + 4 * 8 = 64 and width
// 14, and stands at about x = -40, z = 50.
void AddBuildings(GameObject* parent) {
    const Color walls[] = {art::Hex(0x6B7A99), art::Hex(0x8E7C6A), art::Hex(0x5C6F7E), art::Hex(0x9A8FA8),
                           art::Hex(0x76828C)};
    for (int i = 0; i < 14; ++i) {
        float angle = -1.25f + static_cast<float>(i) * 0.19f;
        float radius = 58.f + static_cast<float>((i * 7) % 5) * 6.f;
        float height = 32.f + static_cast<float>((i * 13) % 7) * 8.f;
        float width = 14.f + static_cast<float>((i * 5) % 3) * 4.f;
        auto mat = Painted("building", 0.2f, 0.f);
        mat->mainTexture = FacadeTexture(walls[i % 5], static_cast<unsigned>(i + 1));
        // One repeat of the facade covers 5 units across and 10 up, so windows keep their size on
        // all towers. A tower 14 wide and 64 high repeats it 2.8 by 6.4 times.
        mat->mainTextureScale = {width / 5.f, height / 10.f};
        // The box is centred on its position, so half the height puts its foot on the ground. The
        // factor 57.3 below turns radians into degrees, so each tower faces the pad.
        Vec3 pos(std::sin(angle) * radius, height / 2, std::cos(angle) * radius);
        GameObject* b = MeshObject(parent, "Building" + std::to_string(i),
                                   eng::Mesh::Box({width, height, width}), mat, pos, {0, angle * 57.3f, 0});
        b->GetComponent<eng::MeshRenderer>()->castShadows = false;
    }
}

// The showcase's sparks in `color`: a burst of `burst`, then `rate` a second, falling as they shrink.
eng::ParticleLook SparkLook(Color color, int burst, float rate) {
    return {.shape = eng::ParticleSystem::ShapeType::Sphere,
            .radius = 0.6f,
            .lifetime = {0.35f, 0.9f},
            .speed = {3.f, 8.f},
            .size = {0.08f, 0.22f},
            .color = {color, Color(1.f, 1.f, 0.85f, 1.f)},
            .gravity = 0.9f,
            .rate = rate,
            .bursts = {eng::ParticleSystem::Burst{0.f, burst, 1, 0.01f}},
            .duration = 1.5f,
            .growOverLife = true,
            .growFrom = 1.f,
            .growTo = 0.2f};
}

eng::ParticleSystem* Sparks(GameObject* obj, const eng::ParticleLook& look) {
    auto* ps = obj->AddComponent<eng::ParticleSystem>();
    eng::Apply(*ps, look);
    auto mat = eng::Material::Create("spark", Color::White());
    mat->mainTexture = art::SparkDot();
    mat->transparent = true;
    mat->unlit = true;
    ps->material = mat;
    return ps;
}

// Amber lamps round the pad, turning slowly like a landing-zone marker; one mesh, one draw.
void AddPadLamps(GameObject* parent) {
    GameObject* lamps = GameObject::Create("PadLamps", parent);
    lamps->AddComponent<SimpleRotate>()->speed = 36;
    eng::MeshBuilder ring;
    // Twelve lamps 30 degrees apart: k = 3 sits at x = 4.1, z = 0. The extra 90 degrees point the
    // long side away from the centre, so a lamp reaches from 3.75 to 4.45 and stays on the pad,
    // whose radius is 4.5.
    for (int k = 0; k < 12; ++k) {
        float a = static_cast<float>(k) * 30.f;
        float r = a * 3.14159265f / 180.f;
        geo::AddBox(ring, {std::sin(r) * 4.1f, 0.15f, std::cos(r) * 4.1f}, {0.7f, 0.1f, 0.22f},
                    Color::White(), 0, eng::Euler(0, a + 90.f, 0));
    }
    auto lit = eng::Material::Create("pad-lamp", art::Hex(0xFFC640));
    lit->unlit = true;
    lamps->AddComponent<eng::MeshRenderer>(ring.Build("PadLamps"), lit)->castShadows = false;
}

// The showcase after the opening. Each stage is an inactive object with one of the showcase
// sequencers; the loop brings out a copy of each at its time, every cycle:
//   0 s     Landing: five seconds on, the hovering car vanishes into the conversion burst;
//   2.5 s   Standing: four seconds on (at 6.5 s), the burst gives way to the robot in its low view;
//   9 s     TakeOff: at 12 s the robot converts again, at 13.5 s the flying car lifts off the pad;
//   12.5 s  PadFlare: a second on, as the car lifts, a flare of blue sparks off the pad.
// The flight lasts 5.4 s; the wings are levelled at 19.5 s and the cycle ends at 22 s.
void AddShowcase(MenuBackdrop& m) {
    m.showcase = GameObject::Create("Showcase", m.root);
    auto* loop = m.showcase->AddComponent<MenuShowcaseLoop>();
    // The opening of the menu has levelled the wings by 14.5 s; the car hovers a little first.
    loop->firstCycleAt = 15.f;
    loop->cycleLength = 22.f;
    loop->flyingcar = m.flyingcar;
    loop->levelWingsAt = 19.5f;
    auto stage = [&](const std::string& name, float at) {
        GameObject* s = GameObject::Create(name, m.showcase);
        s->SetActive(false);
        loop->stages.push_back({s, at});
        return s;
    };

    auto* landing = stage("Landing", 0.f)->AddComponent<CutSceneHandler>();
    landing->jet = m.flyingcar;
    landing->robotransform = m.converter;

    auto* standing = stage("Standing", 2.5f)->AddComponent<cutscene6Script>();
    standing->car_dummy = m.converter;
    standing->robo_animated = m.groundcam;

    auto* takeOff = stage("TakeOff", 9.f)->AddComponent<CutScene5Script>();
    takeOff->car_dummy = m.groundcam;
    takeOff->car_animated = m.converter;
    takeOff->car_flying = m.flyingcar;

    GameObject* flareStage = stage("PadFlare", 12.5f);
    auto* flare = flareStage->AddComponent<CutScene1>();
    flare->delay = 1.5f;  // the burst has died down by then, and the stage goes out with it
    GameObject* sparks = GameObject::Create("Flare", flareStage);
    sparks->transform().SetLocalPosition({0, 0.2f, 0});
    eng::ParticleLook burst = SparkLook(art::Hex(0x4FC3FF), 160, 0.f);
    burst.loop = false;
    burst.duration = 1.2f;
    burst.shape = eng::ParticleSystem::ShapeType::Hemisphere;
    burst.radius = 1.6f;
    burst.speed = {2.f, 6.f};
    burst.size = {0.18f, 0.4f};
    burst.gravity = 0.6f;
    Sparks(sparks, burst);
    sparks->SetActive(false);
    flare->fire = sparks;
}

}  // namespace

MenuBackdrop BuildMenuBackdrop(GameObject* parent, int robot, const RobotRecord& record) {
    const art::RobotLook& look = record.look;
    MenuBackdrop m;
    m.root = GameObject::Create("MenuBackdrop", parent);

    // The plaza and the skyline around it.
    auto asphalt = Painted("asphalt", 0.15f, 0.f);
    asphalt->color = art::Hex(0x3B404A);
    MeshObject(m.root, "Ground", eng::Mesh::Plane(240, 240, 4), asphalt, {0, 0, 0});
    auto plaza = Painted("plaza", 0.3f, 0.f);
    plaza->color = art::Hex(0x596273);
    MeshObject(m.root, "Pad", eng::Mesh::Cylinder(4.5f, 0.12f, 48), plaza, {0, 0.06f, 0});
    auto ring = Painted("pad-ring", 0.6f, 0.f);
    ring->color = art::Hex(0xFFB300);
    ring->emissionColor = art::Shade(art::Hex(0xFFB300), 0.35f);
    MeshObject(m.root, "PadRing", eng::Mesh::Cylinder(4.7f, 0.08f, 48), ring, {0, 0.03f, 0});
    AddBuildings(m.root);
    AddPadLamps(m.root);

    GameObject* sun = GameObject::Create("Sun", m.root);
    sun->transform().SetLocalEulerAngles({38, -35, 0});
    auto* light = sun->AddComponent<eng::Light>();
    light->color = art::Hex(0xFFE2B8);
    light->intensity = 1.15f;
    light->shadows = eng::Light::Shadows::Soft;

    // The wide view, under everything else; the low view of the standing robot sits above it.
    GameObject* wide = GameObject::Create("MenuCamera", m.root);
    wide->transform().SetLocalPosition({-1.2f, 2.8f, -9.5f});
    wide->transform().LookAt({2.6f, 2.4f, 0.f});
    auto* wideCam = wide->AddComponent<eng::Camera>();
    wideCam->fieldOfView = 55.f;
    wideCam->depth = 0.f;

    m.groundcam = GameObject::Create("GroundView", m.root);
    GameObject* standing =
        Model(m.groundcam, "Robot", player::Robot().whole, RobotMaterials(robot), {0, 0, 0}, {0, 200, 0});
    {
        auto clip = eng::AnimationClip::Create("Idle", 2.4f, eng::WrapMode::Loop);
        clip->AddPositionKey("", 0.f, {0, 0, 0});
        clip->AddPositionKey("", 1.2f, {0, 0.05f, 0});
        clip->AddPositionKey("", 2.4f, {0, 0, 0});
        standing->AddComponent<eng::Animation>()->AddClip(clip);
    }
    GameObject* low = GameObject::Create("GroundCamera", m.groundcam);
    low->transform().SetLocalPosition({-1.0f, 1.5f, -8.6f});
    low->transform().LookAt({2.3f, 2.9f, 0.f});
    auto* lowCam = low->AddComponent<eng::Camera>();
    lowCam->fieldOfView = 50.f;
    lowCam->depth = 1.f;

    m.converter = GameObject::Create("Converter", m.root);
    m.converter->transform().SetLocalPosition({0, 1.9f, 0});
    Sparks(m.converter, SparkLook(art::Hex(0xFFB020), 90, 70.f));
    {
        auto flash = eng::Material::Create("conversion-flash", art::Mix(look.visor, Color::White(), 0.4f));
        flash->color.a = 0.4f;
        flash->transparent = true;
        flash->unlit = true;
        GameObject* orb = MeshObject(m.converter, "Flash", eng::Mesh::Sphere(1.f, 24, 16), flash, {0, 0, 0});
        orb->GetComponent<eng::MeshRenderer>()->castShadows = false;
        auto clip = eng::AnimationClip::Create("Flash", 1.5f, eng::WrapMode::Once);
        clip->AddScaleKey("", 0.f, Vec3(0.4f));
        clip->AddScaleKey("", 0.5f, Vec3(1.8f));
        clip->AddScaleKey("", 1.5f, Vec3(0.6f));
        orb->AddComponent<eng::Animation>()->AddClip(clip);
    }
    m.converter->SetActive(false);

    // The take-off: up from the pad, a banked turn out over the plaza, then a hover in view. The
    // flight ends banked; the menu levels the wings afterwards.
    m.flyingcar = GameObject::Create("FlyingCar", m.root);
    m.flyingcar->transform().SetLocalPosition({0, 1.0f, 0});
    m.flyingcar->transform().SetLocalEulerAngles({0, 200, 0});
    {
        // Shorter than the 6 s the menu waits before levelling the wings, so the flight has ended by then.
        auto clip = eng::AnimationClip::Create("TakeOff", 5.4f, eng::WrapMode::Once);
        clip->AddPositionKey("", 0.f, {0, 1.0f, 0});
        clip->AddPositionKey("", 1.5f, {0, 2.4f, 0.4f});
        clip->AddPositionKey("", 3.5f, {-2.6f, 3.8f, 3.5f});
        clip->AddPositionKey("", 5.4f, {0.4f, 2.5f, 0.2f});
        clip->AddEulerKey("", 0.f, {0, 200, 0});
        clip->AddEulerKey("", 1.5f, {-8, 200, 0});
        clip->AddEulerKey("", 3.5f, {-4, 150, -26});
        clip->AddEulerKey("", 5.4f, {4, 222, 18});
        m.flyingcar->AddComponent<eng::Animation>()->AddClip(clip);
    }
    GameObject* hull = Model(m.flyingcar, "Hull", player::Cars().jet, FlyingCarMaterials(record.carPaint),
                             {0, 0, 0}, {0, 0, 0});
    {
        auto clip = eng::AnimationClip::Create("Hover", 1.8f, eng::WrapMode::Loop);
        clip->AddPositionKey("", 0.f, {0, 0, 0});
        clip->AddPositionKey("", 0.9f, {0, 0.12f, 0});
        clip->AddPositionKey("", 1.8f, {0, 0, 0});
        hull->AddComponent<eng::Animation>()->AddClip(clip);
    }
    for (float s : {-1.f, 1.f}) {
        GameObject* jet = GameObject::Create(s < 0 ? "ThrusterL" : "ThrusterR", hull);
        jet->transform().SetLocalPosition({s * 0.6f, 0.f, -2.4f});
        jet->transform().SetLocalEulerAngles({0, 180, 0});
        eng::ParticleLook flame = SparkLook(art::Hex(0x4FC3FF), 0, 90.f);
        flame.shape = eng::ParticleSystem::ShapeType::Cone;
        flame.angle = 8.f;
        flame.radius = 0.12f;
        flame.speed = {4.f, 6.f};
        flame.lifetime = {0.12f, 0.25f};
        flame.gravity = 0.f;
        flame.space = eng::ParticleSystem::Space::Local;
        Sparks(jet, flame);
    }
    m.flyingcar->SetActive(false);
    AddShowcase(m);
    return m;
}

}  // namespace content
