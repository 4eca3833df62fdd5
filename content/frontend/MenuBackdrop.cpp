#include "content/frontend/MenuBackdrop.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace content {

using eng::Color;
using eng::GameObject;
using eng::Vec3;

namespace {

GameObject* MeshObject(GameObject* parent, const std::string& name, eng::MeshPtr mesh,
                       eng::MaterialPtr material, Vec3 position, Vec3 euler = Vec3(0.f)) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform().localPosition = position;
    obj->transform().SetLocalEulerAngles(euler);
    obj->AddComponent<eng::MeshRenderer>(std::move(mesh), std::move(material));
    return obj;
}

eng::MaterialPtr Painted(const std::string& name, float smoothness = 0.55f, float metallic = 0.3f) {
    auto m = eng::Material::Create(name, Color::White());
    m->smoothness = smoothness;
    m->metallic = metallic;
    return m;
}

// The robot from parts, facing +Z; about 3.6 m tall.
eng::MeshPtr RobotMesh(const art::RobotLook& look) {
    eng::MeshBuilder b;
    Color metal = art::Hex(0x4A5263), dark = art::Hex(0x22262F);
    auto box = [&](Vec3 size, Vec3 pos, Color c) {
        b.Add(*eng::Mesh::Box(size), pos, eng::Quat(1, 0, 0, 0), Vec3(1), c);
    };
    for (float s : {-1.f, 1.f}) {
        box({0.55f, 0.26f, 0.85f}, {s * 0.36f, 0.13f, 0.06f}, dark);
        box({0.4f, 0.9f, 0.45f}, {s * 0.36f, 0.72f, 0.f}, look.body);
        box({0.44f, 0.26f, 0.2f}, {s * 0.36f, 1.1f, 0.2f}, look.accent);
        box({0.44f, 0.75f, 0.46f}, {s * 0.34f, 1.5f, 0.f}, metal);
        box({0.6f, 0.5f, 0.66f}, {s * 0.95f, 3.0f, 0.f}, look.accent);
        box({0.3f, 0.7f, 0.3f}, {s * 0.98f, 2.5f, 0.f}, metal);
        box({0.42f, 0.78f, 0.48f}, {s * 1.0f, 1.9f, 0.06f}, look.body);
        for (float dx : {-0.08f, 0.08f})
            b.Add(*eng::Mesh::Cylinder(0.06f, 0.8f, 12), {s * 1.0f + dx, 1.72f, 0.5f}, eng::Euler(90, 0, 0),
                  Vec3(1), dark);
    }
    box({1.05f, 0.42f, 0.58f}, {0.f, 1.98f, 0.f}, metal);
    box({1.34f, 1.05f, 0.78f}, {0.f, 2.6f, 0.f}, look.body);
    box({0.92f, 0.56f, 0.16f}, {0.f, 2.7f, 0.42f}, look.accent);
    b.Add(*eng::Mesh::Cylinder(0.16f, 0.1f, 20), {0.f, 2.7f, 0.52f}, eng::Euler(90, 0, 0), Vec3(1),
          look.visor);
    box({0.32f, 0.22f, 0.32f}, {0.f, 3.2f, 0.f}, metal);
    box({0.62f, 0.52f, 0.58f}, {0.f, 3.52f, 0.f}, look.body);
    box({0.52f, 0.16f, 0.1f}, {0.f, 3.56f, 0.3f}, look.visor);
    return b.Build("menu-robot");
}

// The flying car, nose towards +Z; about 4 m long.
eng::MeshPtr FlyingCarMesh(const art::RobotLook& look) {
    eng::MeshBuilder b;
    Color dark = art::Hex(0x22262F);
    auto box = [&](Vec3 size, Vec3 pos, Color c, Vec3 euler = Vec3(0)) {
        b.Add(*eng::Mesh::Box(size), pos, eng::Euler(euler), Vec3(1), c);
    };
    box({1.7f, 0.5f, 3.7f}, {0.f, 0.f, 0.f}, look.body);
    box({1.5f, 0.36f, 1.1f}, {0.f, -0.05f, 2.0f}, look.body, {12, 0, 0});
    box({1.2f, 0.46f, 1.6f}, {0.f, 0.45f, -0.2f}, look.visor);
    box({3.8f, 0.1f, 1.0f}, {0.f, 0.02f, -0.3f}, look.accent);
    box({0.12f, 0.65f, 0.8f}, {0.f, 0.55f, -1.5f}, look.accent);
    for (float s : {-1.f, 1.f}) {
        b.Add(*eng::Mesh::Cylinder(0.24f, 0.7f, 16), {s * 0.6f, 0.f, -2.0f}, eng::Euler(90, 0, 0), Vec3(1),
              dark);
        for (float z : {-1.2f, 1.2f})
            b.Add(*eng::Mesh::Wheel(0.36f, 0.26f), {s * 0.98f, -0.12f, z}, eng::Euler(0, 0, 90), Vec3(1),
                  dark);
    }
    return b.Build("menu-flying-car");
}

