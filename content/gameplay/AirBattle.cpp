#include "content/gameplay/AirBattle.h"

#include <algorithm>
#include <optional>

#include "content/DataRead.h"
#include "content/city/CityLayers.h"
#include "content/gameplay/HudWidgets.h"
#include "content/gameplay/Parts.h"
#include "content/gameplay/Rockets.h"
#include "content/player/PlayerModels.h"
#include "content/services/ClipSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleLook.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/gameplay/CraftWallWarning.h"
#include "game/gameplay/FlyingCarDamage.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/HeroControllerExtension.h"
#include "game/hud/GunSight.h"
#include "game/levels/EnemyDead.h"
#include "game/levels/EnemyPlaneCounter.h"
#include "game/levels/NPCAttack.h"
#include "game/levels/Plane_AI.h"
#include "game/levels/Plane_Player.h"
#include "game/levels/PlayerDead.h"
#include "game/levels/Spawner.h"
#include "kits/flight/CraftWreck.h"
#include "kits/flight/EnemyAircraftAi.h"
#include "kits/flight/FlightGun.h"
#include "kits/flight/FlightSystem.h"

namespace content {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Quat;
using eng::Vec3;

// The spawner stretches each copy's width to 5..19 times and sets its height and length to the
// template's width: the template is authored at this scale, its parts at 1 / kTemplateScale.
constexpr float kTemplateScale = 12.f;
// Sizes in metres are multiplied by this under the scaled root, and the root's scale brings them
// back: a width of 7 becomes 0.583 in local units and 7 again in the world.
constexpr float kS = 1.f / kTemplateScale;

// ---------------------------------------------------------------- data

GunTuning ReadGun(const DataFile& f, const nlohmann::json& j, const std::string& at, bool ranged) {
    // The two callers store gunDamage differently: the flying car as a pair with its own aim
    // assist, the aircraft as a single number without one. In the second case assistDegrees keeps
    // the default of GunTuning.
    GunTuning g;
    if (ranged) {
        const nlohmann::json& d = f.Array(j, "gunDamage", at);
        // The two reads below are valid only for an array of two numbers, so the code depends on
        // Fail not returning.
        if (d.size() != 2 || !d[0].is_number() || !d[1].is_number())
            f.Fail(at + ".gunDamage", "expected [lowest, highest]");
        g.damageMin = d[0].get<float>();
        g.damageMax = d[1].get<float>();
        g.assistDegrees = f.Field<float>(j, "assistDegrees", at);
    } else {
        // Equal ends make the damage of each shot fixed, and the order check that follows can then
        // fail only on a negative number.
        g.damageMin = g.damageMax = f.Field<float>(j, "gunDamage", at);
    }
    // A lower end of 0 is allowed, and so are equal ends. A pair such as [5, 3] is refused because
    // its highest is below its lowest.
    if (g.damageMin < 0.f || g.damageMax < g.damageMin)
        f.Fail(at + ".gunDamage", "expected 0 <= lowest <= highest");
    g.fireRate = f.Field<float>(j, "fireRate", at);
    if (g.fireRate <= 0.f) f.Fail(at + ".fireRate", "expected a number above 0");
    g.range = f.Field<float>(j, "range", at);
    g.spread = f.Field<float>(j, "spread", at);
    return g;
}

}  // namespace

