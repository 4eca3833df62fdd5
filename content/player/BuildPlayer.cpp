// Builds the player's objects into "GamePlay": one rig shared by the car-level set-up (character
// child 1, starts in the ground car) and the robot-level set-up (child 4, starts on foot). The rig
// lives under child 4; child 1's PlayerSetup takes it over when a car level activates it.
//
// Rig contents (names published in GamePlayRefs::named under the hub's field names):
//   myPlayer         the robot: HeroCtrl (on the hero kit), HeroControllerExtension, capsule, body,
//                    animator with the walking, flying and carrying sets; tag "Player"
//     Gun, Gun1 / miniGun, miniGun2   its two miniguns (inactive), each with "gun_open" and
//                    "gun_close" and a MiniGun_FireScript_Handler; muzzles "miniGunMuzzle", "miniGun2Muzzle"
//     rocketLauncher the rocket pod (inactive) with LauncherMechanics_Handler; "rocketSpawn_Point"
//     dustParticles  landing dust at the feet (inactive)
//   playerCam        the orbit camera rig, tagged "MainCamera", with ShakeCamera
//   groundcarParent / groundCar / drivoCamera   the ground car (car kit, tag "PlayerCar") and its camera
//   jetParent / jet / jetcam / boostParticles     the flying car (flight kit, player control, landing-zone
//                    trigger), its chase camera with the boost's post-processing, and boost flames
//   transferRobo     robot/car transformation model; child 0 plays "converttorobot", "converttocar"
//   convertedcar     car/flying-car transformation model; child 0 plays "startfly", "endfly"
//   robotDeathScene / flareParticles               the wreck and its sparks
//   map              the minimap's place (the minimap kit is not built yet)
//   robotConversionSound, boostSound               objects with the two audio sources
// Transformation clips fold in kMorphSeconds (1 s); the hub's timeToTransform (1.5 s) leaves the
// finished model in view a moment before the vehicle takes its place.
// Materials and textures go through PlayerAssetsFor (content/player/PlayerAssets.h).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/GamePlayScene.h"
#include "content/city/CityLayers.h"
#include "content/city/Geometry.h"
#include "content/frontend/RobotData.h"
#include "content/gameplay/Missions.h"
#include "content/player/PlayerAssets.h"
#include "content/player/PlayerModels.h"
#include "content/player/PlayerMotion.h"
#include "content/services/ClipSynth.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleLook.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/TrailRenderer.h"
#include "game/camera/ShakeCamera.h"
#include "game/gameplay/HeroControllerExtension.h"
#include "game/gameplay/HeroCtrl.h"
#include "game/gameplay/JetToRobotConversionTriger.h"
#include "game/levels/TrailEffectManager.h"
#include "game/weapons/LauncherMechanics_Handler.h"
#include "game/weapons/MiniGun_FireScript_Handler.h"
#include "kits/car/CarCamera.h"
#include "kits/car/CarController.h"
#include "kits/flight/FlightCamera.h"
#include "kits/flight/FlightPlayerControl.h"
#include "kits/flight/FlightSystem.h"
#include "kits/hero/OrbitCamera.h"
#include "kits/setup/PlayerSetup.h"

