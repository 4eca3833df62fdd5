#include "game/levels/EnemyRocket.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/frontend/SoundManager.h"
#include "game/gameplay/HeroControllerExtension.h"
#include "game/levels/NPCAttack.h"

namespace {

bool IsPartOf(eng::GameObject* o, eng::GameObject* root) {
    for (; o && root; o = o->parent())
        if (o == root) return true;
    return false;
}

// The nearest point is held between the two ends. A segment of no length, as when dt is 0, is
// measured from a, which avoids a division by zero.
float DistanceToSegment(eng::Vec3 p, eng::Vec3 a, eng::Vec3 b) {
    const eng::Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.f ? glm::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::distance(p, a + ab * t);
}

}  // namespace

void EnemyRocket::OnEnable() {
    bornAt_ = eng::Time::timeD();
    exploded_ = false;
}

// The robot on foot, or the ground car it drives: whatever carries the robot's armour.
std::vector<eng::GameObject*> EnemyRocket::Armoured() {
    std::vector<eng::GameObject*> out;
    for (const char* tag : {"Player", "PlayerCar"})
        for (eng::GameObject* o : eng::GameObject::FindGameObjectsWithTag(tag))
            if (NPCAttack::IsPlayersArmour(*o)) out.push_back(o);
    return out;
}

void EnemyRocket::Update() {
    if (exploded_) return;
    const float dt = static_cast<float>(eng::Time::deltaTime());
    const eng::Vec3 from = transform().position();
    const eng::Vec3 dir = transform().forward();
    const float step = speed * dt;
    const eng::Vec3 to = from + dir * step;

    // The robot it flies past closely enough: set off beside it.
    for (eng::GameObject* player : Armoured()) {
        const eng::Vec3 body = player->transform().position() + eng::Vec3(0.f, aimHeight, 0.f);
        if (DistanceToSegment(body, from, to) <= proximity) {
            Explode(body);
            return;
        }
    }
    for (const eng::RaycastHit& h : eng::Physics::RaycastAll(from, dir, step, hitMask)) {
        if (IsPartOf(h.gameObject, owner.get())) continue;
        Explode(h.point);
        return;
    }
    transform().SetPosition(to);
    if (eng::Time::timeD() - bornAt_ >= lifetime) Explode(to);
}

void EnemyRocket::Explode(eng::Vec3 at) {
    exploded_ = true;
    if (eng::GameObject* templ = explosion.get()) {
        eng::GameObject* blast = eng::Instantiate(templ, at, eng::Quat(1, 0, 0, 0));
        blast->SetActive(true);
        eng::Destroy(blast, 3.f);
    }
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayBlastSound();
    for (eng::GameObject* player : Armoured()) {
        const eng::Vec3 body = player->transform().position() + eng::Vec3(0.f, aimHeight, 0.f);
        const float d = glm::distance(body, at);
        if (d > blastRadius) continue;
        NPCAttack::HurtPlayer(damage * (1.f - 0.5f * d / blastRadius), at);
    }
    eng::Destroy(gameObject(), 0.f);
}
