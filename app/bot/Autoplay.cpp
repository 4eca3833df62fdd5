#include "app/bot/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <unordered_map>
#include <vector>

#include "app/bot/NavMesh.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "game/state/GameConstants.h"
#include "kits/flight/DamageManager.h"
#include "kits/minimap/MapMarker.h"

namespace bot {

namespace {

using eng::GameObject;
using eng::Vec3;

// How a person of each skill plays: seconds before they react to something new, the fastest they
// turn the view (degrees a second, as a mouse or a thumb would), how far their aim wanders from the
// target (degrees), how near the crosshair must be before they open fire, whether they use rockets,
// how much they sidestep and how far they like to stand from a target.
struct Tuning {
    double reaction;
    float turnRate;
    float aimError;
    float fireCone;
    bool rockets;
    float strafe;
    float keepAt;
};

Tuning TuningOf(Skill s) {
    switch (s) {
        case Skill::Novice:
            return {0.65, 90.f, 9.f, 10.f, false, 0.f, 18.f};
        case Skill::Average:
            return {0.4, 150.f, 5.f, 7.f, true, 0.5f, 20.f};
        case Skill::Expert:
            return {0.22, 260.f, 2.f, 5.f, true, 0.9f, 22.f};
        case Skill::Idle:
        case Skill::Rockets:
            break;
    }
    return {1.0, 0.f, 0.f, 0.f, false, 0.f, 0.f};
}

// The look axes at full deflection turn the view this fast (the hero kit's orbit camera).
constexpr float kLookYawRate = 100.f, kLookPitchRate = 60.f;
constexpr int kSightMask = (1 << 8) | (1 << 9);  // ground and buildings hide what is behind them
constexpr int kStandMask = (1 << 8) | (1 << 9) | (1 << 10);

float YawOf(Vec3 v) {
    return glm::degrees(std::atan2(v.x, v.z));
}
float PitchOf(Vec3 v) {
    return glm::degrees(std::atan2(v.y, std::hypot(v.x, v.z)));
}
float Flat(Vec3 v) {
    return std::hypot(v.x, v.z);
}
float Wrap(float deg) {
    return std::remainder(deg, 360.f);
}

enum class Mode { None, Foot, Flying, Car, Jet };

}  // namespace

bool ParseSkill(const std::string& name, Skill& out) {
    static const std::pair<const char*, Skill> kNames[] = {{"novice", Skill::Novice},
                                                           {"average", Skill::Average},
                                                           {"expert", Skill::Expert},
                                                           {"idle", Skill::Idle},
                                                           {"rockets", Skill::Rockets}};
    for (const auto& [n, s] : kNames)
        if (name == n) {
            out = s;
            return true;
        }
    return false;
}

const char* SkillName(Skill s) {
    switch (s) {
        case Skill::Novice:
            return "novice";
        case Skill::Average:
            return "average";
        case Skill::Expert:
            return "expert";
        case Skill::Idle:
            return "idle";
        case Skill::Rockets:
            return "rockets";
    }
    return "?";
}

std::string Outcome::Line() const {
    char buf[256];
    const char* how = won ? "won" : failed ? "failed" : "playing";
    const std::string what = level < 0 ? std::string("tutorial") : "level " + std::to_string(level);
    std::snprintf(buf, sizeof buf,
                  "autoplay: %s %s at %.2f s, armour lost %.1f, kills %d, waves cleared %d, played %.2f s",
                  what.c_str(), how, endedAt < 0.0 ? playedFor : endedAt, armourLost, kills, wavesCleared,
                  playedFor);
    return buf;
}

// Every HUD label the bot presses (through Button and Tap).
const char* const kPressed[] = {"GamePlayManager.OnFireDown",
                                "GamePlayManager.OnFireUp",
                                "FlightGun.Fire",
                                "FlightGun.CeaseFire",
                                "ConsentScript.YesClicked",
                                "ObjectiveDialogueHandler.OkButtonClicked",
                                "GpUiManager.ShowPauseDialogue",
                                "GpUiManager.rocketFireButtonPressed",
                                "GpUiManager.pickUpButtonPressed",
                                "GpUiManager.flyButtonPressed",
                                "GpUiManager.FlyingCarPressed"};

struct Autoplay::State {
    Skill skill;
    Tuning tune;
    std::mt19937_64 rng;
    Outcome out;
    int sink = 0;
    eng::NamedLabels named;  // kPressed, checked once the game's scene is built

