#include "content/gameplay/Missions.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "content/GamePlayScene.h"
#include "content/city/CityLayers.h"
#include "content/effects/Effects.h"
#include "content/gameplay/HudWidgets.h"
#include "content/gameplay/LevelData.h"
#include "content/people/People.h"
#include "content/vehicles/Vehicles.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/camera/CutSceneCamera.h"
#include "game/gameplay/HeroControllerExtension.h"
#include "game/hud/GuidePoint.h"
#include "game/levels/AccidentHandler.h"
#include "game/levels/AmbulanceHandler.h"
#include "game/levels/CarArrivalZone.h"
#include "game/levels/FinalSpotHandler.h"
#include "game/levels/GroupClearedCue.h"
#include "game/levels/HiestHandler.h"
#include "game/levels/LevelModel.h"
#include "game/levels/PersonHitHandler.h"
#include "game/levels/PersonSwitchingHandler.h"
#include "game/levels/PickUpHandler.h"
#include "game/levels/RoofTopFireHandler.h"
#include "game/levels/TriosLevelHandler.h"
#include "game/levels/petrolPumpBlastHandler.h"
#include "game/state/GameConstants.h"
#include "kits/minimap/MapMarker.h"
#include "kits/path/PathMover.h"

namespace content {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec3;
using nlohmann::json;

const Color kPickUpColour{0.25f, 1.f, 0.4f, 1.f};
const Color kDestinationColour{1.f, 0.8f, 0.15f, 1.f};
const Color kDangerColour{1.f, 0.25f, 0.2f, 1.f};
const Color kLandingColour{0.3f, 0.75f, 1.f, 1.f};

// Where the carried person sits: across the robot's forearms, in front of its chest.
const Vec3 kInHandAt{0.f, 0.5f, 1.35f};

// Takes a world position even under a parent that is moved or turned; the parent is set first, and
// the position is applied after it.
GameObject* Node(const std::string& name, GameObject* parent, Vec3 world) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetPosition(world);
    return o;
}

// ------------------------------------------------------------------ beacons

eng::MaterialPtr Glow(Color c, float alpha) {
    // One material per colour and alpha, kept for the life of the program and shared by the
    // beacons that ask for it. Changing a returned material therefore changes each beacon of that
    // colour. A new key starts as a null pointer, which is what the test below looks for.
    static std::map<std::tuple<float, float, float, float>, eng::MaterialPtr> cache;
    auto& m = cache[{c.r, c.g, c.b, alpha}];
    if (!m) {
        m = eng::Material::Create("beacon", Color(c.r, c.g, c.b, alpha));
        m->unlit = true;
        // The ring at 0.55 and the beam at 0.28 are see-through, while the arrow tip at 1 is drawn
        // solid.
        m->transparent = alpha < 1.f;
        m->emissionColor = c;
    }
    return m;
}

// A tall column of light with a ring on the ground and an arrow bobbing over the spot: seen from
// across the city, and gone with the point's figure once it has been used.
GameObject* Beacon(GameObject* parent, const std::string& name, Color c, float height = 45.f) {
    GameObject* b = GameObject::Create(name, parent);
    GameObject* ring = GameObject::Create("Ring", b);
    ring->transform().SetLocalPosition({0.f, 0.05f, 0.f});
    ring->AddComponent<eng::MeshRenderer>(eng::Mesh::Cylinder(2.4f, 0.06f, 24), Glow(c, 0.55f));
    GameObject* beam = GameObject::Create("Beam", b);
    // Raised by half its height so that the column stands on the spot: 45 high gives a centre at
    // 22.5.
    beam->transform().SetLocalPosition({0.f, height * 0.5f, 0.f});
    beam->AddComponent<eng::MeshRenderer>(eng::Mesh::Cylinder(0.55f, height, 12), Glow(c, 0.28f));
    GameObject* arrow = GameObject::Create("Arrow", b);
    // The cone is a child of the arrow because the clip writes the rotation of "Arrow" itself; a
    // flip set there would be overwritten by the first key.
    GameObject* tip = GameObject::Create("Tip", arrow);
    tip->transform().SetLocalRotation(eng::Euler(180.f, 0.f, 0.f));  // pointing down at the spot
    tip->AddComponent<eng::MeshRenderer>(eng::Mesh::Cone(0.7f, 1.2f, 12), Glow(c, 1.f));
    // Shared by the beacons, as its keys address the child by the name "Arrow" and not by object.
    // Renaming that child would stop the motion. The arrow moves between 4.2 and 5 above the spot
    // whatever the height of the beam, and turns once in 1.6 seconds.
    static const eng::AnimationClipPtr bob = [] {
        auto clip = eng::AnimationClip::Create("bob", 1.6f, eng::WrapMode::Loop);
        clip->AddPositionKey("Arrow", 0.f, {0.f, 4.2f, 0.f})
            .AddPositionKey("Arrow", 0.8f, {0.f, 5.f, 0.f})
            .AddPositionKey("Arrow", 1.6f, {0.f, 4.2f, 0.f});
        clip->AddEulerKey("Arrow", 0.f, {0.f, 0.f, 0.f})
            .AddEulerKey("Arrow", 0.8f, {0.f, 180.f, 0.f})
            .AddEulerKey("Arrow", 1.6f, {0.f, 359.f, 0.f});
        return clip;
    }();
    auto* anim = b->AddComponent<eng::Animation>();
    anim->AddClip(bob);
    anim->Play();
    return b;
}