eng::TexturePtr FacadeTexture(Color wall, unsigned seed) {
    art::Painter p(64, 128);
    p.RoundRect(-2, -2, 68, 132, 0, wall);
    unsigned state = seed * 2654435761u + 1u;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 4; ++col) {
            state = state * 1103515245u + 12345u;
            bool lit = (state >> 16) % 5 < 2;
            Color c = lit ? art::Hex(0xFFD98A) : art::Shade(wall, 0.45f);
            p.RoundRect(6.f + col * 14.5f, 8.f + row * 15.f, 9, 10, 1.5f, c);
        }
    return p.Build("facade");
}

void AddBuildings(GameObject* parent) {
    const Color walls[] = {art::Hex(0x6B7A99), art::Hex(0x8E7C6A), art::Hex(0x5C6F7E), art::Hex(0x9A8FA8),
                           art::Hex(0x76828C)};
    for (int i = 0; i < 14; ++i) {
        float angle = -1.25f + static_cast<float>(i) * 0.19f;
        float radius = 34.f + static_cast<float>((i * 7) % 5) * 4.f;
        float height = 18.f + static_cast<float>((i * 13) % 7) * 6.f;
        float width = 9.f + static_cast<float>((i * 5) % 3) * 3.f;
        auto mat = Painted("building", 0.2f, 0.f);
        mat->mainTexture = FacadeTexture(walls[i % 5], static_cast<unsigned>(i + 1));
        mat->mainTextureScale = {width / 8.f, height / 16.f};
        Vec3 pos(std::sin(angle) * radius, height / 2, std::cos(angle) * radius);
        GameObject* b = MeshObject(parent, "Building" + std::to_string(i),
                                   eng::Mesh::Box({width, height, width}), mat, pos, {0, angle * 57.3f, 0});
        b->GetComponent<eng::MeshRenderer>()->castShadows = false;
    }
}

eng::ParticleSystem* Sparks(GameObject* obj, Color color, int burst, float rate) {
    auto* ps = obj->AddComponent<eng::ParticleSystem>();
    ps->duration = 1.5f;
    ps->loop = true;
    ps->startLifetime = {0.35f, 0.9f};
    ps->startSpeed = {3.f, 8.f};
    ps->startSize = {0.08f, 0.22f};
    ps->startColor = {color, Color(1.f, 1.f, 0.85f, 1.f)};
    ps->gravityModifier = 0.9f;
    ps->simulationSpace = eng::ParticleSystem::Space::World;
    ps->shape.type = eng::ParticleSystem::ShapeType::Sphere;
    ps->shape.radius = 0.6f;
    ps->emission.rateOverTime = rate;
    ps->emission.bursts = {eng::ParticleSystem::Burst{0.f, burst, 1, 0.01f}};
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.start = 1.f;
    ps->sizeOverLifetime.end = 0.2f;
    auto mat = eng::Material::Create("spark", Color::White());
    mat->mainTexture = art::SparkDot();
    mat->transparent = true;
    mat->unlit = true;
    ps->material = mat;
    return ps;
}

}  // namespace