// Values are read in the order of the file's sections, and bad ones are reported with their path,
// such as levels[0].spawners[2].radiun, so a mistake in the data can be found. Range checks sit
// here so that the builders below can copy the numbers as they are.
AirData ReadAirData(const DataFile& f) {
    AirData d;
    const nlohmann::json& car = f.Object(f.root(), "flyingCar");
    d.carHitPoints = f.Field<float>(car, "hitPoints", "flyingCar");
    d.carGun = ReadGun(f, car, "flyingCar", true);
    const nlohmann::json& air = f.Object(f.root(), "aircraft");
    d.aircraftHitPoints = f.Field<float>(air, "hitPoints", "aircraft");
    // Zero is refused along with negative values, so neither craft is built without hit points.
    for (auto [key, value] :
         {std::pair{"hitPoints", d.aircraftHitPoints}, {"flyingCar.hitPoints", d.carHitPoints}})
        if (value <= 0.f) f.Fail(key, "expected a number above 0");
    d.patrolSpeed = f.Field<float>(air, "patrolSpeed", "aircraft");
    d.attackSpeed = f.Field<float>(air, "attackSpeed", "aircraft");
    d.detectRange = f.Field<float>(air, "detectRange", "aircraft");
    d.burstTime = f.Field<float>(air, "burstTime", "aircraft");
    d.burstPause = f.Field<float>(air, "burstPause", "aircraft");
    d.aircraftGun = ReadGun(f, air, "aircraft", false);
    const nlohmann::json& levels = f.Array(f.root(), "levels");
    for (size_t i = 0; i < levels.size(); ++i) {
        std::string at = "levels[" + std::to_string(i) + "]";
        AirLevel l;
        // The number comes from the entry and not from its place in the array, so entries may
        // stand in any order and leave levels out. BuildAirBattle looks for an object called
        // "Level" followed by this number.
        l.level = f.Field<int>(levels[i], "level", at);
        l.patrolAltitude = f.Field<float>(levels[i], "patrolAltitude", at);
        l.patrolRadius = f.Field<float>(levels[i], "patrolRadius", at);
        const nlohmann::json& spawners = f.Array(levels[i], "spawners", at);
        for (size_t k = 0; k < spawners.size(); ++k) {
            std::string sat = at + ".spawners[" + std::to_string(k) + "]";
            AirSpawner s;
            s.position = ReadVec3(f, f.Array(spawners[k], "position", sat), sat + ".position");
            s.enemyCount = f.Field<float>(spawners[k], "enemyCount", sat);
            s.timeSpawnMax = f.Field<int>(spawners[k], "timeSpawnMax", sat);
            s.radiun = f.Field<int>(spawners[k], "radiun", sat);
            if (s.radiun < 0) f.Fail(sat + ".radiun", "expected 0 or more");
            l.spawners.push_back(s);
        }
        d.levels.push_back(std::move(l));
    }
    return d;
}