// A blip on the minimap and a goal for the on-screen guide, both there while the object is active.
GameObject* MapPoint(GameObject* parent, const std::string& name, Color c, GuidePoint::Kind kind,
                     const std::string& label) {
    GameObject* o = GameObject::Create(name, parent);
    auto* marker = o->AddComponent<kits::MapMarker>();
    marker->color = c;
    auto* guide = o->AddComponent<GuidePoint>();
    guide->kind = kind;
    guide->label = label;
    guide->color = c;
    return o;
}

// ------------------------------------------------------------------ reading missions.json

class Reader {
  public:
    // Wraps one JSON object together with its path in the file. It keeps references to the file
    // and the object, so both must outlive the Reader and its copies; anything that has to last
    // into play is copied out of it.
    Reader(const DataFile& f, const json& j, std::string at) : f_(f), j_(j), at_(std::move(at)) {}

    const std::string& at() const { return at_; }
    bool Has(const std::string& key) const { return j_.contains(key); }
    // An empty key blames the object itself: a reader at missions[2].opening[0] then reports just
    // that path. As this never returns, functions may end in a call to it without a return value.
    [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
        f_.Fail(at_ + (key.empty() ? "" : "." + key), what);
    }
    template <class T>
    T Get(const std::string& key) const {
        return f_.Field<T>(j_, key, at_);
    }
    // The fallback stands in for an absent key alone. A key that is present goes through the
    // checked read above, so a value of the wrong type is not hidden by the default.
    template <class T>
    T Get(const std::string& key, T fallback) const {
        return Has(key) ? Get<T>(key) : fallback;
    }
    Vec3 Point(const std::string& key) const {
        if (!Has(key)) Fail(key, "missing");
        return Vec3Of(j_.at(key), at_ + "." + key);
    }
    std::vector<Vec3> Points(const std::string& key) const {
        std::vector<Vec3> out;
        const json& list = f_.Array(j_, key, at_);
        for (size_t i = 0; i < list.size(); ++i)
            out.push_back(Vec3Of(list[i], at_ + "." + key + "[" + std::to_string(i) + "]"));
        return out;
    }
    Reader Object(const std::string& key) const {
        return Reader(f_, f_.Object(j_, key, at_), at_ + "." + key);
    }
    // Unlike Points, a missing list counts as an empty one, so a mission may leave out its actors.
    // Each entry gets its own indexed path, such as missions[0].actors[4].
    std::vector<Reader> List(const std::string& key) const {
        std::vector<Reader> out;
        if (!Has(key)) return out;
        const json& list = f_.Array(j_, key, at_);
        for (size_t i = 0; i < list.size(); ++i)
            out.emplace_back(f_, list[i], at_ + "." + key + "[" + std::to_string(i) + "]");
        return out;
    }

  private:
    // The checks run from the outside in: a list of exactly three, then each entry a number, then
    // one that a float can hold. A value such as 1e300 is a valid JSON number but is refused with
    // its index, so it does not reach the scene as infinity.
    Vec3 Vec3Of(const json& v, const std::string& at) const {
        if (!v.is_array() || v.size() != 3) f_.Fail(at, "expected a list of three numbers");
        Vec3 out;
        for (int i = 0; i < 3; ++i) {
            if (!v[i].is_number()) f_.Fail(at + "[" + std::to_string(i) + "]", "expected a number");
            if (!NumberFits<float>(v[i])) f_.Fail(at + "[" + std::to_string(i) + "]", "number out of range");
            out[i] = v[i].get<float>();
        }
        return out;
    }
    const DataFile& f_;
    const json& j_;
    std::string at_;
};

// `variant` dresses the police and the gang as different people (the same one for the same name).
PersonLook LookNamed(const Reader& r, const std::string& key, int variant = 0) {
    const std::string name = r.Get<std::string>(key);
    if (name.rfind("civilian", 0) == 0 && name.size() > 8 &&
        std::isdigit(static_cast<unsigned char>(name[8]))) {
        // Any number picks a look (they repeat); one too long for an int is refused here with its
        // field, not as a bare conversion error.
        const std::string digits = name.substr(8);
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            r.Fail(key, "unknown look '" + name + "' (civilian0..civilian5 and so on)");
        return CivilianLook(std::stoi(digits));
    }
    if (name == "officer") return OfficerLook(variant);
    if (name == "firefighter") return FirefighterLook();
    if (name == "paramedic") return ParamedicLook();
    if (name == "worker") return WorkerLook();
    if (name == "guard") return GuardLook();
    if (name == "driver") return DriverLook();
    if (name == "criminal") return CriminalLook(variant);
    r.Fail(key,
           "unknown look '" + name +
               "' (civilian0..civilian5, officer, firefighter, paramedic, worker, guard, driver, criminal)");
}

// PersonPose::Carried is not offered to the file: BuildInjured alone uses it, for the figure in
// the robot's hands.
PersonPose PoseNamed(const Reader& r, const std::string& key, PersonPose fallback) {
    if (!r.Has(key)) return fallback;
    const std::string name = r.Get<std::string>(key);
    if (name == "standing") return PersonPose::Standing;
    if (name == "walking") return PersonPose::Walking;
    if (name == "running") return PersonPose::Running;
    if (name == "lying") return PersonPose::Lying;
    r.Fail(key, "unknown pose '" + name + "' (standing, walking, running, lying)");
}

