#include "game/levels/TrafficLod.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/CameraCulling.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "kits/path/PathMover.h"

namespace {

float Distance2(eng::Vec3 a, eng::Vec3 b) {
    const eng::Vec3 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

void TrafficLod::Adopt(eng::GameObject* root) {
    if (!root) return;
    for (int i = 0; i < root->childCount(); ++i) {
        eng::GameObject* o = root->GetChild(i);
        auto* mover = o->GetComponent<kits::PathMover>();
        auto* body = o->GetComponent<eng::Rigidbody>();
        if (!mover || !body) continue;
        Car car;
        car.root = o;
        car.mover = mover;
        car.body = body;
        for (eng::Collider* c : o->GetComponentsInChildren<eng::Collider>(true))
            car.colliders.emplace_back(c);
        if (auto* box = o->GetComponent<eng::BoxCollider>()) {
            car.center = box->center;
            car.half = box->size * 0.5f;
        }
        // While the scene is built nothing has entered the world yet: a car left out now costs
        // nothing, and the first step brings back the near ones before anything moves.
        if (eng::SceneBuilding()) SetInStep(car, false);
        cars_.push_back(std::move(car));
    }
    fresh_ = true;
}

void TrafficLod::AdoptWalkers(eng::GameObject* root) {
    if (!root) return;
    for (int i = 0; i < root->childCount(); ++i) {
        eng::GameObject* o = root->GetChild(i);
        auto* mover = o->GetComponent<kits::PathMover>();
        if (!mover || o->GetComponent<eng::Rigidbody>()) continue;
        Car walker;
        walker.root = o;
        walker.mover = mover;
        walker.half = eng::Vec3(0.5f, 1.f, 0.5f);
        walker.inStep = false;
        walker.walker = true;
        cars_.push_back(std::move(walker));
    }
    fresh_ = true;
}

size_t TrafficLod::carCount() const {
    return static_cast<size_t>(
        std::count_if(cars_.begin(), cars_.end(), [](const Car& c) { return !c.walker; }));
}

int TrafficLod::carsInStep() const {
    return static_cast<int>(std::count_if(cars_.begin(), cars_.end(), [](const Car& c) { return c.inStep; }));
}

bool TrafficLod::InStep(const eng::GameObject* car) const {
    for (const Car& c : cars_)
        if (c.root.get() == car) return c.inStep;
    return false;
}

void TrafficLod::OnEnable() {
    fresh_ = true;
}

// Switched off on its own, it leaves every car as it was built: in the step, moving every frame.
// With the whole traffic switched off the cars keep their state, and the first step after it comes
// back looks at every one.
void TrafficLod::OnDisable() {
    if (!gameObject()->activeInHierarchy()) return;
    const double now = eng::Time::timeD();
    for (Car& c : cars_) {
        if (c.held)
            if (kits::PathMover* m = c.mover.get()) m->Resume();
        c.held = false;
        SetCoarse(c, false, now);
        if (!c.inStep && !c.walker) SetInStep(c, true);
    }
}

void TrafficLod::SetInStep(Car& car, bool in) {
    car.inStep = in;
    // Out: the feeler first, so that its exits reach a body still in the world; in: the body first,
    // so that the colliders join it rather than the scenery.
    if (!in)
        for (auto& r : car.colliders)
            if (eng::Collider* c = r.get()) c->SetEnabled(false);
    if (eng::Rigidbody* b = car.body.get()) b->SetEnabled(in);
    if (in)
        for (auto& r : car.colliders)
            if (eng::Collider* c = r.get()) c->SetEnabled(true);
}

void TrafficLod::CatchUp(Car& car, double to) {
    if (to > car.movedAt)
        if (kits::PathMover* m = car.mover.get()) m->Advance(static_cast<float>(to - car.movedAt));
    car.movedAt = to;
}

// The checks run before this frame's Update: a car's pose is the last frame's, and a mover switched
// on now moves in this frame's Update.
void TrafficLod::SetCoarse(Car& car, bool coarse, double now) {
    if (car.coarse == coarse) return;
    const double lastFrame = now - eng::Time::deltaTime();
    if (coarse)
        car.movedAt = lastFrame;
    else
        CatchUp(car, lastFrame);
    car.coarse = coarse;
    if (kits::PathMover* m = car.mover.get()) m->SetEnabled(!coarse);
    for (auto& r : car.wheels)
        if (eng::Animation* a = r.get()) a->SetEnabled(!coarse);
}

void TrafficLod::GatherWatchers() {
    watchers_.clear();
    for (const char* tag : {"Player", "PlayerCar"})
        for (eng::GameObject* o : eng::GameObject::FindGameObjectsWithTag(tag))
            watchers_.push_back({o->transform().position(), radius, true});
    for (eng::GameObject* o : eng::GameObject::FindGameObjectsWithTag("Enemy"))
        watchers_.push_back({o->transform().position(), nearRadius, false});
    // What Bullet moves: the cars' own bodies are kinematic, and kinematic bodies never meet them.
    for (eng::Rigidbody* b : eng::PhysicsWorld::Instance().bodies())
        if (!b->isKinematic) watchers_.push_back({b->transform().position(), nearRadius, false});
}

bool TrafficLod::PlayerInside(const Car& car) const {
    const eng::Transform& t = car.root->transform();
    const eng::Quat inverse = glm::inverse(t.rotation());
    const eng::Vec3 reach = car.half + eng::Vec3(playerClearance);
    for (const Watcher& w : watchers_) {
        if (!w.player) continue;
        const eng::Vec3 local = inverse * (w.at - t.position()) - car.center;
        if (glm::all(glm::lessThan(glm::abs(local), reach))) return true;
    }
    return false;
}

void TrafficLod::Check(Car& car, double now) {
    eng::GameObject* root = car.root.get();
    if (!root || !root->activeInHierarchy()) return;
    if (car.coarse) CatchUp(car, now);
    if (car.walker) return;
    const eng::Vec3 at = root->transform().position();
    const float margin = car.inStep ? leaveMargin : 0.f;
    bool wanted = false;
    for (const Watcher& w : watchers_) {
        const float r = w.reach + margin;
        if (Distance2(at, w.at) < r * r) {
            wanted = true;
            break;
        }
    }
    kits::PathMover* mover = car.mover.get();
    if (wanted && !car.inStep && PlayerInside(car)) {
        if (!car.held && mover) mover->Pause();
        car.held = true;
        return;
    }
    if (car.held) {
        car.held = false;
        if (mover) mover->Resume();
    }
    if (wanted == car.inStep) return;
    if (wanted) SetCoarse(car, false, now);
    SetInStep(car, wanted);
}

void TrafficLod::LookAt(Car& car, double now) {
    eng::GameObject* root = car.root.get();
    if (!root || !root->activeInHierarchy()) return;
    const bool seen = eng::SeenByACamera(*root, glm::length(car.half) + 0.5f, sightDistance);
    SetCoarse(car, !seen, now);
}

void TrafficLod::CheckAll() {
    GatherWatchers();
    const double now = eng::Time::timeD();
    for (Car& c : cars_) Check(c, now);
    for (Car& c : cars_)
        if (!c.inStep) LookAt(c, now);
    fresh_ = false;
}

void TrafficLod::FixedUpdate() {
    if (cars_.empty()) return;
    GatherWatchers();
    // A player that jumped may have landed next to any car.
    bool jumped = false;
    bool player = false;
    for (const Watcher& w : watchers_) {
        if (!w.player) continue;
        if (!player && hadPlayer_ && Distance2(w.at, lastPlayer_) > jump * jump) jumped = true;
        if (!player) lastPlayer_ = w.at;
        player = true;
    }
    if (player != hadPlayer_) jumped = true;
    hadPlayer_ = player;
    const double now = eng::Time::timeD();
    if (fresh_ || jumped) {
        for (Car& c : cars_) Check(c, now);
        fresh_ = false;
    } else {
        // A share of the cars each step, so that each is looked at every `checkEvery` steps; a held
        // car every step, to drive on as soon as the player steps clear.
        const size_t every = static_cast<size_t>(std::max(checkEvery, 1));
        const size_t share = (cars_.size() + every - 1) / every;
        for (size_t k = 0; k < share; ++k) {
            Check(cars_[next_], now);
            next_ = (next_ + 1) % cars_.size();
        }
        for (Car& c : cars_)
            if (c.held) Check(c, now);
    }
    // Sight changes with every turn of the camera: looked at every step.
    for (Car& c : cars_)
        if (!c.inStep) LookAt(c, now);
}
