/*
 * Builds particle effects in code. Each Add function makes a root object at a world position and,
 * except for the water spray, which is a single system on the root, hangs its particle systems on
 * children. Rising prepares a steady upward emitter and Burst a one-off one; the callers then tune
 * speed, life, size and colour. Where there is a `size`, it mostly scales lengths and speeds,
 * while lifetimes and particle counts stay fixed, so a larger effect costs no more particles.
 */
#include "content/effects/Effects.h"

#include "engine/anim/Animation.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace content {

namespace {

using eng::Color;
using eng::GameObject;
using eng::ParticleSystem;
using eng::Vec3;

// One material shared by all the particle systems here, made on the first call; a change to it
// shows in every effect. Being transparent it lets the particles fade, and being unlit it keeps
// their own colours.
eng::MaterialPtr Puff() {
    static const eng::MaterialPtr m = [] {
        auto p = eng::Material::Create("effectPuff", Color::White());
        p->transparent = true;
        p->unlit = true;
        return p;
    }();
    return m;
}

// `at` is relative to the parent. The public functions call SetPosition afterwards because theirs
// is a world position.
GameObject* Node(const std::string& name, GameObject* parent, Vec3 at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    return o;
}

// Particles rising from the object along world up (a cone opens along +z, so the emitter is tipped).
ParticleSystem* Rising(GameObject* parent, const std::string& name, Vec3 at) {
    // The emitter is a child of its own, so tipping it leaves the effect's root upright. The tip
    // is local, so the particles go straight up only while the parents are not tilted.
    GameObject* o = Node(name, parent, at);
    o->transform().SetLocalEulerAngles({-90.f, 0.f, 0.f});
    auto* p = o->AddComponent<ParticleSystem>();
    p->material = Puff();
    p->simulationSpace = ParticleSystem::Space::World;
    p->shape.type = ParticleSystem::ShapeType::Cone;
    // Both ramps are switched on here, so a caller has to set their start and end values.
    p->colorOverLifetime.enabled = true;
    p->sizeOverLifetime.enabled = true;
    return p;
}

// A one-off burst thrown upwards and outwards (a hemisphere opens along +z, so it is tipped up).
ParticleSystem* Burst(GameObject* parent, const std::string& name, int count) {
    GameObject* o = Node(name, parent, Vec3(0.f));
    o->transform().SetLocalEulerAngles({-90.f, 0.f, 0.f});
    auto* p = o->AddComponent<ParticleSystem>();
    p->material = Puff();
    p->simulationSpace = ParticleSystem::Space::World;
    p->loop = false;
    p->duration = 0.5f;
    // With no steady rate, all the particles come from the one burst at time 0. Unlike Rising, the
    // ramps over the lifetime are not switched on here; callers that want them do so.
    p->emission.rateOverTime = 0.f;
    p->emission.bursts.push_back({0.f, count, 1, 0.01f});
    p->shape.type = ParticleSystem::ShapeType::Hemisphere;
    return p;
}

// `height` sets the speed, and with it how far the smoke climbs: 0.22 to 0.3 of it per second for
// 3 to 4 seconds, so 0.66 to 1.2 times the height.
void Smoke(GameObject* o, Vec3 at, float size, float rate, float height) {
    ParticleSystem* smoke = Rising(o, "Smoke", at);
    smoke->shape.angle = 12.f;
    smoke->shape.radius = 0.5f * size;
    smoke->emission.rateOverTime = rate;
    smoke->startSpeed = {height * 0.22f, height * 0.3f};
    smoke->startLifetime = {3.f, 4.f};
    smoke->startSize = {1.2f * size, 2.f * size};
    smoke->startColor =
        ParticleSystem::ColorRange(Color(0.12f, 0.11f, 0.1f, 0.7f), Color(0.3f, 0.29f, 0.28f, 0.6f));
    smoke->colorOverLifetime.start = Color(1.f, 1.f, 1.f, 1.f);
    // Only the alpha changes, so a puff thins out as it grows instead of vanishing at full
    // strength.
    smoke->colorOverLifetime.end = Color(1.f, 1.f, 1.f, 0.f);
    smoke->sizeOverLifetime.start = 0.6f;
    smoke->sizeOverLifetime.end = 2.4f;
    // Room to spare: the fire's 6 puffs a second, living at most 4 seconds, make about 24 at once.
    smoke->maxParticles = 60;
    // Has to come after the settings above, since it runs the system with them.
    smoke->Simulate(3.f);  // already billowing when first seen
}

}  // namespace