VehicleKind KindNamed(const Reader& r) {
    const std::string name = r.Get<std::string>("kind");
    // The names are repeated in the error text below, so a new kind has to be added in both
    // places.
    static const std::map<std::string, VehicleKind> kinds = {{"sedan", VehicleKind::Sedan},
                                                             {"hatchback", VehicleKind::Hatchback},
                                                             {"taxi", VehicleKind::Taxi},
                                                             {"van", VehicleKind::Van},
                                                             {"policeCar", VehicleKind::PoliceCar},
                                                             {"ambulance", VehicleKind::Ambulance},
                                                             {"fireEngine", VehicleKind::FireEngine}};
    auto it = kinds.find(name);
    if (it == kinds.end())
        r.Fail("kind", "unknown vehicle '" + name +
                           "' (sedan, hatchback, taxi, van, policeCar, ambulance, fireEngine)");
    return it->second;
}

// ------------------------------------------------------------------ one mission

struct Mission {
    // These references, like the Reader's, make a Mission valid only while its BuildMission call
    // runs. The cues and handlers that live on hold object references of their own instead.
    GamePlayRefs& refs;
    const Reader& record;
    int level = 0;
    GameObject* levelObject = nullptr;  // the level's record object (inactive until the level starts)
    GameObject* root = nullptr;
    // Objects by the name the file gives them, plus two fixed entries: "cutSceneCam" from
    // BuildCamera and "InjuredPerson" from BuildInjured. An entry can be found only after its step
    // has run, which sets the order in BuildMission.
    std::map<std::string, GameObject*> named;
    // Wheel animations by vehicle name, kept because WireHandler needs those of "hitCar" after
    // AddVehicle's result is gone.
    std::map<std::string, std::vector<eng::Animation*>> wheels;

    // For actors a mission cannot do without: a missing one stops the build with the mission's
    // path and what asked for it. Maybe is for the optional ones and returns null.
    GameObject* Need(const std::string& name, const std::string& forWhat) const {
        auto it = named.find(name);
        if (it == named.end() || !it->second)
            record.Fail("actors", "needs an actor named '" + name + "' for " + forWhat);
        return it->second;
    }
    GameObject* Maybe(const std::string& name) const {
        auto it = named.find(name);
        return it == named.end() ? nullptr : it->second;
    }
};

// Makes an actor follow the points of its "path"; without that key it adds nothing, so callers
// need not check. People pass an animator and no wheels, vehicles the reverse.
void GivePath(Mission& m, const Reader& a, GameObject* o, eng::Animator* animator,
              const std::vector<eng::Animation*>& wheelAnims) {
    if (!a.Has("path")) return;
    auto* mover = o->AddComponent<kits::PathMover>();
    mover->points = a.Points("path");
    if (mover->points.empty()) a.Fail("path", "needs at least one point");
    mover->speed = a.Get<float>("speed", 8.f);
    if (mover->speed <= 0.f) a.Fail("speed", "expected a speed above 0");
    mover->loop = a.Get<bool>("loop", false);
    // Off by default: the mover then waits to be started by something else, such as a handler
    // given the actor.
    mover->startOnEnable = a.Get<bool>("startOnEnable", false);
    mover->turnSpeed = a.Get<float>("turnSpeed", 240.f);
    for (eng::Animation* w : wheelAnims) mover->wheelAnims.emplace_back(w);
    mover->wheelClip = "spin";
    if (animator) mover->animator = animator;
    (void)m;
}

void AddActor(Mission& m, const Reader& a) {
    const std::string name = a.Get<std::string>("name");
    const std::string type = a.Get<std::string>("type");
    if (m.named.count(name)) a.Fail("name", "'" + name + "' is used twice in this mission");
    GameObject* parent = m.root;
    if (a.Has("in")) {
        const std::string group = a.Get<std::string>("in");
        auto it = m.named.find(group);
        if (it == m.named.end()) a.Fail("in", "no group '" + group + "' above this actor");
        parent = it->second;
    }
    const Vec3 at = a.Has("position") ? a.Point("position") : Vec3(0.f);
    const float yaw = a.Get<float>("yaw", 0.f);
    const float size = a.Get<float>("size", 1.f);
    GameObject* o = nullptr;
    if (type == "group") {
        o = Node(name, parent, at);
    } else if (type == "vehicle") {
        Vehicle v = AddVehicle(parent, name, KindNamed(a), at, yaw, a.Get<bool>("wrecked", false));
        o = v.root;
        m.wheels[name] = v.wheelAnims;
        if (a.Has("path")) {
            auto* body = o->AddComponent<eng::Rigidbody>();
            body->isKinematic = true;
        }
        GivePath(m, a, o, nullptr, v.wheelAnims);
        if (a.Get<bool>("spinning", false))
            for (eng::Animation* w : v.wheelAnims) w->Play("spin");
    } else if (type == "person") {
        const PersonPose pose = PoseNamed(a, "pose", PersonPose::Standing);
        uint32_t h = 2166136261u;  // the name's FNV-1a hash picks who wears the uniform
        for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
        o = AddPerson(parent, name, LookNamed(a, "look", static_cast<int>(h % 97u)), pose, at, yaw);
        if (a.Get<bool>("armed", false)) ArmPerson(o);
        if (a.Has("clip")) {
            const std::string clip = a.Get<std::string>("clip");
            auto* anim = o->GetComponent<eng::Animation>();
            if (!anim || !anim->HasClip(clip)) a.Fail("clip", "no clip '" + clip + "' on this person");
            anim->clip = (*anim)[clip].clip;
            anim->Play(clip);
        }
        GivePath(m, a, o, o->GetComponent<eng::Animator>(), {});
    } else if (type == "fire") {
        o = AddFire(parent, name, at, size);
    } else if (type == "smoke") {
        o = AddSmokeColumn(parent, name, at, size);
    } else if (type == "explosion") {
        o = AddExplosion(parent, name, at, size);
    } else if (type == "crash") {
        o = AddCrashSparks(parent, name, at);
    } else if (type == "water") {
        o = AddWaterSpray(parent, name, at, yaw, a.Get<float>("pitch", -15.f));
    } else if (type == "beacon") {
        o = Node(name, parent, at);
        MapPoint(o, "MapPoint", kDangerColour, GuidePoint::Kind::Danger, "DANGER");
        Beacon(o, "Figure", kDangerColour, 30.f);
    } else if (type == "landingZone") {
        // The flying car slows in it and is offered LAND HERE.
        o = Node(name, parent, at);
        o->SetTag("conversion");
        auto* box = o->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->size = {24.f, 60.f, 24.f};
        box->center = {0.f, 30.f, 0.f};
        Beacon(o, "Figure", kLandingColour, 6.f);
        auto* guide = o->AddComponent<GuidePoint>();
        guide->kind = GuidePoint::Kind::Landing;
        guide->label = "LAND HERE";
        guide->color = kLandingColour;
        guide->lift = 3.f;
    } else {
        a.Fail("type",
               "unknown actor type '" + type +
                   "' (group, vehicle, person, fire, smoke, explosion, crash, water, beacon, landingZone)");
    }
    if (!a.Get<bool>("active", true)) o->SetActive(false);
    m.named[name] = o;
}