MenuBackdrop BuildMenuBackdrop(GameObject* parent, const art::RobotLook& look) {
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

    GameObject* sun = GameObject::Create("Sun", m.root);
    sun->transform().SetLocalEulerAngles({38, -35, 0});
    auto* light = sun->AddComponent<eng::Light>();
    light->color = art::Hex(0xFFE2B8);
    light->intensity = 1.15f;
    light->shadows = eng::Light::Shadows::Soft;

    // The wide view, under everything else; the low view of the standing robot sits above it.
    GameObject* wide = GameObject::Create("MenuCamera", m.root);
    wide->transform().localPosition = {-1.2f, 2.8f, -9.5f};
    wide->transform().LookAt({2.6f, 2.4f, 0.f});
    auto* wideCam = wide->AddComponent<eng::Camera>();
    wideCam->fieldOfView = 55.f;
    wideCam->depth = 0.f;

    m.groundcam = GameObject::Create("GroundView", m.root);
    GameObject* robot =
        MeshObject(m.groundcam, "Robot", RobotMesh(look), Painted("robot"), {0, 0, 0}, {0, 200, 0});
    {
        auto clip = eng::AnimationClip::Create("Idle", 2.4f, eng::WrapMode::Loop);
        clip->AddPositionKey("", 0.f, {0, 0, 0});
        clip->AddPositionKey("", 1.2f, {0, 0.05f, 0});
        clip->AddPositionKey("", 2.4f, {0, 0, 0});
        robot->AddComponent<eng::Animation>()->AddClip(clip);
    }
    GameObject* low = GameObject::Create("GroundCamera", m.groundcam);
    low->transform().localPosition = {-0.9f, 1.1f, -6.2f};
    low->transform().LookAt({1.9f, 2.5f, 0.f});
    auto* lowCam = low->AddComponent<eng::Camera>();
    lowCam->fieldOfView = 50.f;
    lowCam->depth = 1.f;

    m.converter = GameObject::Create("Converter", m.root);
    m.converter->transform().localPosition = {0, 1.9f, 0};
    Sparks(m.converter, art::Hex(0xFFB020), 90, 70.f);
    {
        auto flash = eng::Material::Create("conversion-flash", art::Mix(look.visor, Color::White(), 0.4f));
        flash->color.a = 0.55f;
        flash->transparent = true;
        flash->unlit = true;
        GameObject* orb = MeshObject(m.converter, "Flash", eng::Mesh::Sphere(1.f, 24, 16), flash, {0, 0, 0});
        orb->GetComponent<eng::MeshRenderer>()->castShadows = false;
        auto clip = eng::AnimationClip::Create("Flash", 1.5f, eng::WrapMode::Once);
        clip->AddScaleKey("", 0.f, Vec3(0.4f));
        clip->AddScaleKey("", 0.5f, Vec3(2.6f));
        clip->AddScaleKey("", 1.5f, Vec3(0.6f));
        orb->AddComponent<eng::Animation>()->AddClip(clip);
    }
    m.converter->SetActive(false);

    // The take-off: up from the pad, a banked turn out over the plaza, then a hover in view. The
    // flight ends banked; the menu levels the wings afterwards.
    m.flyingcar = GameObject::Create("FlyingCar", m.root);
    m.flyingcar->transform().localPosition = {0, 1.0f, 0};
    m.flyingcar->transform().SetLocalEulerAngles({0, 200, 0});
    {
        // Shorter than the 6 s the menu waits before levelling the wings, so the flight has ended by then.
        auto clip = eng::AnimationClip::Create("TakeOff", 5.4f, eng::WrapMode::Once);
        clip->AddPositionKey("", 0.f, {0, 1.0f, 0});
        clip->AddPositionKey("", 1.5f, {0, 2.4f, 0.4f});
        clip->AddPositionKey("", 3.5f, {-2.6f, 3.8f, 3.5f});
        clip->AddPositionKey("", 5.4f, {-1.0f, 3.2f, 1.6f});
        clip->AddEulerKey("", 0.f, {0, 200, 0});
        clip->AddEulerKey("", 1.5f, {-8, 200, 0});
        clip->AddEulerKey("", 3.5f, {-4, 150, -26});
        clip->AddEulerKey("", 5.4f, {4, 205, 18});
        m.flyingcar->AddComponent<eng::Animation>()->AddClip(clip);
    }
    GameObject* hull =
        MeshObject(m.flyingcar, "Hull", FlyingCarMesh(look), Painted("flying-car", 0.7f, 0.4f), {0, 0, 0});
    {
        auto clip = eng::AnimationClip::Create("Hover", 1.8f, eng::WrapMode::Loop);
        clip->AddPositionKey("", 0.f, {0, 0, 0});
        clip->AddPositionKey("", 0.9f, {0, 0.12f, 0});
        clip->AddPositionKey("", 1.8f, {0, 0, 0});
        hull->AddComponent<eng::Animation>()->AddClip(clip);
    }
    for (float s : {-1.f, 1.f}) {
        GameObject* jet = GameObject::Create(s < 0 ? "ThrusterL" : "ThrusterR", hull);
        jet->transform().localPosition = {s * 0.6f, 0.f, -2.4f};
        jet->transform().SetLocalEulerAngles({0, 180, 0});
        auto* flame = Sparks(jet, art::Hex(0x4FC3FF), 0, 90.f);
        flame->shape.type = eng::ParticleSystem::ShapeType::Cone;
        flame->shape.angle = 8.f;
        flame->shape.radius = 0.12f;
        flame->startSpeed = {4.f, 6.f};
        flame->startLifetime = {0.12f, 0.25f};
        flame->gravityModifier = 0.f;
        flame->simulationSpace = eng::ParticleSystem::Space::Local;
    }
    m.flyingcar->SetActive(false);
    return m;
}

}  // namespace content