namespace {

// ---------------------------------------------------------------- looks

// A delta-winged fighter in the gang's charcoal and red, nose along +Z, about 8 m long.
eng::MeshPtr FighterMesh() {
    // Built on the first call and then shared by the fighter and its wreck, so a change to the
    // shape shows in both.
    static const eng::MeshPtr m = [] {
        const Color hull(0.2f, 0.21f, 0.23f, 1.f), red(0.78f, 0.1f, 0.08f, 1.f),
            glass(0.1f, 0.16f, 0.24f, 1.f), metal(0.45f, 0.46f, 0.48f, 1.f), glow(1.f, 0.55f, 0.2f, 1.f);
        // Cylinders and cones are modelled along Y; this quarter turn lays them along Z with the
        // cone's tip forward. The 0.8 in the Z scale of the hull parts therefore flattens them in
        // height, not in length.
        const Quat alongZ = eng::Euler(90.f, 0.f, 0.f);
        eng::MeshBuilder b;
        b.Add(*eng::Mesh::Cylinder(0.55f, 6.f, 10), Vec3(0.f, 0.f, -0.2f), alongZ, Vec3(1.f, 1.f, 0.8f),
              hull);
        b.Add(*eng::Mesh::Cone(0.55f, 2.2f, 10), Vec3(0.f, 0.f, 3.9f), alongZ, Vec3(1.f, 1.f, 0.8f), red);
        b.Add(*eng::Mesh::Sphere(0.5f, 10, 8), Vec3(0.f, 0.45f, 1.6f), Quat(1, 0, 0, 0),
              Vec3(0.8f, 0.7f, 2.2f), glass);
        // Both the X offset and the yaw change sign with side, so the left half mirrors the right.
        // A new wing part has to use side in both places to stay symmetrical.
        for (float side : {-1.f, 1.f}) {
            // Swept main wing, a red tip and a tailplane.
            b.Add(*eng::Mesh::Box({3.4f, 0.14f, 2.2f}), Vec3(side * 2.f, -0.1f, -0.9f),
                  eng::Euler(0.f, side * -28.f, 0.f), Vec3(1.f), hull);
            b.Add(*eng::Mesh::Box({0.5f, 0.16f, 1.2f}), Vec3(side * 3.6f, -0.1f, -1.9f),
                  eng::Euler(0.f, side * -28.f, 0.f), Vec3(1.f), red);
            b.Add(*eng::Mesh::Box({1.6f, 0.1f, 1.f}), Vec3(side * 1.1f, 0.05f, -3.f),
                  eng::Euler(0.f, side * -20.f, 0.f), Vec3(1.f), hull);
            b.Add(*eng::Mesh::Cylinder(0.12f, 1.2f, 6), Vec3(side * 1.4f, -0.3f, 0.2f), alongZ, Vec3(1.f),
                  metal);
        }
        b.Add(*eng::Mesh::Box({0.12f, 1.5f, 1.4f}), Vec3(0.f, 0.9f, -2.8f), eng::Euler(-20.f, 0.f, 0.f),
              Vec3(1.f), red);
        b.Add(*eng::Mesh::Cylinder(0.42f, 0.3f, 10), Vec3(0.f, 0.f, -3.3f), alongZ, Vec3(1.f), glow);
        return b.Build("EnemyFighter");
    }();
    return m;
}

eng::MaterialPtr FighterPaint(bool charred) {
    // Both materials are created on the first call, whichever is asked for, and later calls return
    // the same two. They are shared, so a tint set on one would show on each craft that uses it.
    static eng::MaterialPtr clean = [] {
        auto m = eng::Material::Create("EnemyFighter", Color::White());
        m->metallic = 0.45f;
        m->smoothness = 0.6f;
        return m;
    }();
    static eng::MaterialPtr burnt = [] {
        auto m = eng::Material::Create("EnemyFighterBurnt", Color(0.35f, 0.3f, 0.28f, 1.f));
        m->smoothness = 0.2f;
        return m;
    }();
    return charred ? burnt : clean;
}

eng::MaterialPtr Smoky() {
    // Fire and smoke use this one white, unlit material; their look comes from the particle
    // colours, so scene light does not darken the flames.
    static eng::MaterialPtr m = [] {
        auto mat = eng::Material::Create("AirSmoke");
        mat->transparent = true;
        mat->unlit = true;
        mat->renderQueue = 3000;
        return mat;
    }();
    return m;
}

eng::ParticleLook FireLook(float scale) {
    return eng::ParticleLook{.angle = 15.f,
                             .radius = 0.5f * scale,
                             .lifetime = {0.3f, 0.6f},
                             .speed = {1.f, 2.5f},
                             .size = {1.2f * scale, 2.f * scale},
                             .color = eng::ParticleSystem::ColorRange(Color(1.f, 0.75f, 0.3f, 0.95f),
                                                                      Color(1.f, 0.4f, 0.1f, 0.9f)),
                             .rate = 40.f,
                             .maxParticles = 40,
                             .fadeOverLife = true,
                             .fadeTo = Color(0.5f, 0.1f, 0.05f, 0.f),
                             .growOverLife = true,
                             .growTo = 0.4f};
}

eng::ParticleSystem* Fire(GameObject* o, float scale) {
    auto* p = Particles(o, Smoky());
    eng::Apply(*p, FireLook(scale));
    return p;
}

eng::ParticleSystem* Smoke(GameObject* o, float scale) {
    auto* p = Particles(o, Smoky());
    eng::Apply(*p, eng::ParticleLook{.angle = 20.f,
                                     .radius = 0.6f * scale,
                                     .lifetime = {1.5f, 2.5f},
                                     .speed = {1.f, 3.f},
                                     .size = {1.5f * scale, 2.5f * scale},
                                     .color = eng::ParticleSystem::ColorRange(
                                         Color(0.12f, 0.12f, 0.12f, 0.8f), Color(0.25f, 0.24f, 0.23f, 0.7f)),
                                     .rate = 30.f,
                                     .maxParticles = 90,
                                     .fadeOverLife = true,
                                     .fadeTo = Color(0.3f, 0.3f, 0.3f, 0.f),
                                     .growOverLife = true,
                                     .growFrom = 0.6f,
                                     .growTo = 3.f});
    return p;
}

// A burning wreck that falls, spinning, until it hits something and bursts.
GameObject* WreckTemplate(GameObject* holder, const std::string& name, const eng::MeshPtr& mesh,
                          std::vector<eng::MaterialPtr> paint, float partScale, Vec3 boxSize,
                          GameObject* explosion) {
    // The template itself stays inactive, so it neither falls nor burns; that is left to the
    // copies made from it.
    GameObject* w = Inactive(Node(name, holder));
    GameObject* model = Node("Model", w);
    // Only the mesh is scaled here. The box size must already be in the same units, so the fighter
    // passes both times kS and the car passes both at full size.
    model->transform().SetLocalScale(Vec3(partScale));
    auto* r = model->AddComponent<eng::MeshRenderer>(mesh);
    r->sharedMaterials = std::move(paint);
    w->AddComponent<eng::BoxCollider>()->size = boxSize;
    auto* body = w->AddComponent<eng::Rigidbody>();
    body->mass = 200.f;
    body->angularDrag = 0.3f;
    auto* wreck = w->AddComponent<kits::CraftWreck>();
    wreck->explosion = explosion;
    wreck->lifetime = 8.f;
    // Particles leave along the node's forward axis, and the turn of -90 degrees about X points
    // that axis up. The smoke starts partScale behind the centre, so it moves with the size of the
    // model.
    Fire(Node("Fire", w, Vec3(0.f), eng::Euler(-90.f, 0.f, 0.f)), 1.f);
    Smoke(Node("Smoke", w, Vec3(0.f, 0.f, -partScale), eng::Euler(-90.f, 0.f, 0.f)), 1.f);
    return w;
}

// A gun of the flight kit at `at` (in the craft's space) with a tracer, a muzzle flash and its shot.
kits::FlightGun* Gun(GameObject* craft, const std::string& name, Vec3 at, const GunTuning& t,
                     Color tracerColor, const eng::AudioClipPtr& shot, float flashSize) {
    GameObject* o = Node(name, craft, at);
    auto* gun = o->AddComponent<kits::FlightGun>();
    gun->owner = craft;
    gun->damageMin = t.damageMin;
    gun->damageMax = t.damageMax;
    gun->fireRate = t.fireRate;
    gun->range = t.range;
    gun->spread = t.spread;
    gun->assistDegrees = t.assistDegrees;
    gun->hitMask =
        Bit(kGroundLayer) | Bit(kBuildingLayer) | Bit(kPropLayer) | Bit(kPlayerLayer) | Bit(kCraftLayer) | 1;
    GameObject* line = Node("Tracer", o);
    auto* tracer = line->AddComponent<eng::LineRenderer>();
    tracer->sharedMaterials = {Plain("Tracer" + name, Color::White(), true)};
    tracer->castShadows = false;
    tracer->SetWidth(0.12f, 0.05f);
    tracer->SetColors(tracerColor, Color(tracerColor.r, tracerColor.g, tracerColor.b, 0.3f));
    tracer->SetEnabled(false);
    gun->tracer = tracer;
    GameObject* flashObject = Node("Flash", o, Vec3(0.f), eng::Euler(90.f, 0.f, 0.f));
    auto* flash = flashObject->AddComponent<eng::MeshRenderer>(
        eng::Mesh::Cone(flashSize * 0.35f, flashSize, 6),
        Plain("Flash" + name, Color(1.f, 0.85f, 0.4f, 1.f), true));
    flash->castShadows = false;
    flash->SetEnabled(false);
    gun->flash = flash;
    auto* source = o->AddComponent<eng::AudioSource>();
    source->SetSpatial(true, 15.f, 320.f);  // an attacker's guns are heard from where it flies
    gun->shotSource = source;
    gun->shotClip = shot;
    return gun;
}

std::vector<eng::AudioClipPtr> HitClips() {
    return {ClipSynth::Get("metalSound")};
}

// An enemy round that finds the robot on foot takes its health the way an enemy on foot does.
void HitRobot(GameObject* hit, float damage, GameObject* shooter) {
    if (!hit || !hit->CompareTag("Player") || !hit->GetComponentInParent<HeroControllerExtension>()) return;
    std::optional<Vec3> from;
    if (shooter) from = shooter->transform().position();
    NPCAttack::HurtPlayer(damage * 0.5f, from);
}

GameObject* FighterTemplate(GameObject* holder, const AirData& d, GameObject* wreck) {
    GameObject* f = Inactive(Node("EnemyFighter", holder));
    f->SetTag("Enemy");
    f->layer = kCraftLayer;  // fighters in formation never meet each other
    f->transform().SetLocalScale(Vec3(kTemplateScale));
    GameObject* model = Node("Model", f);
    model->transform().SetLocalScale(Vec3(kS));
    model->AddComponent<eng::MeshRenderer>(FighterMesh(), FighterPaint(false));
    auto* box = f->AddComponent<eng::BoxCollider>();
    box->size = Vec3(7.f, 1.6f, 8.f) * kS;
    auto* body = f->AddComponent<eng::Rigidbody>();
    body->mass = 800.f;
    body->useGravity = false;
    body->freezeRotation = true;
    auto* flight = f->AddComponent<kits::FlightSystem>();
    flight->groundLayers = kWalkableMask;
    flight->minHeight = 6.f;
    flight->maxAltitude = 150.f;
    flight->turnRate = 55.f;
    flight->pitchRate = 40.f;
    flight->acceleration = 10.f;

    kits::FlightGun* gun = Gun(f, "Gun", Vec3(0.f, -0.2f, 4.6f) * kS, d.aircraftGun,
                               Color(1.f, 0.35f, 0.2f, 1.f), ClipSynth::Get("enemyFireSound"), 0.9f * kS);
    gun->targetTag = "Player";
    // A fair gun: within its firing cone it lays its rounds on the target, and the spread decides
    // how many strike, so a jet that has the player in its sights is a danger, not scenery.
    gun->assistDegrees = 18.f;
    gun->onHit = HitRobot;

    auto* ai = f->AddComponent<kits::EnemyAircraftAi>();
    ai->craft = flight;
    ai->gun = gun;
    ai->patrolSpeed = d.patrolSpeed;
    ai->attackSpeed = d.attackSpeed;
    ai->detectRange = d.detectRange;
    ai->fireRange = d.aircraftGun.range;
    ai->fireCone = 18.f;
    ai->burstTime = d.burstTime;
    ai->burstPause = d.burstPause;
    ai->obstacleMask = kWalkableMask;

    auto* health = f->AddComponent<kits::DamageManager>();
    health->HP = d.aircraftHitPoints;
    health->HitSound = HitClips();
    health->Effect = wreck;
    health->onDead = f->AddComponent<EnemyDead>();
    auto* voice = f->AddComponent<eng::AudioSource>();
    voice->SetVolume(0.7f);
    voice->SetSpatial(true, 15.f, 320.f);
    f->AddComponent<Plane_AI>();
    AddRocketDamageArea(f, 0.4f, Vec3(0.f));

    GameObject* jet = Node("Exhaust", f, Vec3(0.f, 0.f, -3.5f) * kS, eng::Euler(0.f, 180.f, 0.f));
    eng::ParticleLook flame = FireLook(kS);
    flame.speed = {6.f, 9.f};
    flame.lifetime = {0.08f, 0.15f};
    flame.size = {0.7f, 1.f};
    flame.rate = 60.f;
    eng::Apply(*Particles(jet, Smoky()), flame);
    return f;
}

// ---------------------------------------------------------------- the player's flying car

void ArmFlyingCar(GamePlayRefs& refs, const AirData& d, GameObject* holder, GameObject* bigBlast) {
    GameObject* jet = refs.Named("jet");
    if (!jet) return;
    jet->AddComponent<Plane_Player>();
    std::vector<kits::FlightGun*> guns;
    for (float side : {-1.f, 1.f})
        guns.push_back(Gun(jet, side < 0 ? "GunL" : "GunR", {side * 1.55f, 0.75f, 2.3f}, d.carGun,
                           Color(1.f, 0.9f, 0.45f, 1.f), ClipSynth::Get("miniGunFireSound"), 0.7f));
    // The flying car's guns and hits are the player's sounds: they follow the effects slider.
    for (kits::FlightGun* g : guns) {
        g->shotVolume = 0.35f;
        if (eng::AudioSource* s = g->shotSource.get()) s->SetGroup(eng::AudioGroup::Effects);
    }

    GameObject* body = jet->FindChild("Body");
    auto* look = body ? body->GetComponent<eng::MeshRenderer>() : nullptr;
    // The wreck is the car's own model, its paint burnt to soot and bare metal.
    std::vector<eng::MaterialPtr> charred;
    if (look)
        for (const eng::MaterialPtr& paint : look->sharedMaterials) {
            eng::MaterialPtr c = paint ? paint->Clone() : eng::Material::Create("FlyingCarWreck");
            c->name += "Charred";
            c->color = Color(c->color.r * 0.22f + 0.05f, c->color.g * 0.2f + 0.045f,
                             c->color.b * 0.2f + 0.04f, c->color.a);
            c->emissionColor = Color::Black();
            c->metallic = 0.1f;
            c->smoothness = 0.08f;
            charred.push_back(c);
        }
    GameObject* wreck = WreckTemplate(holder, "FlyingCarWreck", player::Cars().jet, charred, 1.f,
                                      {4.6f, 1.2f, 5.4f}, bigBlast);
    auto* health = jet->AddComponent<FlyingCarDamage>();
    health->HP = health->maxHP = d.carHitPoints;
    // Flying into a wall hurts by the speed it was met at; scraping along one costs a share of the
    // speed (a tenth of the armour at the cruise's 20 m/s), never the whole craft at once.
    health->crashDamage = 2.5f;
    health->scrapeDamage = 0.5f;
    auto* warning = jet->AddComponent<CraftWallWarning>();
    warning->aheadMask = kWalkableMask;
    warning->sideMask = Bit(kBuildingLayer) | Bit(kPropLayer);
    health->HitSound = HitClips();
    health->Effect = wreck;
    health->onDead = jet->AddComponent<PlayerDead>();
    health->GameManager = refs.gpManager->GetComponent<GamePlayManager>();
    auto* hits = jet->AddComponent<eng::AudioSource>();
    hits->SetVolume(0.8f);
    hits->SetGroup(eng::AudioGroup::Effects);

    GameObject* controls = refs.jetControls;
    if (!controls) return;
    std::vector<eng::Ref<kits::FlightGun>> refsToGuns(guns.begin(), guns.end());
    // Where the guns shoot, under the buttons.
    GameObject* sightRoot = ui::Node(controls, "GunSight");
    auto* sight = sightRoot->AddComponent<GunSight>();
    sight->craft = jet;
    sight->guns = refsToGuns;
    sight->onTargetDegrees = std::max(d.carGun.assistDegrees, 2.f);
    // A cross with a gap in the middle, unlike the goal's ring, each stroke outlined against the sky.
    GameObject* mark = ui::Node(sightRoot, "Mark");
    ui::Place(mark, {0.5f, 0.5f}, {0.f, 0.f}, {120.f, 120.f});
    sight->mark = mark;
    struct Stroke {
        eng::Vec2 at, size;
    };
    const Stroke strokes[] = {{{0.f, 34.f}, {6.f, 30.f}},
                              {{0.f, -34.f}, {6.f, 30.f}},
                              {{34.f, 0.f}, {30.f, 6.f}},
                              {{-34.f, 0.f}, {30.f, 6.f}},
                              {{0.f, 0.f}, {8.f, 8.f}}};
    int n = 0;
    for (const Stroke& st : strokes) {
        eng::Image* shade = ui::Panel(mark, "Shade" + std::to_string(n), {0.5f, 0.5f}, st.at,
                                      st.size + eng::Vec2(4.f), {0.f, 0.f, 0.f, 0.5f});
        eng::Image* line =
            ui::Panel(mark, "Stroke" + std::to_string(n), {0.5f, 0.5f}, st.at, st.size, sight->idle);
        shade->SetEnabled(false);
        line->SetEnabled(false);
        sight->shades.emplace_back(shade);
        sight->strokes.emplace_back(line);
        ++n;
    }
    eng::Button* fire = ui::RoundButton(controls, "FireButton", "FIRE", "", {1.f, 0.f}, {-500.f, 210.f},
                                        200.f, ui::colors::kFire);
    fire->AddPointerDown("FlightGun.Fire", [refsToGuns] {
        for (auto& g : refsToGuns)
            if (kits::FlightGun* gun = g.get()) gun->Fire();
    });
    fire->AddPointerUp("FlightGun.CeaseFire", [refsToGuns] {
        for (auto& g : refsToGuns)
            if (kits::FlightGun* gun = g.get()) gun->CeaseFire();
    });
}

}  // namespace