    eng::Scene* scene = nullptr;
    eng::Ref<GameObject> robot, car, jet, view;
    NavMesh nav;
    bool navTried = false;

    // The HUD's buttons by label, every one the scene holds (shown or not), gathered once a scene
    // and again when a label is not among them; each look asks only whether one is up.
    std::unordered_map<std::string, std::vector<eng::Ref<eng::Button>>> buttons;
    double buttonsAt = -1.0;

    double controlSince = -1.0;  // game time the player first had the controls
    double endedAtReal = -1.0;
    float health = 1.f;
    float jetHealth = 1.f;  // the flying car's armour, whose bar the HUD shows while flying it

    // Decisions, made at the pace of the skill's reaction.
    double nextThink = 0.0, nextLook = 0.0;
    double dialogSeenAt = -1.0;
    eng::Ref<GameObject> target, sightOf;
    double targetSince = 0.0, sightAt = 0.0;
    bool inSightNow = false;
    Vec3 aimOffset{0.f};  // the wander of the aim, in degrees (yaw, pitch)
    double aimRedrawAt = 0.0;
    bool fireHeld = false, jetFireHeld = false;
    float strafeSide = 1.f;
    double strafeSwitchAt = 0.0;

    // The way being walked or driven.
    Vec3 goal{0.f};
    bool goalSet = false;
    std::vector<Vec3> path;
    size_t corner = 0;
    double repathAt = 0.0;
    Vec3 lastPos{0.f};
    double lastMovedAt = 0.0, unstickUntil = 0.0;
    float unstickSide = 1.f;
    double pickSeenAt = -1.0, tutorialFlySeenAt = -1.0;
    double flyPressedAt = -10.0, pickPressedAt = -10.0, modePressedAt = -10.0, landedAt = -10.0;

    State(Skill s, uint64_t seed) : skill(s), tune(TuningOf(s)), rng(seed * 7919 + 17) {}

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

    // --- what the player sees ---------------------------------------------------------------

    eng::Button* Button(const std::string& label, double now) {
        auto it = buttons.find(label);
        if (it == buttons.end() && (buttonsAt < 0.0 || now - buttonsAt >= 2.0)) {
            buttonsAt = now;
            buttons.clear();
            if (eng::Scene* sc = eng::SceneManager::Current())
                for (const auto& root : sc->roots())
                    for (eng::Button* b : root->GetComponentsInChildren<eng::Button>(true))
                        for (const std::string& l : b->Labels()) buttons[l].emplace_back(b);
            it = buttons.find(label);
        }
        if (it == buttons.end()) return nullptr;
        for (const auto& ref : it->second)
            if (eng::Button* b = ref.get(); b && b->isActiveAndEnabled() && b->IsInteractable()) return b;
        return nullptr;
    }
    bool Tap(const std::string& label, double now) {
        eng::Button* b = Button(label, now);
        return b && b->Click();
    }

    // What the player controls now, as the screen shows it: the robot, the car or the flying car.
    void FindPlayer() {
        robot = nullptr;
        jet = nullptr;
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Player")) {
            if (o->name == "Robot") robot = o;
            if (o->name == "Jet") jet = o;
        }
        car = nullptr;
        for (GameObject* o : GameObject::FindGameObjectsWithTag("PlayerCar"))
            if (o->name == "GroundCar") car = o;
        if (!view.get()) view = GameObject::FindWithTag("MainCamera");
    }
    static bool Active(const eng::Ref<GameObject>& o) { return o.get() && o.get()->activeInHierarchy(); }