std::function<void()> HandlerCall(Mission& m, const Reader& cue);

// An operation the mission's cues may call on its handler or its people.
std::function<void()> CueAction(Mission& m, const Reader& cue) {
    if (cue.Has("call")) return HandlerCall(m, cue);
    if (cue.Has("show") || cue.Has("hide")) {
        const bool on = cue.Has("show");
        eng::Ref<GameObject> ref(m.Need(cue.Get<std::string>(on ? "show" : "hide"), cue.at()));
        return [ref, on] {
            if (GameObject* o = ref.get()) o->SetActive(on);
        };
    }
    if (cue.Has("play")) {
        eng::Ref<GameObject> ref(m.Need(cue.Get<std::string>("play"), cue.at()));
        const std::string clip = cue.Get<std::string>("clip");
        return [ref, clip] {
            if (GameObject* o = ref.get())
                if (auto* anim = o->GetComponent<eng::Animation>()) anim->Play(clip);
        };
    }
    cue.Fail("", "a cue needs one of call, show, hide or play");
}

// The cues of one timeline: a clip whose events run them, played by the mission's director.
eng::AnimationClipPtr Timeline(Mission& m, const std::string& name, const std::vector<Reader>& cues) {
    // Needs the actors, the person and the handler in place, since CueAction looks them up at
    // once. The 0.1 second length is a minimum that keeps even an empty timeline from having no
    // length.
    auto clip = eng::AnimationClip::Create(name, 0.1f, eng::WrapMode::Once);
    for (const Reader& cue : cues) {
        const float t = cue.Get<float>("at");
        if (t < 0.f) cue.Fail("at", "expected 0 or more seconds");
        std::function<void()> action = CueAction(m, cue);
        // The event owns a copy of the action, which holds no Reader, so it stays usable once the
        // mission file has been released.
        clip->AddEvent(t, name, [action](GameObject&) { action(); });
        // The clip is stretched to end just after its latest cue, in whatever order they are
        // listed: cues at 3 and 1.5 seconds give a length of 3.1. Without the margin the last
        // event would sit on the very end of the clip.
        clip->length = std::max(clip->length, t + 0.1f);
    }
    return clip;
}

void BuildCamera(Mission& m, const Reader& cam) {
    GameObject* o = Node("CutSceneCam", m.root, cam.Point("position"));
    auto* c = o->AddComponent<eng::Camera>();
    c->fieldOfView = cam.Get<float>("fov", 50.f);
    c->nearClipPlane = 0.3f;
    c->farClipPlane = 600.f;
    c->depth = 5.f;  // over the player's cameras while the scene plays
    // The target is an object of its own, since CutSceneCamera takes an object to look at and not
    // a point.
    GameObject* look = Node("CutSceneLook", m.root, cam.Point("lookAt"));
    o->AddComponent<CutSceneCamera>()->lookAt = look;
    m.named["cutSceneCam"] = o;
}