namespace content {

namespace {

using namespace geo;
using namespace player;
using eng::GameObject;

constexpr float kMorphSeconds = 1.0f;

// Holds the assets of the latest player built; the next BuildPlayer overwrites them. Read it
// through PlayerAssetsFor, which checks that they belong to the scene asked about.
PlayerAssets& LastAssets() {
    static PlayerAssets assets;
    return assets;
}
// Returned by reference so that BuildPlayer can set it. The pointer is only compared and never
// followed, so it does not matter here whether that scene still exists.
const eng::Scene*& LastScene() {
    static const eng::Scene* scene = nullptr;
    return scene;
}

// ---------------------------------------------------------------- materials

struct Materials {
    // The materials needed while building. The robot's two and the car's two that can be found
    // again later go into PlayerAssets instead, and the renderers share ownership of these.
    eng::MaterialPtr joint, light, glass, trim, lamp, wheel, particle;
};

eng::TexturePtr SoftDot() {
    static const eng::TexturePtr t = geo::SoftDot("SoftDot");
    return t;
}

// The textures never change once made; the materials are made anew with each load, since the hub
// re-colours them.
// One per robot of robots.json; a robot past the four patterns drawn wears the last one.
std::vector<eng::TexturePtr> PerRobot(const std::vector<eng::TexturePtr>& patterns) {
    std::vector<eng::TexturePtr> out;
    for (size_t i = 0; i < LoadRobots().size(); ++i)
        out.push_back(patterns[std::min(i, patterns.size() - 1)]);
    return out;
}
std::vector<eng::TexturePtr> BodyTextures() {
    static const std::vector<eng::TexturePtr> t{RobotBodyTexture(0), RobotBodyTexture(1), RobotBodyTexture(2),
                                                RobotBodyTexture(3)};
    return PerRobot(t);
}
std::vector<eng::TexturePtr> HatTextures() {
    static const std::vector<eng::TexturePtr> t{RobotHatTexture(0), RobotHatTexture(1), RobotHatTexture(2),
                                                RobotHatTexture(3)};
    return PerRobot(t);
}

// Fills the textures and the four lasting materials into `a` and returns the rest. Robot body and
// hat begin with texture 0; the full lists stay in `a` so that another can be put on later.
Materials MakeMaterials(PlayerAssets& a) {
    a.robotBodyTexture = BodyTextures();
    a.robotHatTexture = HatTextures();
    a.robotBody = eng::Material::Create("robotBody");
    a.robotBody->mainTexture = a.robotBodyTexture[0];
    a.robotBody->metallic = 0.3f;
    a.robotBody->smoothness = 0.55f;
    a.robotHat = eng::Material::Create("robotHat");
    a.robotHat->mainTexture = a.robotHatTexture[0];
    a.robotHat->metallic = 0.3f;
    a.robotHat->smoothness = 0.6f;
    a.carMaterial = eng::Material::Create("carMaterial", Color(0.f, 1.f, 0.f, 1.f));
    a.carMaterial->metallic = 0.35f;
    a.carMaterial->smoothness = 0.75f;
    a.wigsMaterial = eng::Material::Create("wigsMaterial", Color(0.f, 1.f, 0.f, 1.f));
    a.wigsMaterial->metallic = 0.2f;
    a.wigsMaterial->smoothness = 0.5f;

    Materials m;
    m.joint = eng::Material::Create("RobotJoint", Rgb(86, 90, 98));
    m.joint->metallic = 0.7f;
    m.joint->smoothness = 0.45f;
    m.light = eng::Material::Create("RobotLights");
    m.light->unlit = true;
    m.glass = eng::Material::Create("CarGlass", Rgb(30, 42, 58));
    m.glass->smoothness = 0.95f;
    m.trim = eng::Material::Create("CarTrim", Rgb(34, 35, 38));
    m.lamp = eng::Material::Create("CarLights");
    m.lamp->unlit = true;
    m.wheel = eng::Material::Create("Wheels");
    m.wheel->smoothness = 0.2f;
    m.particle = eng::Material::Create("Particles");
    m.particle->mainTexture = SoftDot();
    m.particle->transparent = true;
    m.particle->unlit = true;
    m.particle->renderQueue = 3000;
    return m;
}

// The order is that of the material slots in the robot meshes: body, hat, joints, lights. All
// robot parts, guns and the wreck use this list, so a reordering here repaints them all.
std::vector<eng::MaterialPtr> RobotSlots(const PlayerAssets& a, const Materials& m) {
    return {a.robotBody, a.robotHat, m.joint, m.light};
}
// Same rule for the car and the jet: paint, wings, glass, trim, lamps. Wheels are separate shapes
// with a single material.
std::vector<eng::MaterialPtr> CarSlots(const PlayerAssets& a, const Materials& m) {
    return {a.carMaterial, a.wigsMaterial, m.glass, m.trim, m.lamp};
}

GameObject* Node(const std::string& name, GameObject* parent, Vec3 pos = Vec3(0.f),
                 Quat rot = Quat(1, 0, 0, 0)) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalRotation(rot);
    return o;
}

GameObject* Shape(const std::string& name, GameObject* parent, const eng::MeshPtr& mesh,
                  std::vector<eng::MaterialPtr> materials, Vec3 pos = Vec3(0.f),
                  Quat rot = Quat(1, 0, 0, 0)) {
    GameObject* o = Node(name, parent, pos, rot);
    auto* r = o->AddComponent<eng::MeshRenderer>(mesh);
    r->sharedMaterials = std::move(materials);
    return o;
}

// Hands its argument back so that it can wrap the expression that builds an object. Only that
// object's own flag is cleared, so the children appear with it once it is switched on.
GameObject* Inactive(GameObject* o) {
    o->SetActive(false);
    return o;
}

// ---------------------------------------------------------------- sounds

eng::AudioClipPtr Synth(const std::string& name, float seconds, float (*fn)(float t, float len, Dice& d)) {
    // Fills a mono buffer by calling fn once per sample with the time in seconds; 0.35 seconds at
    // 22050 gives 7717 samples, the fraction dropped.
    const int rate = 22050;
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    // The seed depends only on the length of the name, so a sound comes out the same on each run:
    // "RobotHit" gives 8 * 7919 = 63352. The samples share one generator and must be made in
    // order.
    Dice dice(static_cast<uint32_t>(name.size() * 7919u));
    for (size_t i = 0; i < s.size(); ++i) s[i] = fn(static_cast<float>(i) / rate, seconds, dice);
    return eng::AudioClip::Create(name, rate, std::move(s));
}

float Noise(Dice& d) {
    return d.Range(-1.f, 1.f);
}

// A servo whirr rising in pitch with the clank of parts locking.
float Whirr(float t, float len, Dice& d) {
    float f = 110.f + 380.f * t / len;
    float saw = std::fmod(t * f, 1.f) * 2.f - 1.f;
    float env = std::min(1.f, t * 8.f) * std::min(1.f, (len - t) * 4.f);
    float clank = 0.f;
    for (float at : {0.14f * kMorphSeconds, 0.5f * kMorphSeconds, 0.86f * kMorphSeconds})
        if (t > at && t < at + 0.08f)
            clank += std::sin(t * 2600.f) * (1.f - (t - at) / 0.08f) + Noise(d) * 0.3f;
    return 0.3f * saw * env + 0.35f * clank;
}

// A rush of air that swells and fades.
float Rush(float t, float len, Dice& d) {
    // Half a sine wave over the clip: silent at both ends, loudest in the middle. The slower sine
    // below makes the level flutter between 0.2 and 1 of that, about six times a second.
    float env = std::sin(3.14159f * t / len);
    return 0.45f * Noise(d) * env * (0.6f + 0.4f * std::sin(t * 40.f));
}

// A struck steel plate.
float Clang(float t, float, Dice& d) {
    // Tones and noise die away at different rates: after 0.05 seconds the ringing is still at half
    // strength while the noise of the blow is down to a twentieth. At the end of the 0.35 seconds
    // the ringing is below one percent, so no fade-out is needed. The sine factors are radians a
    // second, so 3267 is about 520 Hz.
    float e = std::exp(-t * 14.f);
    return e * (0.35f * std::sin(t * 3267.f) + 0.25f * std::sin(t * 8420.f) + 0.15f * std::sin(t * 13760.f)) +
           std::exp(-t * 60.f) * 0.3f * Noise(d);
}

struct Clips {
    eng::AudioClipPtr hit, conversion, boost;
};
const Clips& Sounds() {
    static const Clips c{Synth("RobotHit", 0.35f, Clang),
                         Synth("RobotConversion", kMorphSeconds + 0.25f, Whirr), Synth("Boost", 1.0f, Rush)};
    return c;
}

// The player's own sounds: `volume` is their level in the mix, the effects slider scales it.
eng::AudioSource* Sound(GameObject* o, const eng::AudioClipPtr& clip, float volume) {
    auto* s = o->AddComponent<eng::AudioSource>();
    s->SetClip(clip);
    s->SetVolume(volume);
    s->SetGroup(eng::AudioGroup::Effects);
    return s;
}

// ---------------------------------------------------------------- particles

eng::ParticleSystem* Particles(GameObject* o, const Materials& m) {
    auto* p = o->AddComponent<eng::ParticleSystem>();
    p->material = m.particle;
    // In world space particles stay where they were emitted, so a moving robot or jet leaves them
    // behind instead of dragging them along.
    p->simulationSpace = eng::ParticleSystem::Space::World;
    // Both modules are switched on here; the callers then set just the end values, which would
    // have no effect otherwise.
    p->colorOverLifetime.enabled = true;
    p->sizeOverLifetime.enabled = true;
    return p;
}

void Thruster(eng::ParticleSystem* p) {
    eng::Apply(*p, eng::ParticleLook{.shape = eng::ParticleSystem::ShapeType::Cone,
                                     .angle = 8.f,
                                     .radius = 0.08f,
                                     .lifetime = {0.25f, 0.4f},
                                     .speed = {5.f, 7.f},
                                     .size = {0.35f, 0.5f},
                                     .color = eng::ParticleSystem::ColorRange(Color(1.f, 0.75f, 0.3f, 0.9f),
                                                                              Color(1.f, 0.5f, 0.15f, 0.9f)),
                                     .rate = 70.f,
                                     .maxParticles = 60,
                                     .fadeOverLife = true,
                                     .fadeTo = Color(1.f, 0.2f, 0.05f, 0.f),
                                     .growOverLife = true,
                                     .growTo = 0.15f});
}

// ---------------------------------------------------------------- clips and animation sets

using eng::AnimationClip;
using eng::AnimatorController;
using Cond = AnimatorController::Condition;
using Mode = AnimatorController::ConditionMode;

// The walking clips: a cycle plants each foot once, and a foot on the ground moves back by twice the
// leg's reach at its swing, so a clip keeps its feet still at StrideSpeed; the gait plays it at the
// pace of the ground speed.
constexpr float kWalkCycle = 0.8f, kWalkSwing = 40.f, kCarryCycle = 1.0f, kCarrySwing = 34.f;
float StrideSpeed(float cycle, float swingDegrees) {
    return 4.f * kLegPivotL.y * std::sin(glm::radians(swingDegrees)) / cycle;
}

// Paths from the robot node, which holds the Animator, to the joints made in BuildRobot. Rename a
// node there and its tracks no longer find it.
const std::string kTorso = "Model/Torso", kHead = "Model/Torso/Head", kArmL = "Model/Torso/ArmL",
                  kArmR = "Model/Torso/ArmR", kLegL = "Model/LegL", kLegR = "Model/LegR";

// A looping pose cycle: limb swings (degrees about X), arms held forward by `armsForward`, a torso
// bob, and a lean.
std::shared_ptr<AnimationClip> Cycle(const std::string& name, float length, float legSwing, float armSwing,
                                     float armsForward, float bob, float lean, float legBase = 0.f) {
    // Five keys a quarter cycle apart, the last equal to the first so that the loop closes. Each
    // arm swings against the leg on its side: for the walk, the first key has the left leg at 30
    // and the left arm at -22.
    auto c = AnimationClip::Create(name, length, eng::WrapMode::Loop);
    for (int k = 0; k <= 4; ++k) {
        float t = length * static_cast<float>(k) / 4.f;
        float s = std::sin(6.2831853f * static_cast<float>(k) / 4.f + 1.5707963f);  // 1, 0, -1, 0, 1
        c->AddEulerKey(kLegL, t, {legBase + legSwing * s, 0, 0});
        c->AddEulerKey(kLegR, t, {legBase - legSwing * s, 0, 0});
        c->AddEulerKey(kArmL, t, {-armsForward - armSwing * s, 0, 4.f});
        c->AddEulerKey(kArmR, t, {-armsForward + armSwing * s, 0, -4.f});
        // The torso sinks at the odd keys, when the legs pass each other, so it dips twice per
        // cycle: for the 0.9 second walk at 0.225 and 0.675.
        float up = (k % 2 == 0) ? 0.f : -bob;
        // Position keys replace the joint's position and do not add to it, so the pivot has to be
        // included or the torso would drop to the model's origin.
        c->AddPositionKey(kTorso, t, kTorsoPivot + Vec3(0, up, 0));
        c->AddEulerKey(kTorso, t, {lean, 0, 0});
    }
    // One key is enough to hold the head straight for the whole clip, and it undoes whatever
    // another clip left there.
    c->AddEulerKey(kHead, 0.f, {0, 0, 0});
    return c;
}

// Calls a hook of the robot's health component from a clip event.
std::function<void(GameObject&)> Hook(void (HeroControllerExtension::*fn)()) {
    // The component is looked up when the event fires and not when the clip is built: the clips
    // are shared, and the robot playing them may belong to a later load. Without the component the
    // event does nothing.
    return [fn](GameObject& robot) {
        if (auto* ext = robot.GetComponent<HeroControllerExtension>()) (ext->*fn)();
    };
}

struct RobotAnimation {
    eng::AnimatorControllerPtr walk, carry, fly, flyCarry;
};

// Adds the parameters and the moves between standing, walking, falling and landing. The controller
// must also have states called "Fall" and "Land"; the callers add these along with their own two
// before calling this.
void Locomotion(AnimatorController& a, const std::string& idle, const std::string& walk) {
    a.AddParameter("AxisX", AnimatorController::ParamType::Float)
        .AddParameter("AxisY", AnimatorController::ParamType::Float)
        .AddParameter("Grounded", AnimatorController::ParamType::Bool, 1.f)
        .AddParameter("VelocityY", AnimatorController::ParamType::Float)
        .AddParameter("Jump", AnimatorController::ParamType::Bool)
        .AddParameter("PickUp", AnimatorController::ParamType::Bool);
    // Separate transitions act as alternatives, so either axis past 0.1 in either direction starts
    // the walk. The way back lists its four tests together, so both axes must be near zero. At
    // exactly 0.1 neither side applies and the state holds, as the comparisons are strict.
    for (const char* axis : {"AxisY", "AxisX"}) {
        a.AddTransition(idle, walk, {Cond{axis, Mode::Greater, 0.1f}});
        a.AddTransition(idle, walk, {Cond{axis, Mode::Less, -0.1f}});
    }
    a.AddTransition(walk, idle,
                    {Cond{"AxisY", Mode::Less, 0.1f}, Cond{"AxisY", Mode::Greater, -0.1f},
                     Cond{"AxisX", Mode::Less, 0.1f}, Cond{"AxisX", Mode::Greater, -0.1f}});
    // Falling fast (off a roof, or let go in the air) ends in a hard landing; a kerb does not.
    for (const std::string& from : {idle, walk})
        a.AddTransition(from, "Fall", {Cond{"Grounded", Mode::IfNot}, Cond{"VelocityY", Mode::Less, -7.f}});
    a.AddTransition("Fall", "Land", {Cond{"Grounded", Mode::If}});
    // Land has no condition to wait for: it goes back to standing by itself when its clip is
    // through.
    a.AddTransition("Land", idle, {}, true, 1.f);
}

const RobotAnimation& Animations() {
    static const RobotAnimation sets = [] {
        auto idle = Cycle("Idle", 2.4f, 0.f, 2.f, 0.f, 0.025f, 0.f);
        auto walk = Cycle("Walk", kWalkCycle, kWalkSwing, 26.f, 0.f, 0.09f, 6.f);
        auto carryIdle = Cycle("CarryIdle", 2.4f, 0.f, 0.f, 70.f, 0.02f, -3.f);
        auto carryWalk = Cycle("CarryWalk", kCarryCycle, kCarrySwing, 3.f, 70.f, 0.06f, -2.f);
        auto fly = Cycle("Fly", 1.2f, 6.f, 6.f, -12.f, 0.05f, 14.f, 18.f);
        auto flyCarry = Cycle("FlyCarry", 1.2f, 6.f, 0.f, 70.f, 0.05f, 8.f, 18.f);
        auto fall = Cycle("Fall", 0.8f, 6.f, 10.f, 40.f, 0.f, 0.f, -20.f);
        auto land = AnimationClip::Create("Land", 0.45f, eng::WrapMode::Once);
        for (auto [t, bend] : {std::pair{0.f, 0.f}, {0.15f, 1.f}, {0.45f, 0.f}}) {
            land->AddPositionKey(kTorso, t, kTorsoPivot - Vec3(0, 0.35f * bend, 0));
            land->AddEulerKey(kLegL, t, {-35.f * bend, 0, 0});
            land->AddEulerKey(kLegR, t, {-35.f * bend, 0, 0});
            land->AddEulerKey(kArmL, t, {-30.f * bend, 0, 20.f * bend});
            land->AddEulerKey(kArmR, t, {-30.f * bend, 0, -20.f * bend});
        }
        land->AddEvent(0.f, "HandleLandingEffect", Hook(&HeroControllerExtension::HandleLandingEffect));
        auto pickUp = AnimationClip::Create("PickUp", 1.4f, eng::WrapMode::Once);
        for (auto [t, bend] : {std::pair{0.f, 0.f}, {0.6f, 1.f}, {0.9f, 1.f}, {1.4f, 0.f}}) {
            pickUp->AddEulerKey(kTorso, t, {45.f * bend, 0, 0});
            pickUp->AddEulerKey(kArmL, t, {-40.f * bend - 30.f * (t > 0.8f ? 1.f : 0.f), 0, 0});
            pickUp->AddEulerKey(kArmR, t, {-40.f * bend - 30.f * (t > 0.8f ? 1.f : 0.f), 0, 0});
            pickUp->AddEulerKey(kLegL, t, {-20.f * bend, 0, 0});
            pickUp->AddEulerKey(kLegR, t, {-20.f * bend, 0, 0});
        }
        // The arms close on the person: the lying figure goes and the robot holds them.
        pickUp->AddEvent(0.8f, "SwitchPersonInHand", [](GameObject& robot) { HandOverPerson(robot); });
        // The person is in the robot's arms at the end of the clip.
        pickUp->AddEvent(1.35f, "pickupAnimHandler", [](GameObject& robot) {
            if (auto* ext = robot.GetComponent<HeroControllerExtension>()) {
                ext->pickupAnimHandler();
                ext->HasPickedUp();
            }
        });

        RobotAnimation r;
        r.walk = AnimatorController::Create("baseC");
        r.walk->AddState("Idle", idle)
            .AddState("Walk", walk)
            .AddState("Fall", fall)
            .AddState("Land", land, 1.f, false);
        r.walk->AddState("PickUp", pickUp, 1.f, false);
        Locomotion(*r.walk, "Idle", "Walk");
        r.walk->AddTransition("Idle", "PickUp", {Cond{"PickUp", Mode::If}});
        r.walk->AddTransition("Walk", "PickUp", {Cond{"PickUp", Mode::If}});
        r.walk->AddTransition("PickUp", "Idle", {Cond{"PickUp", Mode::IfNot}});
        r.walk->defaultState = "Idle";

        r.carry = AnimatorController::Create("baseCWithPersonInHand");
        r.carry->AddState("CarryIdle", carryIdle).AddState("CarryWalk", carryWalk).AddState("Fall", fall);
        r.carry->AddState("Land", land, 1.f, false);
        Locomotion(*r.carry, "CarryIdle", "CarryWalk");
        r.carry->defaultState = "CarryIdle";

        r.fly = AnimatorController::Create("fly");
        r.fly->AddState("Fly", fly);
        r.flyCarry = AnimatorController::Create("flyWithPersonInHand");
        r.flyCarry->AddState("FlyCarry", flyCarry);
        return r;
    }();
    return sets;
}

// "gun_open" runs the barrels out and turns them a third; "gun_close" brings them back.
std::pair<eng::AnimationClipPtr, eng::AnimationClipPtr> GunClips() {
    // The two clips fit end to end: gun_open stops with the barrels 0.14 forwards and turned 120
    // degrees, where gun_close begins. ClampForever holds the end pose, so an opened gun stays
    // open until the other clip plays. "Barrels" is the child that Gun creates under the gun.
    static const auto clips = [] {
        auto open = AnimationClip::Create("gun_open", 1.f, eng::WrapMode::ClampForever);
        open->AddPositionKey("Barrels", 0.f, kBarrelsAt)
            .AddPositionKey("Barrels", 1.f, kBarrelsAt + Vec3(0, 0, 0.14f));
        open->AddEulerKey("Barrels", 0.f, {0, 0, 0}).AddEulerKey("Barrels", 0.5f, {0, 0, 60.f});
        open->AddEulerKey("Barrels", 1.f, {0, 0, 120.f});
        auto close = AnimationClip::Create("gun_close", 1.f, eng::WrapMode::ClampForever);
        close->AddPositionKey("Barrels", 0.f, kBarrelsAt + Vec3(0, 0, 0.14f))
            .AddPositionKey("Barrels", 1.f, kBarrelsAt);
        close->AddEulerKey("Barrels", 0.f, {0, 0, 120.f}).AddEulerKey("Barrels", 1.f, {0, 0, 0});
        return std::pair<eng::AnimationClipPtr, eng::AnimationClipPtr>(open, close);
    }();
    return clips;
}

// The robot folding into the car ("converttocar") and, played backwards, unfolding from it
// ("converttorobot"). Times are fractions of the clip: the robot braces, its torso tips forward onto
// its face with the head drawn in, the arms lie back along its sides and the legs swing back under
// it; the car's shell closes over the folded parts, the wheels turn out of the sides, and the car
// settles on its springs.
eng::AnimationClipPtr Fold(const std::string& name, bool toCar) {
    auto c = AnimationClip::Create(name, kMorphSeconds, eng::WrapMode::ClampForever);
    const float T = kMorphSeconds;
    auto at = [&](float u) { return toCar ? u * T : (1.f - u) * T; };
    // Shown from `from` to `to` (fractions of the fold into the car).
    auto shown = [&](const std::string& path, float from, float to) {
        const float a = toCar ? from : 1.f - to, b = toCar ? to : 1.f - from;
        c->AddActiveKey(path, 0.f, a <= 0.f);
        if (a > 0.f) c->AddActiveKey(path, a * T, true);
        if (b < 1.f) c->AddActiveKey(path, b * T, false);
    };
    using K = std::pair<float, Vec3>;
    auto euler = [&](const std::string& path, std::initializer_list<K> keys) {
        for (const K& k : keys) c->AddEulerKey(path, at(k.first), k.second);
    };
    auto place = [&](const std::string& path, std::initializer_list<K> keys) {
        for (const K& k : keys) c->AddPositionKey(path, at(k.first), k.second);
    };
    auto size = [&](const std::string& path, std::initializer_list<K> keys) {
        for (const K& k : keys) c->AddScaleKey(path, at(k.first), k.second);
    };

    shown("Robot", 0.f, 0.74f);
    size("Robot", {{0.f, Vec3(1.f)}, {0.56f, Vec3(1.f)}, {0.74f, {0.9f, 0.8f, 0.9f}}});
    place("Robot/Torso", {{0.f, kTorsoPivot},
                          {0.14f, kTorsoPivot - Vec3(0, 0.2f, 0)},
                          {0.5f, {0, 0.88f, 0.35f}},
                          {0.74f, {0, 0.72f, 0.3f}}});
    euler("Robot/Torso", {{0.f, {0, 0, 0}}, {0.14f, {-12.f, 0, 0}}, {0.5f, {90.f, 0, 0}}});
    place("Robot/Torso/Head", {{0.f, kHeadPivot}, {0.25f, kHeadPivot}, {0.48f, kHeadPivot * 0.45f}});
    size("Robot/Torso/Head", {{0.f, Vec3(1.f)}, {0.25f, Vec3(1.f)}, {0.48f, Vec3(0.3f)}});
    for (float side : {-1.f, 1.f}) {
        const std::string arm = side < 0 ? "Robot/Torso/ArmL" : "Robot/Torso/ArmR";
        const Vec3 pivot = side < 0 ? kArmPivotL : kArmPivotR;
        euler(arm, {{0.f, {0, 0, 0}}, {0.2f, {-35.f, 0, side * 30.f}}, {0.5f, {0, 0, side * 6.f}}});
        place(arm, {{0.f, pivot}, {0.2f, pivot}, {0.5f, {side * 0.72f, pivot.y, 0.f}}});
        const std::string leg = side < 0 ? "Robot/LegL" : "Robot/LegR";
        const Vec3 hip = side < 0 ? kLegPivotL : kLegPivotR;
        euler(leg, {{0.f, {0, 0, 0}}, {0.14f, {-20.f, 0, 0}}, {0.55f, {92.f, 0, 0}}});
        place(leg, {{0.f, hip}, {0.14f, hip - Vec3(0, 0.2f, 0)}, {0.55f, {side * 0.48f, 0.8f, -0.55f}}});
    }

    shown("Car", 0.48f, 1.f);
    size("Car", {{0.48f, {0.86f, 0.3f, 0.92f}}, {0.72f, {1.04f, 1.08f, 1.02f}}, {0.86f, Vec3(1.f)}});
    place("Car", {{0.48f, {0, 0.3f, 0}}, {0.72f, Vec3(0.f)}});
    for (int k = 0; k < 4; ++k) {
        const std::string wheel = "Car/Wheel" + std::to_string(k);
        const Vec3 w = kWheelAt[k];
        size(wheel, {{0.6f, Vec3(0.05f)}, {0.86f, Vec3(1.f)}});
        place(wheel, {{0.6f, {w.x * 0.5f, w.y + 0.15f, w.z * 0.8f}}, {0.86f, w}});
        euler(wheel, {{0.6f, {0, 0, 0}}, {0.73f, {120.f, 0, 0}}, {0.86f, {240.f, 0, 0}}, {1.f, {0, 0, 0}}});
    }
    // The settle on the springs (the robot's crouch when unfolding).
    place("", {{0.f, Vec3(0.f)}, {0.86f, Vec3(0.f)}, {0.93f, {0, -0.09f, 0}}, {1.f, Vec3(0.f)}});
    return c;
}

// Take-off of the car: the wheels turn flat under the body and draw in, the hover pads open where
// they were, the wings slide out of the sides, and the body lifts nose-up and levels out.
eng::AnimationClipPtr Flight(const std::string& name, bool up) {
    auto c = AnimationClip::Create(name, kMorphSeconds, eng::WrapMode::ClampForever);
    const float T = kMorphSeconds;
    auto at = [&](float t) { return up ? t : T - t; };
    c->AddScaleKey("Wheels", at(0.f), Vec3(1.f)).AddScaleKey("Wheels", at(T * 0.4f), Vec3(0.05f));
    c->AddActiveKey("Wheels", 0.f, !up ? false : true).AddActiveKey("Wheels", up ? T * 0.4f : T * 0.6f, !up);
    c->AddScaleKey("Pads", at(T * 0.3f), Vec3(0.05f)).AddScaleKey("Pads", at(T * 0.6f), Vec3(1.f));
    c->AddActiveKey("Pads", 0.f, !up).AddActiveKey("Pads", up ? T * 0.3f : T * 0.7f, up);
    c->AddScaleKey("Wings", at(T * 0.25f), {0.05f, 1.f, 1.f}).AddScaleKey("Wings", at(T * 0.85f), Vec3(1.f));
    c->AddActiveKey("Wings", 0.f, !up).AddActiveKey("Wings", up ? T * 0.25f : T * 0.75f, up);
    c->AddPositionKey("", at(0.f), Vec3(0.f)).AddPositionKey("", at(T * 0.7f), {0, 0.9f, 0});
    c->AddPositionKey("", at(T), {0, 0.5f, 0});
    c->AddEulerKey("", at(0.f), {0, 0, 0}).AddEulerKey("", at(T * 0.2f), {0, 0, 0});
    c->AddEulerKey("", at(T * 0.6f), {-7.f, 0, 0}).AddEulerKey("", at(T), {0, 0, 0});
    for (int k = 0; k < 4; ++k) {
        const std::string wheel = "Wheels/Wheel" + std::to_string(k);
        const Vec3 w = kWheelAt[k];
        const float side = w.x < 0.f ? -1.f : 1.f;
        c->AddEulerKey(wheel, at(0.f), {0, 0, 0}).AddEulerKey(wheel, at(T * 0.3f), {0, 0, side * 90.f});
        c->AddPositionKey(wheel, at(0.f), w).AddPositionKey(wheel, at(T * 0.3f), w + Vec3(0, 0.12f, 0));
    }
    return c;
}

// ---------------------------------------------------------------- the parts of the rig

// The robot's footfalls and gait, its lean, its clips crossfaded, and the wind once it flies fast.
void AddRobotMotion(GameObject* robot, GameObject* model, eng::Animator* animator, HeroCtrl* ctrl) {
    auto* gait = robot->AddComponent<Gait>();
    gait->animator = animator;
    gait->steps = Sound(Node("Footsteps", robot), ClipSynth::Get("robotStep"), 0.9f);
    gait->steps->SetSpatial(true, 14.f, 90.f);
    gait->stepClip = ClipSynth::Get("robotStep");
    gait->walks = {{"Walk", StrideSpeed(kWalkCycle, kWalkSwing)},
                   {"CarryWalk", StrideSpeed(kCarryCycle, kCarrySwing)}};
    const eng::Ref<HeroCtrl> hero(ctrl);
    auto* lean = robot->AddComponent<BodyLean>();
    lean->model = model;
    lean->flySpeed = ctrl->flySpeed;
    lean->flying = [hero] {
        HeroCtrl* h = hero.get();
        return h && h->PlayerState();
    };
    auto* fade = robot->AddComponent<PoseFade>();
    fade->animator = animator;
    for (const std::string& path : {kTorso, kHead, kArmL, kArmR, kLegL, kLegR})
        fade->parts.push_back(robot->FindChild(path));
    auto* air = robot->AddComponent<EngineVoice>();
    air->wind = Sound(Node("Wind", robot), ClipSynth::Get("wind"), 0.f);
    air->wind->SetLoop(true);
    air->windFrom = 6.f;
    air->windTop = 24.f;
    air->windVolume = 0.55f;
    air->windWhen = [hero] {
        HeroCtrl* h = hero.get();
        return h && h->PlayerState();
    };
}

// A vehicle's engine loop (and wind), in the effects group.
EngineVoice* AddEngine(GameObject* vehicle, const std::string& clip, float topSpeed, bool withWind) {
    auto* voice = vehicle->AddComponent<EngineVoice>();
    voice->engine = Sound(Node("Engine", vehicle), ClipSynth::Get(clip), 0.f);
    voice->engine->SetLoop(true);
    voice->topSpeed = topSpeed;
    if (withWind) {
        voice->wind = Sound(Node("Wind", vehicle), ClipSynth::Get("wind"), 0.f);
        voice->wind->SetLoop(true);
    }
    return voice;
}

struct Rig {
    GameObject* root = nullptr;
    GameObject *robot = nullptr, *playerCam = nullptr, *groundcarParent = nullptr, *groundCar = nullptr,
               *drivoCamera = nullptr, *jetParent = nullptr, *jet = nullptr, *jetcam = nullptr;
};

// Returns the gun switched off and passes the muzzle back through the reference. The gun hangs on
// the torso, so it leans and bobs with it.
GameObject* Gun(const std::string& name, GameObject* torso, Vec3 at, const PlayerAssets& a,
                const Materials& m, GameObject*& muzzle) {
    const RobotMeshes& meshes = Robot();
    GameObject* gun = Shape(name, torso, meshes.gunBody, RobotSlots(a, m), at);
    GameObject* barrels = Shape("Barrels", gun, meshes.gunBarrels, RobotSlots(a, m), kBarrelsAt);
    // A child of the barrels and not of the gun, 0.05 past their ends, so it moves out with them
    // when the gun opens.
    muzzle = Node("Muzzle", barrels, {0, 0, kBarrelLength + 0.05f});
    auto* anim = gun->AddComponent<eng::Animation>();
    // Activating the gun must not run a clip; opening and closing are started by name.
    anim->playAutomatically = false;
    anim->AddClip(GunClips().first);
    anim->AddClip(GunClips().second);
    gun->AddComponent<MiniGun_FireScript_Handler>();
    return Inactive(gun);
}

GameObject* BuildRobot(GamePlayRefs& refs, GameObject* parent, PlayerAssets& a, const Materials& m) {
    const RobotMeshes& meshes = Robot();
    GameObject* robot = Node("Robot", parent, {0.f, 0.05f, -100.f});
    robot->SetTag("Player");
    robot->layer = kPlayerLayer;
    auto slots = RobotSlots(a, m);

    GameObject* model = Node("Model", robot);
    GameObject* torso = Shape("Torso", model, meshes.torso, slots, kTorsoPivot);
    Shape("Head", torso, meshes.head, slots, kHeadPivot);
    Shape("ArmL", torso, meshes.arm, slots, kArmPivotL);
    Shape("ArmR", torso, meshes.arm, slots, kArmPivotR);
    Shape("LegL", model, meshes.leg, slots, kLegPivotL);
    Shape("LegR", model, meshes.leg, slots, kLegPivotR);

    GameObject *muzzleL = nullptr, *muzzleR = nullptr;
    GameObject* gunL = Gun("MiniGunL", torso, kGunMountL, a, m, muzzleL);
    GameObject* gunR = Gun("MiniGunR", torso, kGunMountR, a, m, muzzleR);
    GameObject* launcher = Inactive(Shape("RocketLauncher", torso, meshes.launcher, slots, kLauncherMount));
    GameObject* spawn = Node("RocketSpawn", launcher, {0, 0, 0.6f});
    launcher->AddComponent<LauncherMechanics_Handler>()->rocketSpawn_Point = spawn;

    for (float side : {-1.f, 1.f}) {
        GameObject* t = Inactive(Node(side < 0 ? "ThrusterL" : "ThrusterR", torso,
                                      {side * 0.24f, 0.02f, -0.56f}, eng::Euler(100.f, 0, 0)));
        Thruster(Particles(t, m));
        a.flyParticles.push_back(t);
    }
    GameObject* dust = Inactive(Node("Dust", robot, {0, 0.1f, 0}, eng::Euler(-90.f, 0, 0)));
    {
        auto* p = Particles(dust, m);
        eng::Apply(
            *p, eng::ParticleLook{.shape = eng::ParticleSystem::ShapeType::Cone,
                                  .angle = 80.f,
                                  .radius = 0.6f,
                                  .lifetime = {0.6f, 0.9f},
                                  .speed = {2.5f, 4.5f},
                                  .size = {0.6f, 1.0f},
                                  .color = eng::ParticleSystem::ColorRange(Color(0.62f, 0.58f, 0.52f, 0.7f)),
                                  .gravity = -0.05f,
                                  .rate = 0.f,
                                  .bursts = {{0.f, 36, 1, 0.01f}},
                                  .loop = false,
                                  .duration = 1.f,
                                  .fadeOverLife = true,
                                  .fadeTo = Color(0.7f, 0.66f, 0.6f, 0.f),
                                  .growOverLife = true,
                                  .growFrom = 1.f,
                                  .growTo = 2.5f});
    }

    auto* capsule = robot->AddComponent<eng::CapsuleCollider>();
    capsule->radius = 0.6f;
    capsule->height = 3.3f;
    capsule->center = {0.f, 1.65f, 0.f};
    auto* body = robot->AddComponent<eng::Rigidbody>();
    body->freezeRotation = true;
    auto* animator = robot->AddComponent<eng::Animator>();
    const RobotAnimation& anim = Animations();
    animator->SetRuntimeAnimatorController(anim.walk);

    auto* ctrl = robot->AddComponent<HeroCtrl>();
    ctrl->animator = animator;
    AddRobotMotion(robot, model, animator, ctrl);
    ctrl->animCtrl = {anim.walk, anim.walk, anim.walk, anim.fly, anim.carry, anim.flyCarry};
    ctrl->groundLayers = kWalkableMask;
    ctrl->groundedDistance = capsule->center.y + 0.3f;
    ctrl->walkSpeed = 7.f;
    ctrl->jumpSpeed = 6.5f;
    ctrl->flySpeed = 18.f;
    ctrl->flyDrag = 2.f;
    ctrl->baseDrag = 0.f;
    ctrl->diveRotSpeed = 20.f;  // 100 degrees a second at full turn, as fast as the camera swings

    auto* ext = robot->AddComponent<HeroControllerExtension>();
    ext->healthLeft = 100.f;
    ext->totalHealth = 100.f;
    ext->miniGun = gunL;
    ext->miniGun2 = gunR;
    ext->rocketLauncher = launcher;
    for (GameObject* f : a.flyParticles) ext->flyParticles.push_back(f);
    ext->metalSound = Sound(Node("MetalSound", robot), Sounds().hit, 0.8f);

    refs.named["myPlayer"] = robot;
    refs.named["miniGun"] = gunL;
    refs.named["miniGun2"] = gunR;
    refs.named["Gun"] = gunL;
    refs.named["Gun1"] = gunR;
    refs.named["miniGunMuzzle"] = muzzleL;
    refs.named["miniGun2Muzzle"] = muzzleR;
    refs.named["rocketLauncher"] = launcher;
    refs.named["rocketSpawn_Point"] = spawn;
    refs.named["dustParticles"] = dust;
    return robot;
}

// Depth ranks cameras that are on together: those for play use 1 and the transformation cameras
// 0.5, so a play camera wins.
GameObject* Camera(const std::string& name, GameObject* parent, float depth) {
    GameObject* o = Node(name, parent);
    auto* cam = o->AddComponent<eng::Camera>();
    cam->fieldOfView = 60.f;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 600.f;
    cam->depth = depth;
    return o;
}

GameObject* BuildCar(GamePlayRefs& refs, GameObject* parent, const PlayerAssets& a, const Materials& m) {
    const CarMeshes& meshes = Cars();
    GameObject* carParent = Node("GroundCarParent", parent);
    carParent->SetTag("PlayerCar");
    GameObject* car = Node("GroundCar", carParent, {0.f, 0.2f, -108.f});
    car->SetTag("PlayerCar");
    car->layer = kPlayerLayer;
    Shape("Body", car, meshes.body, CarSlots(a, m));
    auto* box = car->AddComponent<eng::BoxCollider>();
    box->size = {1.9f, 0.9f, 4.4f};
    box->center = {0.f, 0.85f, 0.f};
    car->AddComponent<eng::Rigidbody>()->mass = 1200.f;
    auto* ctrl = car->AddComponent<kits::CarController>();
    ctrl->groundLayers = kWalkableMask;
    ctrl->wheelRadius = kWheelRadius;
    for (int k = 0; k < 4; ++k) {
        GameObject* w = Shape("Wheel" + std::to_string(k), car, meshes.wheel, {m.wheel}, kWheelAt[k]);
        ctrl->wheels.push_back(w);
    }
    EngineVoice* engine = AddEngine(car, "carEngine", 32.f, false);
    engine->idlePitch = 0.75f;
    engine->topPitch = 2.1f;
    engine->idleVolume = 0.3f;
    engine->topVolume = 0.6f;
    refs.named["groundcarParent"] = Inactive(carParent);
    refs.named["groundCar"] = Inactive(car);
    return car;
}

GameObject* BuildJet(GamePlayRefs& refs, GameObject* parent, const PlayerAssets& a, const Materials& m) {
    const CarMeshes& meshes = Cars();
    GameObject* jetParent = Node("JetParent", parent);
    GameObject* jet = Node("Jet", jetParent, {0.f, 0.2f, -108.f});
    jet->SetTag("Player");
    jet->layer = kPlayerLayer;
    Shape("Body", jet, meshes.jet, CarSlots(a, m));
    auto* box = jet->AddComponent<eng::BoxCollider>();
    box->size = {4.6f, 1.2f, 5.4f};
    box->center = {0.f, 0.9f, -0.3f};
    auto* body = jet->AddComponent<eng::Rigidbody>();
    body->mass = 900.f;
    body->useGravity = false;
    body->freezeRotation = true;
    auto* flight = jet->AddComponent<kits::FlightSystem>();
    flight->groundLayers = kWalkableMask;
    auto* pilot = jet->AddComponent<kits::FlightPlayerControl>();
    pilot->craft = flight;
    // The mouse and the look area steer it too, where it goes.
    pilot->steerHorizontalAxis = "Horizontal_Touch";
    pilot->steerVerticalAxis = "Vertical_Touch";
    // A landing zone takes the speed over while the craft is inside it.
    pilot->holdSpeed = [] {
        JetToRobotConversionTriger* zone = JetToRobotConversionTriger::JtoC.get();
        return zone && zone->isCity;
    };
    GameObject* feeler = Node("ConversionFeeler", jet);
    auto* volume = feeler->AddComponent<eng::BoxCollider>();
    volume->isTrigger = true;
    volume->size = {5.f, 2.f, 6.f};
    volume->center = {0.f, 0.9f, -0.3f};
    jet->AddComponent<JetToRobotConversionTriger>()->FlightSystemhandler = flight;
    GameObject* boost = Inactive(Node("BoostParticles", jet));
    for (float side : {-1.f, 1.f}) {
        GameObject* flame = Node(side < 0 ? "FlameL" : "FlameR", boost, {side * 0.72f, 0.95f, -3.05f},
                                 eng::Euler(0, 180.f, 0));
        auto* p = Particles(flame, m);
        eng::Apply(*p, eng::ParticleLook{.angle = 4.f,
                                         .radius = 0.15f,
                                         .lifetime = {0.15f, 0.25f},
                                         .speed = {14.f, 18.f},
                                         .size = {0.5f, 0.7f},
                                         .color = eng::ParticleSystem::ColorRange(
                                             Color(0.7f, 0.85f, 1.f, 0.9f), Color(0.5f, 0.7f, 1.f, 0.9f)),
                                         .rate = 120.f,
                                         .maxParticles = 60,
                                         .fadeOverLife = true,
                                         .fadeTo = Color(0.3f, 0.4f, 1.f, 0.f),
                                         .growOverLife = true,
                                         .growTo = 0.2f});
    }
    // Short vapour ribbons off the wingtips that breathe in and out as the car flies.
    static const eng::MaterialPtr vapour = [] {
        auto mat = eng::Material::Create("WingtipVapour");
        mat->transparent = true;
        mat->unlit = true;
        mat->renderQueue = 3000;
        return mat;
    }();
    for (float side : {-1.f, 1.f}) {
        GameObject* tip = Node(side < 0 ? "WingtipL" : "WingtipR", jet, {side * 2.42f, 0.74f, -0.7f});
        auto* trail = tip->AddComponent<eng::TrailRenderer>();
        trail->sharedMaterials = {vapour};
        trail->time = 0.3f;
        trail->minVertexDistance = 0.4f;
        trail->startWidth = 0.14f;
        trail->endWidth = 0.f;
        trail->startColor = Color(0.85f, 0.95f, 1.f, 0.75f);
        trail->endColor = Color(0.7f, 0.85f, 1.f, 0.f);
        trail->castShadows = false;
        tip->AddComponent<TrailEffectManager>();
    }
    EngineVoice* turbines = AddEngine(jet, "jetEngine", 60.f, true);
    turbines->idlePitch = 0.85f;
    turbines->topPitch = 1.6f;
    turbines->idleVolume = 0.35f;
    turbines->topVolume = 0.6f;
    turbines->windFrom = 12.f;
    turbines->windTop = 90.f;
    refs.named["jetParent"] = Inactive(jetParent);
    refs.named["jet"] = Inactive(jet);
    refs.named["boostParticles"] = boost;
    return jet;
}

// A model that plays a transformation where the vehicle stood, watched by its own camera while no
// vehicle camera is on.
GameObject* MorphRig(const std::string& name, GameObject* parent, GameObject*& morph) {
    GameObject* o = Node(name, parent, {0.f, 0.f, -100.f});
    // Created before the camera so that it is child 0 of the rig, which is where the
    // transformation is looked for. The caller adds the models and clips to it.
    morph = Node("Morph", o);
    GameObject* cam = Camera("MorphCamera", o, 0.5f);
    cam->transform().SetLocalPosition({3.5f, 4.f, -8.f});
    // Aims from the camera's place at a point 1.2 above the rig's origin, along (-3.5, -2.8, 8).
    // It reads the position set just before, so the two calls must stay in this order.
    cam->transform().SetLocalRotation(
        eng::LookRotation(Vec3(0.f, 1.2f, 0.f) - cam->transform().localPosition()));
    return Inactive(o);
}

void BuildMorphs(GamePlayRefs& refs, GameObject* parent, const PlayerAssets& a, const Materials& m) {
    const CarMeshes& cars = Cars();
    GameObject* morph = nullptr;

    GameObject* transfer = MorphRig("TransferRobo", parent, morph);
    // The robot in its parts, as the walking robot hangs them, so the fold can move each.
    const RobotMeshes& parts = Robot();
    const auto slots = RobotSlots(a, m);
    GameObject* robot = Node("Robot", morph);
    GameObject* torso = Shape("Torso", robot, parts.torso, slots, kTorsoPivot);
    Shape("Head", torso, parts.head, slots, kHeadPivot);
    Shape("ArmL", torso, parts.arm, slots, kArmPivotL);
    Shape("ArmR", torso, parts.arm, slots, kArmPivotR);
    Shape("LegL", robot, parts.leg, slots, kLegPivotL);
    Shape("LegR", robot, parts.leg, slots, kLegPivotR);
    GameObject* car = Shape("Car", morph, cars.body, CarSlots(a, m));
    for (int k = 0; k < 4; ++k) Shape("Wheel" + std::to_string(k), car, cars.wheel, {m.wheel}, kWheelAt[k]);
    auto* anim = morph->AddComponent<eng::Animation>();
    anim->playAutomatically = false;
    anim->AddClip(Fold("converttocar", true));
    anim->AddClip(Fold("converttorobot", false));
    refs.named["transferRobo"] = transfer;

    GameObject* converted = MorphRig("ConvertedCar", parent, morph);
    Shape("Body", morph, cars.body, CarSlots(a, m));
    GameObject* wheels = Node("Wheels", morph);
    for (int k = 0; k < 4; ++k)
        Shape("Wheel" + std::to_string(k), wheels, cars.wheel, {m.wheel}, kWheelAt[k]);
    Inactive(Shape("Wings", morph, cars.wings, CarSlots(a, m)));
    Inactive(Shape("Pads", morph, cars.pads, CarSlots(a, m)));
    anim = morph->AddComponent<eng::Animation>();
    anim->playAutomatically = false;
    anim->AddClip(Flight("startfly", true));
    anim->AddClip(Flight("endfly", false));
    refs.named["convertedcar"] = converted;
}

void BuildDeathScene(GamePlayRefs& refs, GameObject* parent, const PlayerAssets& a, const Materials& m) {
    GameObject* scene = Inactive(Node("RobotDeathScene", parent));
    Shape("Wreck", scene, Robot().wreck, RobotSlots(a, m));
    GameObject* flare = Node("FlareParticles", scene, {0.f, 0.8f, 0.3f}, eng::Euler(-90.f, 0, 0));
    auto* sparks = Particles(flare, m);
    eng::Apply(*sparks, eng::ParticleLook{.angle = 35.f,
                                          .radius = 0.4f,
                                          .lifetime = {0.4f, 0.9f},
                                          .speed = {3.f, 7.f},
                                          .size = {0.12f, 0.22f},
                                          .color = eng::ParticleSystem::ColorRange(
                                              Color(1.f, 0.9f, 0.4f, 1.f), Color(1.f, 0.6f, 0.2f, 1.f)),
                                          .gravity = 1.f,
                                          .rate = 30.f,
                                          .bursts = {{0.f, 40, 1, 0.01f}},
                                          .fadeOverLife = true,
                                          .fadeTo = Color(1.f, 0.3f, 0.1f, 0.f),
                                          .growOverLife = true,
                                          .growTo = 0.3f});
    GameObject* smoke = Node("Smoke", scene, {0.f, 0.6f, 0.f}, eng::Euler(-90.f, 0, 0));
    auto* p = Particles(smoke, m);
    eng::Apply(*p,
               eng::ParticleLook{.angle = 12.f,
                                 .radius = 0.6f,
                                 .lifetime = {2.f, 3.f},
                                 .speed = {1.2f, 2.f},
                                 .size = {0.8f, 1.2f},
                                 .color = eng::ParticleSystem::ColorRange(Color(0.25f, 0.25f, 0.26f, 0.6f)),
                                 .rate = 8.f,
                                 .fadeOverLife = true,
                                 .fadeTo = Color(0.4f, 0.4f, 0.42f, 0.f),
                                 .growOverLife = true,
                                 .growTo = 3.f});
    refs.named["robotDeathScene"] = scene;
    refs.named["flareParticles"] = flare;
}

// Landing zones for the flying car over three open crossings (the trigger reacts on the levels whose record
// has landing zones).
void BuildConversionZones(GamePlayRefs& refs) {
    if (!refs.environment) return;
    GameObject* zones = Node("ConversionZones", refs.environment);
    const Vec3 spots[] = {{0.f, 12.f, -60.f}, {60.f, 12.f, 0.f}, {-60.f, 12.f, 60.f}};
    for (size_t i = 0; i < std::size(spots); ++i) {
        GameObject* zone = Node("Zone" + std::to_string(i), zones, spots[i]);
        zone->SetTag("conversion");
        zone->layer = eng::LayerMask::kIgnoreRaycast;  // casts pass through it
        auto* box = zone->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->size = {20.f, 24.f, 20.f};
    }
}

}  // namespace