    Mode ModeNow() {
        if (Active(jet)) return Mode::Jet;
        if (Active(car)) return Mode::Car;
        if (Active(robot)) return Airborne(robot.get()->transform().position()) ? Mode::Flying : Mode::Foot;
        return Mode::None;
    }
    GameObject* Body() {
        if (Active(jet)) return jet.get();
        if (Active(car)) return car.get();
        return Active(robot) ? robot.get() : nullptr;
    }
    static bool Airborne(Vec3 p) {
        return !eng::Physics::Raycast(p + Vec3(0.f, 0.5f, 0.f), Vec3(0.f, -1.f, 0.f), 2.2f, kStandMask,
                                      eng::QueryTriggerInteraction::Ignore);
    }
    // Nothing but the ground and buildings between the eye and the point.
    static bool Sees(Vec3 eye, Vec3 p) {
        if (Flat(p - eye) > 180.f) return false;
        eng::RaycastHit hit;
        return !eng::Physics::Linecast(eye, p + Vec3(0.f, 1.f, 0.f), hit, kSightMask,
                                       eng::QueryTriggerInteraction::Ignore);
    }
    // The minimap shows every enemy in the city's square.
    static bool OnMinimap(Vec3 p) { return std::abs(p.x) < 140.f && std::abs(p.z) < 140.f; }

    GameObject* ChooseTarget(Vec3 me, Vec3 eye, Vec3 heading) {
        GameObject* best = nullptr;
        float bestScore = 1e9f;
        for (GameObject* e : GameObject::FindGameObjectsWithTag("Enemy")) {
            const Vec3 p = e->transform().position();
            const bool seen = Sees(eye, p);
            if (!seen && !OnMinimap(p)) continue;
            // Nearest first, the one in front and in sight preferred, the one held kept.
            float score = glm::distance(p, me);
            score += std::abs(Wrap(YawOf(p - eye) - YawOf(heading))) * 0.15f;
            if (!seen) score += 40.f;
            if (e == target.get()) score -= 12.f;
            if (score < bestScore) bestScore = score, best = e;
        }
        return best;
    }

    // --- the hands -----------------------------------------------------------------------------

    static void Axis(const char* name, float v) { eng::Input::SetAxis(name, v); }
    static void Still() {
        for (const char* a : {"Horizontal", "Vertical", "Horizontal_Touch", "Vertical_Touch",
                              "PlaneHorizontal", "PlaneVertical"})
            Axis(a, 0.f);
    }
    void Fire(bool on, double now) {
        if (on == fireHeld) return;
        if (on) {
            if (eng::Button* b = Button("GamePlayManager.OnFireDown", now)) fireHeld = b->PointerDown();
        } else {
            if (eng::Button* b = Button("GamePlayManager.OnFireUp", now)) b->PointerUp();
            fireHeld = false;
        }
    }
    void JetFire(bool on, double now) {
        if (on == jetFireHeld) return;
        if (on) {
            if (eng::Button* b = Button("FlightGun.Fire", now)) jetFireHeld = b->PointerDown();
        } else {
            if (eng::Button* b = Button("FlightGun.CeaseFire", now)) b->PointerUp();
            jetFireHeld = false;
        }
    }

    // Turns the view towards a direction no faster than the skill's hand; the error left (yaw, pitch).
    eng::Vec2 Look(Vec3 dir, bool pitchToo) {
        GameObject* cam = view.get();
        if (!cam) return {180.f, 0.f};
        const Vec3 f = cam->transform().forward();
        const float yawErr = Wrap(YawOf(dir) - YawOf(f));
        const float pitchErr = PitchOf(dir) - PitchOf(f);
        const float dt = std::max(eng::Time::unscaledDeltaTime(), 1e-3f);
        // A hand eases in: most of the way in a fraction of a second, never past the top rate.
        auto rate = [&](float err, float full) {
            float want = std::clamp(err * 6.f, -tune.turnRate, tune.turnRate);
            want = std::clamp(want, -std::abs(err) / dt, std::abs(err) / dt);
            return want / full;
        };
        Axis("Horizontal_Touch", rate(yawErr, kLookYawRate));
        Axis("Vertical_Touch", pitchToo ? rate(pitchErr, kLookPitchRate) : 0.f);
        return {yawErr, pitchErr};
    }

    // Pushes the stick towards a world direction, relative to the view as the stick works.
    void Stick(Vec3 dir, float amount) {
        GameObject* cam = view.get();
        if (!cam || Flat(dir) < 1e-4f) {
            Axis("Horizontal", 0.f);
            Axis("Vertical", 0.f);
            return;
        }
        Vec3 f = cam->transform().forward(), r = cam->transform().right();
        f.y = r.y = 0.f;
        f = glm::normalize(f);
        r = glm::normalize(r);
        dir.y = 0.f;
        dir = glm::normalize(dir);
        const float h = glm::dot(dir, r), v = glm::dot(dir, f);
        const float m = std::max({std::abs(h), std::abs(v), 1e-4f});
        Axis("Horizontal", h / m * amount);
        Axis("Vertical", v / m * amount);
    }