void BuildAirBattle(GamePlayRefs& refs) {
    const AirData d = ReadAirData(DataFile::Load("air.json"));
    GameObject* holder = Node("AirTemplates", refs.gpManager);
    // One large explosion serves the wrecks of both sides, so it has to exist before either is
    // built.
    GameObject* bigBlast = MakeExplosionTemplate(holder, "AirExplosion", 2.2f, true);
    ArmFlyingCar(refs, d, holder, bigBlast);

    GameObject* wreck = WreckTemplate(holder, "EnemyFighterWreck", FighterMesh(), {FighterPaint(true)}, kS,
                                      Vec3(7.f, 1.6f, 8.f) * kS, bigBlast);
    GameObject* fighter = FighterTemplate(holder, d, wreck);
    refs.named["enemyFighter"] = fighter;

    for (const AirLevel& l : d.levels) {
        GameObject* record =
            refs.levelHandler ? refs.levelHandler->FindChild("Level" + std::to_string(l.level)) : nullptr;
        // An entry for a level that has no object, or a scene without a level handler, is skipped
        // and the remaining entries are still tried.
        if (!record) continue;
        // The fight hangs under its level's object, so it is active only while that level is. The
        // counter sits on the parent of the spawners.
        GameObject* air = Node("AirFight", record);
        air->AddComponent<EnemyPlaneCounter>();
        for (size_t i = 0; i < l.spawners.size(); ++i) {
            const AirSpawner& s = l.spawners[i];
            GameObject* o = Node("Spawner" + std::to_string(i), air);
            // Positions in the data are world coordinates, set after parenting, so the place of
            // the level object does not shift them.
            o->transform().SetPosition(s.position);
            auto* spawner = o->AddComponent<Spawner>();
            // Spawners receive the same inactive fighter, which they copy, so a change to the
            // template reaches fighters spawned from then on.
            spawner->Objectman = fighter;
            spawner->enemyCount = s.enemyCount;
            spawner->timeSpawnMax = s.timeSpawnMax;
            spawner->radiun = s.radiun;
        }
        // The aircraft circle over the spawners of their level.
        if (auto* ai = fighter->GetComponent<kits::EnemyAircraftAi>(); ai && !l.spawners.empty()) {
            ai->patrolCentre = l.spawners.front().position;
            ai->patrolAltitude = l.patrolAltitude;
            ai->patrolRadius = l.patrolRadius;
        }
    }
}

}  // namespace content