// The person lying hurt, and the same person as the robot carries them.
void BuildInjured(Mission& m, const Reader& p, GameObject* hands, PersonSwitchingHandler* switching) {
    // Both figures share one look, so the person the robot lifts is recognisably the one who lay
    // there. Their names end in the level number, which is how HandOverPerson finds the pair.
    const PersonLook look = LookNamed(p, "look");
    GameObject* lying =
        AddPerson(m.root, "InjuredPerson" + std::to_string(m.level), look,
                  PoseNamed(p, "pose", PersonPose::Lying), p.Point("position"), p.Get<float>("yaw", 0.f));
    if (!p.Get<bool>("active", true)) lying->SetActive(false);
    m.named["InjuredPerson"] = lying;
    GameObject* held = nullptr;
    if (hands) {
        // The zero position and yaw are placeholders: the figure's local place and its quarter
        // turn across the arms are set right after. It stays hidden until the person is picked up.
        held = AddPerson(hands, "Level" + std::to_string(m.level), look, PersonPose::Carried, Vec3(0.f), 0.f);
        held->transform().SetLocalPosition(kInHandAt);
        held->transform().SetLocalRotation(eng::Euler(0.f, 90.f, 0.f));
        held->SetActive(false);
    }
    if (!switching) return;
    using Slot = eng::Ref<GameObject> PersonSwitchingHandler::*;
    // The key is the mission's level, and the number in the member names does not follow it: level
    // 1 fills the level2 pair and level 9 the level1 pair. A level without an entry is left to the
    // last part of HandOverPerson.
    static const std::map<int, std::pair<Slot, Slot>> table = {
        {1, {&PersonSwitchingHandler::level2LyingPerson, &PersonSwitchingHandler::level2PersonInHand}},
        {2, {&PersonSwitchingHandler::level5LyingPerson, &PersonSwitchingHandler::level5PersonInHand}},
        {4, {&PersonSwitchingHandler::level3LyingPerson, &PersonSwitchingHandler::level3PersonInHand}},
        {6, {&PersonSwitchingHandler::level4LyingPerson, &PersonSwitchingHandler::level4PersonInHand}},
        {7, {&PersonSwitchingHandler::level6LyingPerson, &PersonSwitchingHandler::level6PersonInHand}},
        {9, {&PersonSwitchingHandler::level1LyingPerson, &PersonSwitchingHandler::level1PersonInHand}},
        {11, {&PersonSwitchingHandler::level8LyingPerson, &PersonSwitchingHandler::level8PersonInHand}},
    };
    auto it = table.find(m.level);
    if (it == table.end()) return;
    // The pair's two pointers to members choose the fields to set. Without a robot torso in the
    // scene there are no hands, and the second field is set to null.
    switching->*(it->second.first) = lying;
    switching->*(it->second.second) = held;
}

// The point belongs to the level's record and not to the mission, so its absence is blamed on
// levels.json. AddRescueRoute creates it.
GameObject* PickUpPoint(const Mission& m) {
    GameObject* p = m.levelObject->FindChild("PickUpPoint");
    if (!p) m.record.Fail("level", "the level has no pick-up point (levels.json: rescue or dual)");
    return p;
}

// ------------------------------------------------------------------ the handlers

// What a handler's wiring has at hand: the mission, the handler's settings, its own object and the
// cut-scene camera.
struct HandlerSite {
    Mission& m;
    const Reader& settings;
    GameObject* host;
    GameObject* cam;
    GameObject* blackImage;  // the HUD's fade to black
    std::string forIt;       // "the NAME handler", for the errors

    GameObject* Need(const std::string& name) const { return m.Need(name, forIt); }
    // The level's pick-up point, hidden: the handler shows it at the end of the opening.
    GameObject* PickUp() const {
        GameObject* p = PickUpPoint(m);
        p->SetActive(false);
        return p;
    }
};

void WireAccident(const HandlerSite& at) {
    auto* h = at.host->AddComponent<AccidentHandler>();
    h->fastCar = at.Need("fastCar");
    h->slowCar = at.Need("slowCar");
    h->hitParticle = at.Need("hitParticle");
    h->dyingPerson = at.Need("InjuredPerson");
    h->damagedCar = at.Need("damagedCar");
    h->cutSceneCam = at.cam;
    h->dummySpot = at.PickUp();
    h->timeDelay = at.settings.Get<float>("timeDelay");
    h->timeOfHit = at.settings.Get<float>("timeOfHit");
}

void WireAmbulance(const HandlerSite& at) {
    auto* h = at.host->AddComponent<AmbulanceHandler>();
    h->patient = at.Need("InjuredPerson");
    h->ambulanceDriver = at.Need("ambulanceDriver");
    h->cutSceneCam = at.cam;
    h->pickingSpot = at.PickUp();
    GameObject* moving = at.Need("ambulance");
    h->ambulance = moving->GetComponent<kits::PathMover>();
    if (!h->ambulance) at.m.record.Fail("actors", "the actor 'ambulance' needs a path");
    h->dummyAmbulance = at.Need("dummyAmbulance");
}

void WirePersonHit(const HandlerSite& at) {
    auto* h = at.host->AddComponent<PersonHitHandler>();
    h->walkingPerson = at.Need("walkingPerson");
    h->pickingSpot = at.PickUp();
    h->cutSceneCam = at.cam;
    at.Need("hitCar");
    for (eng::Animation* w : at.m.wheels["hitCar"]) h->wheelAnims.emplace_back(w);
    h->hitDelay = at.settings.Get<float>("hitDelay");
    h->walkingDelay = at.settings.Get<float>("walkingDelay");
    h->realInjuredPerson = at.Need("InjuredPerson");
    h->trafficCar = at.Need("trafficCar");
}

void WireTrios(const HandlerSite& at) {
    auto* h = at.host->AddComponent<TriosLevelHandler>();
    h->cutSceneCam = at.cam;
    h->dummyCriminals = at.Need("dummyCriminals");
    h->dummyCivilians = at.Need("dummyCivilians");
    h->pickingPosition1 = at.Need("gangMarker");
    h->realCivilian = at.Need("InjuredPerson");
    h->realCriminals = at.Need("realCriminals");
    h->pickingPosition2 = at.PickUp();
    h->realCivilian2 = at.Need("freedHostages");
    h->delayTime = at.settings.Get<float>("delayTime");
    h->fadeAmount = at.settings.Get<float>("fadeAmount");
    h->fadeDelay = at.settings.Get<float>("fadeDelay");
    if (at.blackImage) h->blackImage = at.blackImage->GetComponent<eng::Image>();
}

void WirePetrolPump(const HandlerSite& at) {
    auto* h = at.host->AddComponent<petrolPumpBlastHandler>();
    h->explosionParticles = at.Need("explosion");
    h->repairedCar = at.Need("repairedCar");
    h->damagedCar = at.Need("damagedCar");
    h->pickingSpot = at.PickUp();
    h->cutSceneCam = at.cam;
}