    // --- the way ---------------------------------------------------------------------------

    void SetGoal(Vec3 g, double now) {
        if (goalSet && glm::distance(g, goal) < 2.5f && now < repathAt) return;
        goal = g;
        goalSet = true;
        repathAt = now + 1.5;
        path.clear();
        corner = 0;
        if (GameObject* b = Body()) {
            path = nav.FindPath(b->transform().position(), g);
            if (path.empty()) path = {g};
            corner = path.size() > 1 ? 1 : 0;
        }
    }
    // The next corner of the way to the goal.
    Vec3 NextCorner(Vec3 me) {
        while (corner + 1 < path.size() && Flat(path[corner] - me) < 1.6f) ++corner;
        return path.empty() ? goal : path[corner];
    }
    // Whether the way ends at the goal (a roof's mesh is cut off from the street's).
    bool WayReaches() const { return !path.empty() && glm::distance(path.back(), goal) < 4.f; }
    // Held up (a car, a wall the mesh missed): steps aside for a moment, as a player would.
    Vec3 Unstuck(Vec3 me, Vec3 dir, double now) {
        if (glm::distance(me, lastPos) > 0.8f) {
            lastPos = me;
            lastMovedAt = now;
        } else if (now - lastMovedAt > 1.3 && now > unstickUntil) {
            unstickUntil = now + 0.9;
            unstickSide = -unstickSide;
            lastMovedAt = now;
            repathAt = 0.0;
        }
        if (now < unstickUntil) return glm::normalize(Vec3(dir.z, 0.f, -dir.x) * unstickSide + dir * 0.2f);
        return dir;
    }

    void Frame();
    void OnFoot(double now, Vec3 me);
    void Flying(double now, Vec3 me);
    void Drive(double now, Vec3 me);
    void JetFight(double now, Vec3 me);
    bool Fight(double now, Vec3 me);
    Vec3 Destination(bool& isBeacon, bool& high);
};

Autoplay::Autoplay(Skill skill, uint64_t seed) : s_(std::make_unique<State>(skill, seed)) {
    for (const char* label : kPressed) s_->named.Add(label, "the player bot (app/bot/Autoplay.cpp)");
    s_->out.level = GameConstants::currentLevel;
    State* st = s_.get();
    // The tally of the run, for the balance table; the bot's own play never reads it.
    s_->sink = eng::Trace::AddSink([st](const eng::Trace::Json& j) {
        const std::string kind = j.value("kind", "");
        if (kind == "event") {
            const std::string name = j.value("name", "");
            if (name == "HeroControllerExtension.NormalizedHealthLeft" && j.contains("args") &&
                !j["args"].empty() && j["args"][0].is_number()) {
                const float v = j["args"][0].get<float>();
                if (v < st->health) st->out.armourLost += (st->health - v) * 100.f;
                st->health = v;
            } else if (name == "CharacterDamage.EnemyKilled") {
                ++st->out.kills;
            }
        } else if (kind == "activate" && j.value("value", false) && st->endedAtReal < 0.0) {
            // The end of the level as the player sees it: its dialog comes up.
            const std::string path = j.value("path", "");
            const bool won = path == "HUD/LevelEnd/LevelCompleteDialog";
            const bool failed = path == "HUD/LevelEnd/LevelFailDialog";
            if (won || failed) {
                st->out.level = GameConstants::currentLevel;
                st->out.won = won;
                st->out.failed = failed;
                st->endedAtReal = eng::Time::unscaledTimeD();
                st->out.endedAt = st->controlSince < 0.0 ? 0.0 : eng::Time::timeD() - st->controlSince;
            }
        } else if (kind == "log") {
            const std::string line = j.value("line", "");
            if (line == "Yes") ++st->out.kills;  // a jet shot down by the flying car
            if (line.rfind("Battle: wave ", 0) == 0 && line.size() > 8 &&
                line.compare(line.size() - 8, 8, " cleared") == 0)
                ++st->out.wavesCleared;
        }
    });
}