GameObject* AddFire(GameObject* parent, const std::string& name, Vec3 at, float size) {
    GameObject* o = Node(name, parent, at);
    // Node has set `at` relative to the parent; this puts the root there in the world wherever the
    // parent stands.
    o->transform().SetPosition(at);
    ParticleSystem* flames = Rising(o, "Flames", Vec3(0.f));
    flames->shape.angle = 10.f;
    flames->shape.radius = 0.45f * size;
    flames->emission.rateOverTime = 28.f;
    // Speed grows with size but the lifetime does not, so flames reach between about 0.7 and 2.1
    // times `size`.
    flames->startSpeed = {1.6f * size, 2.6f * size};
    flames->startLifetime = {0.45f, 0.8f};
    flames->startSize = {0.7f * size, 1.1f * size};
    flames->startColor =
        ParticleSystem::ColorRange(Color(1.f, 0.35f, 0.05f, 0.95f), Color(1.f, 0.8f, 0.2f, 0.95f));
    flames->colorOverLifetime.start = Color(1.f, 1.f, 1.f, 1.f);
    flames->colorOverLifetime.end = Color(0.8f, 0.2f, 0.05f, 0.f);
    flames->sizeOverLifetime.start = 1.f;
    flames->sizeOverLifetime.end = 0.3f;
    // 28 flames a second living at most 0.8 seconds make about 22 at once.
    flames->maxParticles = 40;
    // The smoke begins at 1.6 times `size`, among the upper flames, so it seems to come off the
    // tips and doesn't hide the base.
    Smoke(o, {0.f, 1.6f * size, 0.f}, size, 6.f, 8.f * size);
    // The fire lights what stands around it.
    GameObject* glow = Node("Glow", o, {0.f, 1.f * size, 0.f});
    auto* light = glow->AddComponent<eng::Light>();
    light->type = eng::Light::Type::Point;
    light->color = Color(1.f, 0.55f, 0.2f, 1.f);
    light->intensity = 2.f;
    // A larger fire lights a wider area; the intensity stays as it is.
    light->range = 8.f * size;
    return o;
}

GameObject* AddSmokeColumn(GameObject* parent, const std::string& name, Vec3 at, float size) {
    GameObject* o = Node(name, parent, at);
    o->transform().SetPosition(at);
    // At size 1 the smoke is asked for a height of 22 m, so the puffs leave at 4.8 to 6.6 m/s and
    // fade out 15 to 26 m up.
    Smoke(o, Vec3(0.f), 1.6f * size, 5.f, 22.f * size);
    return o;
}

// Three bursts start together and end one after another: the fireball within 1.1 seconds, the
// debris within 1.6 and the smoke within 3, so smoke is what remains.
GameObject* AddExplosion(GameObject* parent, const std::string& name, Vec3 at, float size) {
    GameObject* o = Node(name, parent, at);
    o->transform().SetPosition(at);
    ParticleSystem* fireball = Burst(o, "Fireball", 36);
    fireball->shape.radius = 0.8f * size;
    fireball->startSpeed = {3.f * size, 8.f * size};
    fireball->startLifetime = {0.5f, 1.1f};
    fireball->startSize = {1.2f * size, 2.4f * size};
    fireball->startColor =
        ParticleSystem::ColorRange(Color(1.f, 0.4f, 0.05f, 1.f), Color(1.f, 0.9f, 0.35f, 1.f));
    fireball->colorOverLifetime.enabled = true;
    fireball->colorOverLifetime.end = Color(0.3f, 0.1f, 0.05f, 0.f);
    fireball->sizeOverLifetime.enabled = true;
    fireball->sizeOverLifetime.start = 0.6f;
    fireball->sizeOverLifetime.end = 1.6f;
    // Negative gravity makes the hot gas drift upwards as it cools; the debris below has more than
    // normal gravity and falls back.
    fireball->gravityModifier = -0.15f;

    ParticleSystem* debris = Burst(o, "Debris", 24);
    debris->shape.radius = 0.4f * size;
    debris->startSpeed = {6.f * size, 14.f * size};
    debris->startLifetime = {0.8f, 1.6f};
    // Not scaled: a bigger explosion throws its pieces faster and further, but they stay the same
    // size.
    debris->startSize = {0.12f, 0.3f};
    debris->startColor =
        ParticleSystem::ColorRange(Color(0.1f, 0.1f, 0.1f, 1.f), Color(0.4f, 0.35f, 0.3f, 1.f));
    debris->gravityModifier = 1.2f;

    ParticleSystem* smoke = Burst(o, "SmokePuff", 16);
    smoke->shape.radius = 1.f * size;
    smoke->startSpeed = {1.f * size, 3.f * size};
    smoke->startLifetime = {1.8f, 3.f};
    smoke->startSize = {2.f * size, 3.5f * size};
    smoke->startColor =
        ParticleSystem::ColorRange(Color(0.1f, 0.1f, 0.1f, 0.75f), Color(0.3f, 0.28f, 0.26f, 0.6f));
    smoke->colorOverLifetime.enabled = true;
    smoke->colorOverLifetime.end = Color(1.f, 1.f, 1.f, 0.f);
    smoke->gravityModifier = -0.1f;

    // The flash: a bright light that is gone after a quarter of a second.
    GameObject* flash = Node("Flash", o, {0.f, 1.5f * size, 0.f});
    auto* light = flash->AddComponent<eng::Light>();
    light->type = eng::Light::Type::Point;
    light->color = Color(1.f, 0.75f, 0.4f, 1.f);
    light->intensity = 6.f;
    light->range = 25.f * size;
    // One clip shared by all explosions. Its keys find the light by the child's name, so "Flash"
    // here must match the node's name above.
    static const eng::AnimationClipPtr flashClip = [] {
        auto c = eng::AnimationClip::Create("flash", 0.3f, eng::WrapMode::Once);
        // The key at 0 switches the light on again on a replay, after the last run left it off.
        // The clip lasts a little longer than its final key, so that key is reached.
        c->AddActiveKey("Flash", 0.f, true).AddActiveKey("Flash", 0.25f, false);
        return c;
    }();
    auto* anim = o->AddComponent<eng::Animation>();
    anim->AddClip(flashClip);
    anim->playAutomatically = true;  // each time the explosion is switched on
    anim->Play();
    return o;
}

