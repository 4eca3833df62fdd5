#include "content/gameplay/Parts.h"

#include "content/city/CityLayers.h"
#include "engine/anim/Animator.h"

namespace content {

// The object is created under its parent first, so the local position and rotation are taken in
// the parent's space.
eng::GameObject* Node(const std::string& name, eng::GameObject* parent, eng::Vec3 at, eng::Quat rot) {
    eng::GameObject* o = eng::GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalRotation(rot);
    return o;
}

eng::GameObject* Inactive(eng::GameObject* o) {
    o->SetActive(false);
    return o;
}

eng::MaterialPtr Plain(const std::string& name, eng::Color c, bool unlit) {
    auto m = eng::Material::Create(name, c);
    m->unlit = unlit;
    return m;
}

eng::ParticleSystem* Particles(eng::GameObject* o, const eng::MaterialPtr& look) {
    auto* p = o->AddComponent<eng::ParticleSystem>();
    p->material = look;
    p->simulationSpace = eng::ParticleSystem::Space::World;
    p->colorOverLifetime.enabled = true;
    p->sizeOverLifetime.enabled = true;
    return p;
}

eng::AnimatorControllerPtr IdleRunAttackController(const std::string& name, eng::AnimationClipPtr idle,
                                                   eng::AnimationClipPtr run, eng::AnimationClipPtr attack) {
    using Mode = eng::AnimatorController::ConditionMode;
    using Param = eng::AnimatorController::ParamType;
    auto c = eng::AnimatorController::Create(name);
    c->AddParameter("Idle", Param::Bool, 1.f);
    c->AddParameter("Run", Param::Bool);
    c->AddParameter("Attacking", Param::Bool);
    c->AddState("Idle", std::move(idle))
        .AddState("Run", std::move(run))
        .AddState("Attack", std::move(attack));
    c->defaultState = "Idle";
    // The order carries the priority: Attack is listed before Run and Run before Idle. With Run
    // and Attacking both set, Attack wins.
    c->AddTransition("*", "Attack", {{"Attacking", Mode::If}});
    c->AddTransition("*", "Run", {{"Run", Mode::If}});
    c->AddTransition("*", "Idle", {{"Idle", Mode::If}});
    return c;
}

kits::NpcAi* AddEnemyAi(eng::GameObject* o, const eng::AnimatorControllerPtr& controller) {
    auto* animator = o->AddComponent<eng::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    animator->SetBool("Idle", true);
    auto* ai = o->AddComponent<kits::NpcAi>();
    ai->animator = animator;
    ai->obstacleMask = kWalkableMask;
    // A robot that drives off in its car is still the one they fight: the car is no hiding place.
    ai->fallbackTag = "PlayerCar";
    return ai;
}

CharacterDamage* AddEnemyHealth(eng::GameObject* o, float hitPoints, eng::GameObject* deadReplacement) {
    auto* health = o->AddComponent<CharacterDamage>();
    // Both fields take the same value, so the enemy starts with full health.
    health->hitPoints = hitPoints;
    health->initialHitPoints = hitPoints;
    health->deadReplacement = deadReplacement;
    return health;
}

}  // namespace content