Autoplay::~Autoplay() {
    eng::Trace::RemoveSink(s_->sink);
}

const Outcome& Autoplay::outcome() const {
    return s_->out;
}
Skill Autoplay::skill() const {
    return s_->skill;
}
std::optional<double> Autoplay::endedAgo() const {
    if (s_->endedAtReal < 0.0) return std::nullopt;
    return eng::Time::unscaledTimeD() - s_->endedAtReal;
}

void Autoplay::Release() {
    const double now = eng::Time::unscaledTimeD();
    s_->Fire(false, now);
    s_->JetFire(false, now);
    State::Still();
}

void Autoplay::BeforeFrame() {
    s_->Frame();
}

void Autoplay::State::Frame() {
    const double now = eng::Time::unscaledTimeD();
    if (eng::SceneManager::Current() != scene) {
        scene = eng::SceneManager::Current();
        buttons.clear();
        buttonsAt = -1.0;
        view = nullptr;
        FindPlayer();
        navTried = false;
        controlSince = -1.0;
        fireHeld = jetFireHeld = false;
        goalSet = false;
        target = nullptr;
    }
    if (controlSince >= 0.0 && endedAtReal < 0.0) out.playedFor = eng::Time::timeD() - controlSince;
    if (endedAtReal >= 0.0) {
        Fire(false, now);
        JetFire(false, now);
        Still();
        return;
    }

    // Dialogs first: a player reads them for a moment, then confirms.
    static const char* kConfirm[] = {"ConsentScript.YesClicked", "ObjectiveDialogueHandler.OkButtonClicked"};
    for (const char* label : kConfirm)
        if (Button(label, now)) {
            if (dialogSeenAt < 0.0) dialogSeenAt = now;
            if (now - dialogSeenAt >= 0.6 + tune.reaction) {
                Tap(label, now);
                dialogSeenAt = -1.0;
            }
            Fire(false, now);
            Still();
            return;
        }
    dialogSeenAt = -1.0;

    // The tutorial: its SKIP stands while it runs, its own FLY is pressed when it shows (to take off,
    // then to land at the beacon), and its completion panel is the end of the run.
    const bool tutorial = Button("TutorialExit.SkipClicked", now) != nullptr;
    if (tutorial) out.level = -1;
    if (Button("TutorialExit.ContinueClicked", now)) {
        out.level = -1;
        out.won = true;
        endedAtReal = now;
        out.endedAt = controlSince < 0.0 ? 0.0 : eng::Time::timeD() - controlSince;
        Still();
        return;
    }
    if (tutorial && Button("TutorialHandler.FlyButtonClicked", now)) {
        Still();
        if (tutorialFlySeenAt < 0.0) tutorialFlySeenAt = now;
        if (now - tutorialFlySeenAt >= tune.reaction + 0.3) {
            Tap("TutorialHandler.FlyButtonClicked", now);
            tutorialFlySeenAt = -1.0;
            flyPressedAt = now;
        }
        return;
    }
    tutorialFlySeenAt = -1.0;

    // Control: the pause button is up (the tutorial has none) and the world runs.
    if ((!tutorial && !Button("GpUiManager.ShowPauseDialogue", now)) || eng::Time::timeScale() < 0.5f) {
        Still();
        return;
    }
    if (controlSince < 0.0) controlSince = eng::Time::timeD();
    if (skill == Skill::Idle) return;
    if (skill == Skill::Rockets) {
        Tap("GpUiManager.rocketFireButtonPressed", now);
        return;
    }
    if (now >= nextLook || !Body()) {
        nextLook = now + 0.25;
        FindPlayer();
    }
    GameObject* body = Body();
    if (!body) return;
    if (!navTried) {
        navTried = true;
        nav.Build();
    }
    const Vec3 me = body->transform().position();
    // The tally: the flying car's armour counts as the robot's does.
    if (const auto* craft = Active(jet) ? jet.get()->GetComponent<kits::DamageManager>() : nullptr) {
        const float f = craft->Fraction();
        if (f < jetHealth) out.armourLost += (jetHealth - f) * 100.f;
        jetHealth = f;
    }
    switch (ModeNow()) {
        case Mode::Foot:
            OnFoot(now, me);
            break;
        case Mode::Flying:
            Flying(now, me);
            break;
        case Mode::Car:
            Drive(now, me);
            break;
        case Mode::Jet:
            JetFight(now, me);
            break;
        case Mode::None:
            break;
    }
}