// There is no size here; all the measures are fixed.
GameObject* AddCrashSparks(GameObject* parent, const std::string& name, Vec3 at) {
    GameObject* o = Node(name, parent, at);
    o->transform().SetPosition(at);
    ParticleSystem* sparks = Burst(o, "Sparks", 40);
    // Replaces the hemisphere set by Burst, so sparks fly to all sides, downwards too. The glass
    // and dust keep the upward hemisphere.
    sparks->shape.type = ParticleSystem::ShapeType::Sphere;
    sparks->shape.radius = 0.3f;
    sparks->startSpeed = {4.f, 10.f};
    sparks->startLifetime = {0.3f, 0.7f};
    sparks->startSize = {0.08f, 0.16f};
    sparks->startColor = ParticleSystem::ColorRange(Color(1.f, 0.7f, 0.2f, 1.f), Color(1.f, 1.f, 0.7f, 1.f));
    sparks->gravityModifier = 1.f;
    ParticleSystem* glass = Burst(o, "Glass", 20);
    glass->shape.radius = 0.5f;
    glass->startSpeed = {2.f, 5.f};
    glass->startLifetime = {0.6f, 1.f};
    glass->startSize = {0.06f, 0.12f};
    glass->startColor = ParticleSystem::ColorRange(Color(0.7f, 0.85f, 0.95f, 0.9f));
    glass->gravityModifier = 1.5f;
    ParticleSystem* dust = Burst(o, "Dust", 10);
    dust->shape.radius = 1.f;
    dust->startSpeed = {0.5f, 1.5f};
    dust->startLifetime = {1.f, 1.8f};
    dust->startSize = {1.f, 1.8f};
    dust->startColor = ParticleSystem::ColorRange(Color(0.55f, 0.52f, 0.48f, 0.5f));
    // Only the dust fades; sparks and glass keep their colour to the end of their short lives.
    dust->colorOverLifetime.enabled = true;
    dust->colorOverLifetime.end = Color(1.f, 1.f, 1.f, 0.f);
    return o;
}

GameObject* AddWaterSpray(GameObject* parent, const std::string& name, Vec3 at, float yawDeg,
                          float pitchDeg) {
    GameObject* o = Node(name, parent, at);
    o->transform().SetPosition(at);
    // The system sits on the root without the tip of -90 that Rising uses, so these angles aim the
    // jet directly. A negative pitch raises it, and -90 would point it straight up.
    o->transform().SetEulerAngles({pitchDeg, yawDeg, 0.f});
    auto* p = o->AddComponent<ParticleSystem>();
    p->material = Puff();
    p->simulationSpace = ParticleSystem::Space::World;
    p->shape.type = ParticleSystem::ShapeType::Cone;
    p->shape.angle = 4.f;
    p->shape.radius = 0.08f;
    p->emission.rateOverTime = 40.f;
    p->startSpeed = {14.f, 17.f};
    p->startLifetime = {0.9f, 1.3f};
    p->startSize = {0.25f, 0.45f};
    p->startColor =
        ParticleSystem::ColorRange(Color(0.75f, 0.85f, 1.f, 0.75f), Color(0.95f, 0.97f, 1.f, 0.6f));
    p->gravityModifier = 0.7f;
    p->sizeOverLifetime.enabled = true;
    p->sizeOverLifetime.start = 0.5f;
    p->sizeOverLifetime.end = 2.f;
    // 40 drops a second living at most 1.3 seconds make about 52 at once.
    p->maxParticles = 70;
    return o;
}

}  // namespace content