void WireRoofTopFire(const HandlerSite& at) {
    auto* h = at.host->AddComponent<RoofTopFireHandler>();
    // Also a plain opening shot for a level with nobody to rescue (the police-station raid).
    if (at.m.levelObject->FindChild("PickUpPoint")) h->pickingPoint = at.PickUp();
    h->cutSceneCam = at.cam;
    h->dummyAmbulance = at.m.Maybe("dummyAmbulance");
    h->dummyFireCar = at.m.Maybe("dummyFireCar");
    h->realAmbulance = at.m.Maybe("realAmbulance");
    h->realFireCar = at.m.Maybe("realFireCar");
    h->characters = at.m.Maybe("characters");
    h->delay = at.settings.Get<float>("delay");
}

void WireHeist(const HandlerSite& at) {
    auto* h = at.host->AddComponent<HiestHandler>();
    h->cutSceneCam = at.cam;
    h->dummyCriminals = at.Need("dummyCriminals");
    h->realCriminals = at.Need("realCriminals");
    auto* model = at.m.levelObject->GetComponent<LevelModel>();
    h->isDualLevel = model && model->isDualLevel;
    h->dummyOfficers = at.Need("dummyOfficers");
    h->realOfficers = at.Need("realOfficers");
    h->pickingPosition = at.PickUp();
    h->OfficerToDie = at.Need("InjuredPerson")->GetComponent<eng::Animation>();
}

// An operation of the handler H on the mission's handler object, for a cue to call.
using CallMaker = std::function<void()> (*)(GameObject* host);
template <class H, void (H::*Op)()>
std::function<void()> Call(GameObject* host) {
    eng::Ref<H> ref(host->GetComponent<H>());
    return [ref] {
        if (H* h = ref.get()) (h->*Op)();
    };
}

// Every mission handler by its name in missions.json: how it is wired to the mission's actors, and the
// operations of it that the mission's cues may call. A new kind of mission is its handler class and a
// row here.
struct MissionKind {
    const char* name;
    void (*wire)(const HandlerSite&);
    std::vector<std::pair<std::string, CallMaker>> calls;
};

const std::vector<MissionKind>& MissionKinds() {
    static const std::vector<MissionKind> kinds = {
        {"accident", WireAccident, {}},
        {"ambulance", WireAmbulance, {}},
        {"personHit", WirePersonHit, {}},
        {"trios",
         WireTrios,
         {{"ShowPickingPosition", Call<TriosLevelHandler, &TriosLevelHandler::ShowPickingPosition>},
          {"ShowCriminals", Call<TriosLevelHandler, &TriosLevelHandler::ShowCriminals>}}},
        {"petrolPump", WirePetrolPump, {}},
        {"roofTopFire", WireRoofTopFire, {}},
        {"heist",
         WireHeist,
         {{"PoliceStationHandling", Call<HiestHandler, &HiestHandler::PoliceStationHandling>},
          {"ShowPickingPosition", Call<HiestHandler, &HiestHandler::ShowPickingPosition>}}},
    };
    return kinds;
}

// "a, b or c" of the names.
std::string OneOf(const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return out;
}

const MissionKind* KindOfHandler(const std::string& name) {
    for (const MissionKind& k : MissionKinds())
        if (name == k.name) return &k;
    return nullptr;
}

// The operation a cue's "call" names, on the mission's handler.
std::function<void()> HandlerCall(Mission& m, const Reader& cue) {
    const std::string op = cue.Get<std::string>("call");
    const std::string handler = m.record.Get<std::string>("handler");
    const MissionKind* kind = KindOfHandler(handler);
    std::vector<std::string> offered;
    if (kind)
        for (const auto& [name, make] : kind->calls) {
            if (name == op) return make(m.root->FindChild("Handler"));
            offered.push_back(name);
        }
    cue.Fail("call", "the " + handler + " handler has no operation '" + op + "'" +
                         (offered.empty() ? std::string(" (it offers none)") : " (" + OneOf(offered) + ")"));
}

// Hooks the level's handler up to the mission's actors.
void WireHandler(Mission& m, const std::string& handler, const Reader& s, GameObject* blackImage) {
    GameObject* cam = m.Maybe("cutSceneCam");
    // On an object of its own, switched on after the camera: a handler that asks for the objective as
    // it comes to life finds its scene already playing, and the objective waits for it.
    GameObject* host = GameObject::Create("Handler", m.root);
    if (handler == "none") return;
    const MissionKind* kind = KindOfHandler(handler);
    if (!kind) {
        std::vector<std::string> names;
        for (const MissionKind& k : MissionKinds()) names.emplace_back(k.name);
        names.emplace_back("none");
        m.record.Fail("handler", "unknown handler '" + handler + "' (" + OneOf(names) + ")");
    }
    if (!cam) m.record.Fail("camera", "missing: the " + handler + " handler plays a scene");
    kind->wire({m, s, host, cam, blackImage, "the " + handler + " handler"});
}

// The HUD pieces the missions share: the black screen of the hostage level's fade and the line that
// says the car has turned back into the robot.
struct MissionHud {
    GameObject* black = nullptr;
    GameObject* carNotice = nullptr;
};