// Gives the assets only for the scene the last player was built in; a null or different scene gets
// an empty set and not the materials of another load. The reference points at shared storage, so
// its contents change with the next BuildPlayer.
const PlayerAssets& PlayerAssetsFor(const GamePlayRefs& refs) {
    static const PlayerAssets none;
    return refs.scene && refs.scene == LastScene() ? LastAssets() : none;
}

void BuildPlayer(GamePlayRefs& refs) {
    NameSceneLayers();
    PlayerAssets& a = LastAssets();
    a = PlayerAssets{};
    LastScene() = refs.scene;
    Materials m = MakeMaterials(a);

    GameObject* carSetup = refs.character->GetChild(1);
    GameObject* robotSetup = refs.character->GetChild(4);
    GameObject* rig = Node("PlayerRig", robotSetup);

    GameObject* robot = BuildRobot(refs, rig, a, m);

    GameObject* cam = Camera("PlayerCamera", rig, 1.f);
    cam->SetTag("MainCamera");
    auto* orbit = cam->AddComponent<kits::OrbitCamera>();
    orbit->target = robot;
    orbit->distance = 8.5f;
    orbit->height = 3.9f;
    orbit->sideOffset = 0.f;
    orbit->minAngleY = 0.f;
    orbit->maxAngleY = 25.f;
    orbit->angleY = 8.f;
    orbit->collisionLayers = kCameraBlockMask;
    orbit->insideLayers = kCameraInsideMask;
    cam->AddComponent<ShakeCamera>();
    robot->GetComponent<HeroCtrl>()->robotCamera_ = orbit;
    robot->GetComponent<HeroCtrl>()->cam = cam;  // as the lookup by tag would find it, but sure of it
    refs.named["playerCam"] = cam;

    GameObject* car = BuildCar(refs, rig, a, m);
    GameObject* drivo = Inactive(Camera("DrivoCamera", rig, 1.f));
    auto* chase = drivo->AddComponent<kits::CarCamera>();
    chase->target = car;
    chase->collisionLayers = kCameraBlockMask;
    chase->insideLayers = kCameraInsideMask;
    refs.named["drivoCamera"] = drivo;

    GameObject* jet = BuildJet(refs, rig, a, m);
    GameObject* jetcam = Inactive(Camera("JetCamera", rig, 1.f));
    auto* jetChase = jetcam->AddComponent<kits::FlightCamera>();
    jetChase->target = jet;
    jetChase->distance = 10.f;
    jetChase->height = 3.5f;
    jetChase->lookHeight = 1.5f;
    jetChase->collisionLayers = kCameraBlockMask;
    jetChase->insideLayers = kCameraInsideMask;
    jetcam->AddComponent<eng::PostProcessProfile>();  // the boost's colour fringing
    refs.named["jetcam"] = jetcam;

    BuildMorphs(refs, rig, a, m);
    BuildDeathScene(refs, rig, a, m);
    refs.named["map"] = Inactive(Node("Minimap", rig));
    refs.named["robotConversionSound"] = Node("ConversionSound", rig);
    Sound(refs.named["robotConversionSound"], Sounds().conversion, 0.9f);
    refs.named["boostSound"] = Node("BoostSound", rig);
    Sound(refs.named["boostSound"], Sounds().boost, 0.8f);

    BuildConversionZones(refs);

    // Robot levels start on foot as authored; car levels start in the ground car at CarStart.
    auto* onFoot = robotSetup->AddComponent<kits::PlayerSetup>();
    onFoot->rig = rig;
    auto* inCar = carSetup->AddComponent<kits::PlayerSetup>();
    inCar->rig = rig;
    inCar->hide = {robot, cam};
    inCar->show = {refs.named["groundcarParent"], car, drivo};
}

}  // namespace content