// Where to go: the green beacon (the injured), else the gold one (where to take them), as the
// minimap and the world show them; `high` when it stands well above the street.
Vec3 Autoplay::State::Destination(bool& isBeacon, bool& high) {
    isBeacon = false;
    high = false;
    // The tutorial's cyan ring, then its gold beacon, as they stand in the street.
    GameObject* ring = GameObject::Find("FirstPoint");
    GameObject* goldBeacon = ring ? nullptr : GameObject::FindWithTag("TutorialBeacon");
    if (GameObject* t = ring ? ring : goldBeacon; t && t->activeInHierarchy()) {
        isBeacon = true;
        Vec3 p = t->transform().position();
        p.y = 0.f;
        return p;
    }
    const kits::MapMarker* pick = nullptr;
    const kits::MapMarker* gold = nullptr;
    for (const kits::MapMarker* m : kits::MapMarker::All()) {
        if (m->color.g > m->color.r)
            pick = m;
        else
            gold = m;
    }
    const kits::MapMarker* m = pick ? pick : gold;
    if (!m) return Vec3(0.f);
    isBeacon = true;
    const Vec3 p = m->gameObject()->transform().position();
    high = p.y > 8.f;
    return p;
}

bool Autoplay::State::Fight(double now, Vec3 me) {
    GameObject* cam = view.get();
    if (!cam) return false;
    const Vec3 eye = cam->transform().position();
    if (now >= nextThink) {
        nextThink = now + tune.reaction * Uniform(0.6f, 1.0f);
        GameObject* t = ChooseTarget(me, eye, cam->transform().forward());
        if (t != target.get()) {
            target = t;
            targetSince = now;
        }
    }
    GameObject* t = target.get();
    if (!t || !t->activeInHierarchy() || t->tag() != "Enemy") {
        target = nullptr;
        Fire(false, now);
        return false;
    }
    const Vec3 base = t->transform().position();
    const Vec3 tp = base + Vec3(0.f, 1.2f, 0.f);
    // Whether it is still in sight, looked at as often as an eye would.
    if (now >= sightAt || t != sightOf.get()) {
        sightAt = now + 0.1;
        sightOf = t;
        inSightNow = Sees(eye, base);
    }
    const bool inSight = inSightNow;
    const float dist = glm::distance(tp, me);

    // The aim wanders round the target, redrawn now and then.
    if (now >= aimRedrawAt) {
        aimRedrawAt = now + Uniform(0.5f, 1.1f);
        aimOffset = Vec3(Uniform(-1.f, 1.f), Uniform(-1.f, 1.f), 0.f) * tune.aimError;
    }
    const bool reacted = now - targetSince >= tune.reaction;
    Vec3 dir = tp - eye;
    {
        const float yaw = glm::radians(YawOf(dir) + aimOffset.x);
        const float pitch = glm::radians(PitchOf(dir) + aimOffset.y * 0.5f);
        dir = Vec3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
    }
    const float yawToTarget = std::abs(Wrap(YawOf(tp - eye) - YawOf(cam->transform().forward())));
    if (reacted && inSight) Look(dir, true);
    Fire(reacted && inSight && dist < 110.f && yawToTarget < tune.fireCone + 6.f, now);

    // A rocket once the marker holds the target.
    if (tune.rockets && reacted && inSight && yawToTarget < 6.f && dist < 120.f &&
        Button("GpUiManager.rocketFireButtonPressed", now)) {
        GameObject* marker = GameObject::FindWithTag("Target");
        GameObject* reticle = marker ? marker->FindChild("Reticle") : nullptr;
        if (reticle && reticle->activeInHierarchy()) Tap("GpUiManager.rocketFireButtonPressed", now);
    }

    // Close in or stand off, and sidestep across the line of fire.
    Vec3 to = base - me;
    to.y = 0.f;
    Vec3 want(0.f);
    if (Flat(to) > 1e-3f) {
        to = glm::normalize(to);
        if (now >= strafeSwitchAt) {
            strafeSwitchAt = now + Uniform(1.2f, 2.8f);
            if (Uniform(0.f, 1.f) < 0.7f) strafeSide = -strafeSide;
        }
        const Vec3 side = Vec3(to.z, 0.f, -to.x) * strafeSide;
        if (!inSight || dist > tune.keepAt + 8.f) {
            SetGoal(base, now);
            Vec3 c = NextCorner(me) - me;
            c.y = 0.f;
            want = Flat(c) > 1e-3f ? glm::normalize(c) : to;
            if (inSight) want += side * tune.strafe * 0.3f;
            if (!inSight || !reacted) Look(want, false);
        } else if (dist < tune.keepAt - 8.f) {
            want = -to + side * tune.strafe;
        } else {
            want = side * tune.strafe;
        }
    }
    if (Flat(want) > 1e-3f)
        Stick(Unstuck(me, glm::normalize(want), now), 1.f);
    else
        Stick(Vec3(0.f), 0.f);
    return true;
}