// Built once and shared by the missions. Without a canvas both members stay null, and the rest of
// the mission is still built.
MissionHud BuildMissionHud(GamePlayRefs& refs) {
    MissionHud out;
    GameObject* canvas = refs.gpUiManager;
    if (!canvas) return out;
    namespace c = ui::colors;
    eng::Image* notice =
        ui::Panel(canvas, "CarArrivalNotice", {0.5f, 1.f}, {0.f, -420.f}, {1150.f, 110.f}, c::kPanelSolid);
    ui::Label(notice->gameObject(), "Text",
              "YOU'RE THERE: THE CAR TURNS BACK INTO THE ROBOT. WALK TO THE GREEN BEACON.", {0.5f, 0.5f},
              {0.f, 0.f}, {1100.f, 100.f}, 32, eng::TextAnchor::MiddleCenter, c::kText, true);
    notice->gameObject()->SetActive(false);
    out.carNotice = notice->gameObject();

    // What the PICK UP button is for, over it while it is offered.
    if (GameObject* pick = canvas->FindChild("PickUpButton")) {
        // A child of the button, so it appears and goes with it. Centred 220 left of the button's
        // left edge and 400 wide, it ends 20 pixels short of the button.
        eng::Image* tag = ui::Panel(pick, "Hint", {0.f, 0.5f}, {-220.f, 0.f}, {400.f, 80.f}, c::kPanelSolid);
        ui::Label(tag->gameObject(), "Text", "PRESS PICK UP (E)", {0.5f, 0.5f}, {0.f, 0.f}, {380.f, 70.f}, 32,
                  eng::TextAnchor::MiddleCenter, c::kGo, true);
    }

    // Last on the canvas: over everything.
    eng::Image* black =
        ui::Panel(canvas, "FadeToBlack", {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, Color(0.f, 0.f, 0.f, 0.f));
    // Replaces the zero size given above by the whole canvas. The panel starts with alpha 0 and
    // switched off; TriosLevelHandler is the one handler that receives its image.
    ui::Fill(black->gameObject());
    black->gameObject()->SetActive(false);
    out.black = black->gameObject();
    return out;
}

// Builds one mission in a fixed order: each step may use names entered by the ones before, and the
// handler comes before the cues that call it. The level's own record must already be in the scene.
void BuildMission(GamePlayRefs& refs, const Reader& r, const MissionHud& hud, GameObject* hands,
                  PersonSwitchingHandler* switching) {
    Mission m{refs, r};
    m.level = r.Get<int>("level");
    // The level number is used as a child index, so the records must be the first children of
    // levelHandler, in level order. The range is tested before GetChild is called.
    if (!refs.levelHandler || m.level < 0 || m.level >= refs.levelHandler->childCount())
        r.Fail("level", "no level record " + std::to_string(m.level));
    m.levelObject = refs.levelHandler->GetChild(m.level);
    m.root = GameObject::Create("Mission", m.levelObject);

    if (r.Has("camera")) BuildCamera(m, r.Object("camera"));
    // The level's criminals from levels.json, gathered where the mission wants them.
    if (r.Has("enemiesInto")) {
        const std::string group = r.Get<std::string>("enemiesInto");
        GameObject* g = GameObject::Create(group, m.root);
        // Gathered first and moved afterwards: changing the parent inside the loop would shift the
        // child list and skip criminals.
        std::vector<GameObject*> enemies;
        for (int i = 0; i < m.levelObject->childCount(); ++i)
            if (m.levelObject->GetChild(i)->name.rfind("Criminal", 0) == 0)
                enemies.push_back(m.levelObject->GetChild(i));
        if (enemies.empty()) r.Fail("enemiesInto", "the level has no criminals in levels.json");
        for (GameObject* e : enemies) e->SetParent(g, true);
        // Entered before the actors are read, so actors can be placed in this group, and handlers
        // and cues can name it like any other.
        m.named[group] = g;
    }
    for (const Reader& a : r.List("actors")) AddActor(m, a);
    if (r.Has("person")) BuildInjured(m, r.Object("person"), hands, switching);

    const std::string handler = r.Get<std::string>("handler");
    // Without a "settings" object the mission itself is searched, so values such as timeDelay may
    // stand directly beside "handler".
    WireHandler(m, handler, r.Has("settings") ? r.Object("settings") : r, hud.black);

    // Car levels: the approach zone round the pick-up point turns the car back into the robot.
    if (r.Has("approachZone")) {
        const float size = r.Get<float>("approachZone");
        if (size < 4.f) r.Fail("approachZone", "expected 4 m or more");
        GameObject* point = PickUpPoint(m);
        // The robot comes out of the car where the car stood, so the point reaches a little further
        // than the zone: a car that only grazed the zone still leaves the robot in the point.
        if (auto* box = point->GetComponent<eng::BoxCollider>()) {
            // A zone of 20 gives a point of 26, which is 3 more on each side. The height of 5 with
            // the centre at 2.5 rests both boxes on the ground.
            box->size = {size + 6.f, 5.f, size + 6.f};
            box->center = {0.f, 2.5f, 0.f};
        }
        // A child of the pick-up point, so it is out of action while the point is hidden and
        // cannot turn the car back during the opening.
        GameObject* zone = GameObject::Create("ApproachZone", point);
        auto* box = zone->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->size = {size, 5.f, size};
        box->center = {0.f, 2.5f, 0.f};
        zone->AddComponent<CarArrivalZone>()->notice = hud.carNotice;
    }
    if (r.Has("finalSpotSize")) {
        GameObject* spot = m.levelObject->FindChild("FinalSpot");
        if (!spot) r.Fail("finalSpotSize", "the level has no final spot");
        const Vec3 size = r.Point("finalSpotSize");
        auto* box = spot->GetComponent<eng::BoxCollider>();
        box->size = size;
        // Half the height puts the bottom of the box at the spot itself: a height of 10 gives a
        // centre at 5.
        box->center = {0.f, size.y * 0.5f, 0.f};
    }

    // The director plays the cues: the opening timeline from the moment the level's content comes to
    // life, the other once the named group has been cleared.
    GameObject* director = GameObject::Create("Director", m.root);
    auto* anim = director->AddComponent<eng::Animation>();
    if (r.Has("opening")) {
        anim->AddClip(Timeline(m, "opening", r.List("opening")));
        anim->playAutomatically = true;
    } else {
        // Keeps a director without an opening from starting its "cleared" clip as soon as the
        // level comes to life.
        anim->playAutomatically = false;
    }
    if (r.Has("afterCleared")) {
        Reader after = r.Object("afterCleared");
        anim->AddClip(Timeline(m, "cleared", after.List("cues")));
        // The clip name has to match the one played in onCleared below. The watched group must be
        // in the table by now, whether it came from "enemiesInto" or from an actor.
        auto* cue = director->AddComponent<GroupClearedCue>();
        cue->group = m.Need(after.Get<std::string>("group"), after.at());
        eng::Ref<eng::Animation> ref(anim);
        cue->onCleared = [ref] {
            if (eng::Animation* a = ref.get()) a->Play("cleared");
        };
    }
}

}  // namespace