void Autoplay::State::OnFoot(double now, Vec3 me) {
    // The person is reached: pick them up.
    if (Button("GpUiManager.pickUpButtonPressed", now)) {
        Still();
        Fire(false, now);
        // The button is seen, and a moment later pressed (by then a robot that flew in has landed).
        if (pickSeenAt < 0.0) pickSeenAt = now;
        if (now - pickSeenAt > tune.reaction + 0.3 && now - pickPressedAt > 1.5) {
            pickPressedAt = now;
            Tap("GpUiManager.pickUpButtonPressed", now);
        }
        return;
    }
    pickSeenAt = -1.0;
    // Enemies first: the minimap shows where they are.
    if (Fight(now, me)) return;
    bool beacon = false, high = false;
    const Vec3 dest = Destination(beacon, high);
    if (!beacon) {
        Still();
        return;
    }
    SetGoal(dest, now);
    if (!WayReaches() && now - landedAt > 3.0) {
        // Up on a roof, or down from one: take off.
        if (now - flyPressedAt > 2.0 && Tap("GpUiManager.flyButtonPressed", now)) flyPressedAt = now;
        Still();
        return;
    }
    const Vec3 c = NextCorner(me);
    Vec3 d = c - me;
    d.y = 0.f;
    if (Flat(dest - me) < 0.8f || Flat(d) < 1e-3f) {
        Still();
        return;
    }
    d = Unstuck(me, glm::normalize(d), now);
    Stick(d, 1.f);
    Look(d, false);  // looking where one walks
}

void Autoplay::State::Flying(double now, Vec3 me) {
    bool beacon = false, high = false;
    const Vec3 dest = Destination(beacon, high);
    const bool pick = Button("GpUiManager.pickUpButtonPressed", now) != nullptr;
    auto land = [&] {
        Still();
        if (!pick && now - flyPressedAt > 2.0 && Tap("GpUiManager.flyButtonPressed", now))
            flyPressedAt = now, landedAt = now;
    };
    if (pick || !beacon) return land();
    const float flat = Flat(dest - me);
    Vec3 aim = dest + Vec3(0.f, 3.f, 0.f);
    if (high) {
        // Climb clear of the walls out over the street, then across to the roof and down onto it.
        // Out while the rest of the climb would be steeper than the flight's pitch allows.
        if (me.y + flat * 0.6f < dest.y + 3.f) {
            Vec3 away = me - dest;
            away.y = 0.f;
            away = Flat(away) > 1e-3f ? glm::normalize(away) : Vec3(0.f, 0.f, -1.f);
            aim = me + away * 30.f + Vec3(0.f, 30.f, 0.f);
        } else if (flat > 4.f) {
            aim = Vec3(dest.x, std::max(dest.y + 4.f, me.y), dest.z);
        }
    } else {
        // Down in the street: come down on open ground short of it and walk the rest.
        eng::RaycastHit below;
        const bool ground = eng::Physics::Raycast(me, Vec3(0.f, -1.f, 0.f), below, 200.f, kStandMask,
                                                  eng::QueryTriggerInteraction::Ignore);
        const float over = ground ? me.y - below.point.y : 200.f;
        const bool street = ground && below.point.y < 1.f;
        if (street && (over < 4.f || flat < 10.f) && now - flyPressedAt > 3.0) return land();
        aim = Vec3(dest.x, flat > 30.f ? std::max(me.y - 6.f, 12.f) : 2.f, dest.z);
    }
    const eng::Vec2 err = Look(aim - me, true);
    Axis("Vertical", std::abs(err.x) < 12.f && flat > 2.f ? 1.f : 0.f);
    Axis("Horizontal", 0.f);
}

void Autoplay::State::Drive(double now, Vec3 me) {
    bool beacon = false, high = false;
    const Vec3 dest = Destination(beacon, high);
    GameObject* c = car.get();
    if (!c) return;
    if (!beacon) {
        // No one to fetch: the jets are the job; take off in the flying car.
        Axis("Horizontal", 0.f);
        Axis("Vertical", 0.f);
        if (now - modePressedAt > 2.0 && Tap("GpUiManager.FlyingCarPressed", now)) modePressedAt = now;
        return;
    }
    SetGoal(dest, now);
    const Vec3 next = NextCorner(me);
    Vec3 d = next - me;
    // Looking past a near corner keeps the car off the kerbs.
    if (corner + 1 < path.size() && Flat(d) < 6.f) d = path[corner + 1] - me;
    const Vec3 f = c->transform().forward();
    const float err = Wrap(YawOf(d) - YawOf(f));
    if (glm::distance(me, lastPos) > 0.8f) {
        lastPos = me;
        lastMovedAt = now;
    } else if (now - lastMovedAt > 2.0 && now > unstickUntil) {
        unstickUntil = now + 1.5;
        lastMovedAt = now;
        repathAt = 0.0;
    }
    if (now < unstickUntil) {
        // Backing off what holds it, wheels turned the other way.
        Axis("Horizontal", err > 0.f ? -1.f : 1.f);
        Axis("Vertical", -1.f);
        return;
    }
    Axis("Horizontal", std::clamp(err / 30.f, -1.f, 1.f));
    float throttle = std::abs(err) > 50.f ? 0.45f : 1.f;
    if (Flat(dest - me) < 25.f) throttle = std::min(throttle, 0.5f);
    Axis("Vertical", throttle);
}

void Autoplay::State::JetFight(double now, Vec3 me) {
    GameObject* j = jet.get();
    if (!j) return;
    const Vec3 f = j->transform().forward();
    if (now >= nextThink) {
        nextThink = now + tune.reaction;
        GameObject* best = nullptr;
        float bestD = 1e9f;
        for (GameObject* e : GameObject::FindGameObjectsWithTag("Enemy")) {
            const Vec3 p = e->transform().position();
            if (!OnMinimap(p) && !Sees(me, p)) continue;
            float d = glm::distance(p, me) + std::abs(Wrap(YawOf(p - me) - YawOf(f))) * 0.5f;
            if (e == target.get()) d -= 30.f;
            if (d < bestD) bestD = d, best = e;
        }
        if (best != target.get()) targetSince = now;
        target = best;
        if (now >= aimRedrawAt) {
            aimRedrawAt = now + Uniform(0.6f, 1.2f);
            aimOffset = Vec3(Uniform(-1.f, 1.f), Uniform(-1.f, 1.f), 0.f) * tune.aimError;
        }
    }
    GameObject* t = target.get();
    const Vec3 goalP = t ? t->transform().position() : Vec3(0.f, 80.f, 0.f);
    const Vec3 to = goalP - me;
    const float yawErr = Wrap(YawOf(to) + aimOffset.x - YawOf(f));
    float wantPitch = PitchOf(to) + aimOffset.y * 0.5f;
    if (me.y < 45.f) wantPitch = std::max(wantPitch, 20.f);
    const float pitch = PitchOf(f);
    // The stick moves no faster than the hand: a cap on how hard it is pushed.
    const float hand = std::clamp(tune.turnRate / 200.f, 0.35f, 1.f);
    const float h = std::clamp(yawErr / 25.f, -hand, hand);
    float v = std::clamp(-(wantPitch - pitch) / 15.f, -hand, hand);
    if (std::abs(v) < 0.05f) v = v < 0.f ? -0.05f : 0.05f;  // off centre: the craft keeps its speed
    Axis("PlaneHorizontal", h);
    Axis("PlaneVertical", v);
    const bool reacted = now - targetSince >= tune.reaction;
    JetFire(t && reacted && glm::length(to) < 220.f && std::abs(yawErr) < 20.f, now);
}

}  // namespace bot