void AddRescueRoute(GameObject* record, const LevelRecord& r) {
    GameObject* pick = GameObject::Create("PickUpPoint", record);
    pick->transform().SetPosition(r.pickUp.position);
    pick->transform().SetEulerAngles({0.f, r.pickUp.yaw, 0.f});
    auto* trigger = pick->AddComponent<eng::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {5.f, 3.5f, 5.f};
    trigger->center = {0.f, 1.75f, 0.f};
    auto* handler = pick->AddComponent<PickUpHandler>();
    handler->mapPoint = MapPoint(pick, "MapPoint", kPickUpColour, GuidePoint::Kind::PickUp, "PICK UP");
    Beacon(pick, "Figure", kPickUpColour);
    if (r.finalSpot) {
        GameObject* spot = GameObject::Create("FinalSpot", record);
        spot->transform().SetPosition(*r.finalSpot);
        auto* box = spot->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        // Tall enough for a robot that flies in low.
        box->size = {8.f, 10.f, 8.f};
        box->center = {0.f, 5.f, 0.f};
        spot->AddComponent<FinalSpotHandler>();
        MapPoint(spot, "Marker", kDestinationColour, GuidePoint::Kind::Destination, "HOSPITAL");
        Beacon(spot, "Figure", kDestinationColour);
        spot->SetActive(false);  // reachable only once the person is picked up
        handler->finalSpot = spot;
    }
}

void BuildMissions(GamePlayRefs& refs) {
    // The loaded file is a temporary that lives until this call returns. That is long enough,
    // because the Readers pointing into it are used only while building.
    BuildMissions(refs, DataFile::Load("missions.json"));
}

void BuildMissions(GamePlayRefs& refs, const DataFile& file) {
    const MissionHud hud = BuildMissionHud(refs);
    GameObject* hands = nullptr;
    if (GameObject* robot = refs.Named("myPlayer"))
        if (GameObject* torso = robot->FindChild("Model/Torso")) {
            // Across the forearms of the carrying clips (held 70 degrees forward): hips between the
            // hands, legs over the right arm, back against the left.
            hands = GameObject::Create("PersonInHand", torso);
            hands->transform().SetLocalPosition({0.f, 0.42f, 1.15f});
            hands->transform().SetLocalRotation(eng::Euler(0.f, 90.f, 0.f));
        }
    PersonSwitchingHandler* switching = nullptr;
    if (refs.levelHandler)
        switching =
            GameObject::Create("PersonSwitching", refs.levelHandler)->AddComponent<PersonSwitchingHandler>();
    const json& list = file.Array(file.root(), "missions");
    std::vector<int> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        Reader r(file, list[i], "missions[" + std::to_string(i) + "]");
        const int level = r.Get<int>("level");
        if (std::find(seen.begin(), seen.end(), level) != seen.end())
            r.Fail("level", "level " + std::to_string(level) + " has two missions");
        seen.push_back(level);
        BuildMission(refs, r, hud, hands, switching);
    }
}

// Swaps the lying person for the one in the robot's arms. The two handlers get their turn first,
// and the rest steps in only if the current level's carried figure is still hidden after that.
void HandOverPerson(GameObject& robot) {
    if (auto* ext = robot.GetComponent<HeroControllerExtension>()) ext->SwitchPersonInHand();
    if (GameObject* o = GameObject::Find("PersonSwitching"))
        if (auto* switching = o->GetComponent<PersonSwitchingHandler>()) switching->SwitchPersons();
    // A level the switching table leaves out (the hostage of the park) swaps its own pair.
    GameObject* hands = robot.FindChild("Model/Torso/PersonInHand");
    const std::string level = std::to_string(GameConstants::currentLevel);
    GameObject* held = hands ? hands->FindChild("Level" + level) : nullptr;
    // An active figure means the swap has been made, so a second call changes nothing here. Level
    // 3, for example, is not in the table: if it has a person, "Level3" is still off at this point
    // and is shown while "InjuredPerson3" is hidden. A level without a carried figure stops here
    // too.
    if (!held || held->activeSelf()) return;
    held->SetActive(true);
    if (GameObject* lying = GameObject::Find("InjuredPerson" + level)) lying->SetActive(false);
}

}  // namespace content
