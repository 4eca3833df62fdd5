#include "game/weapons/MiniGun_FireScript_Handler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/ShakeCamera.h"
#include "game/frontend/SoundManager.h"
#include "game/levels/CharacterDamage.h"

namespace {

eng::GameObject* BarrelEnd(eng::GameObject* gun) {
    return gun->childCount() > 0 ? gun->GetChild(0) : nullptr;
}

}  // namespace

void MiniGun_FireScript_Handler::Start() {
    if (eng::GameObject* tracer = bulletTracer.get()) pst = tracer->GetComponent<eng::ParticleSystem>();
}

void MiniGun_FireScript_Handler::Update() {
    AimAlongCamera();
    // This runs after AimAlongCamera, so its LookAt has the last word on the mount's pose.
    // healthOfEnemy dates from the latest hit, so a fatal one ends the hold here.
    eng::GameObject* target = newTarget.get();
    eng::GameObject* mount = ParentTransform.get();
    if (target && mount && healthOfEnemy > 0.f) {
        mount->transform().LookAt(target->transform().position());
        // LateUpdate stores an enemy's first child, so the parent is the enemy itself.
        aimedEnemy_ = target->parent() ? target->parent() : target;
    }
}

namespace {

// Degrees between two directions seen from above, and between their slopes.
float YawBetween(eng::Vec3 a, eng::Vec3 b) {
    // The raw difference can pass half a turn: headings of 170 and -170 degrees differ by 340,
    // which remainder brings to -20 and abs to 20.
    const float d = std::atan2(a.x, a.z) - std::atan2(b.x, b.z);
    return std::abs(glm::degrees(std::remainder(d, glm::two_pi<float>())));
}
float PitchBetween(eng::Vec3 a, eng::Vec3 b) {
    auto pitch = [](eng::Vec3 v) { return std::atan2(v.y, std::hypot(v.x, v.z)); };
    return std::abs(glm::degrees(pitch(a) - pitch(b)));
}

}  // namespace

void MiniGun_FireScript_Handler::AimAlongCamera() {
    aimedEnemy_ = nullptr;
    eng::GameObject* camera = aimCamera.get();
    eng::GameObject* mount = ParentTransform.get();
    eng::GameObject* start = startPosition.get();
    eng::GameObject* end = BarrelEnd(gameObject());
    if (!camera || !mount || !start || !end) return;
    const eng::Vec3 eye = camera->transform().position();
    const eng::Vec3 view = camera->transform().forward();
    if (std::hypot(view.x, view.z) < 1e-4f) return;
    const eng::Vec3 from = mount->transform().position();
    const float reach = glm::distance(start->transform().position(), end->transform().position());

    // Turning away from the enemy being hit lets go of it: the guns follow the crosshair again.
    if (eng::GameObject* held = newTarget.get();
        held && YawBetween(held->transform().position() - eye, view) > holdConeDegrees)
        newTarget = nullptr;

    // The crosshair's point: the view's line starts level with the robot, so nothing between the
    // camera and the robot takes the aim.
    const float alongToRobot = std::max(0.f, glm::dot(from - eye, view));
    const eng::Vec3 lineStart = eye + view * alongToRobot;
    eng::Vec3 aimAt{0.f};

    float bestYaw = aimConeDegrees;
    for (eng::GameObject* enemy : eng::GameObject::FindGameObjectsWithTag("Enemy")) {
        eng::GameObject* part = enemy->childCount() > 0 ? enemy->GetChild(0) : enemy;
        const eng::Vec3 point = part->transform().position();
        eng::Vec3 flat = point - from;
        flat.y = 0.f;
        if (glm::length(flat) < 0.5f || glm::distance(point, from) > reach) continue;
        if (glm::dot(flat, eng::Vec3(view.x, 0.f, view.z)) <= 0.f) continue;  // behind the robot
        const float yaw = YawBetween(point - eye, view);
        if (yaw > bestYaw || PitchBetween(point - eye, view) > aimPitchDegrees) continue;
        if (!InSight(from, point, enemy)) continue;
        bestYaw = yaw;
        aimAt = point;
        aimedEnemy_ = enemy;
    }
    // The view's line is only wanted when no enemy takes the aim.
    if (!aimedEnemy_) {
        aimAt = lineStart + view * reach;
        eng::RaycastHit under;
        if (eng::Physics::Raycast(lineStart, view, under, reach, lineMask,
                                  eng::QueryTriggerInteraction::Ignore))
            aimAt = under.point;
    }
    mount->transform().LookAt(aimAt);
}

bool MiniGun_FireScript_Handler::InSight(eng::Vec3 from, eng::Vec3 point, eng::GameObject* enemy) const {
    eng::RaycastHit hit;
    if (!eng::Physics::Linecast(from, point, hit, lineMask, eng::QueryTriggerInteraction::Ignore))
        return true;
    for (eng::GameObject* o = hit.gameObject; o; o = o->parent())
        if (o == enemy) return true;
    return false;
}

// Takes its place from hit, so call it only after this frame's cast has struck something.
void MiniGun_FireScript_Handler::Spark(eng::GameObject* at) {
    eng::GameObject* templ = fireParticle.get();
    if (!templ) return;
    eng::GameObject* copy = eng::Instantiate(templ, hit.point, at->transform().rotation());
    copy->SetActive(true);
    eng::Destroy(copy, 1.f);
}

void MiniGun_FireScript_Handler::LateUpdate() {
    eng::GameObject* start = startPosition.get();
    eng::GameObject* end = BarrelEnd(gameObject());
    hit = {};
    bool onEnemy = false;
    // An idle gun's line would hit nothing that matters: it is cast only while the gun fires.
    if (gunStartFiring && start && end &&
        eng::Physics::Linecast(start->transform().position(), end->transform().position(), hit, lineMask)) {
        eng::GameObject* other = hit.gameObject;
        if (other->CompareTag("Enemy") && gunStartFiring) {
            onEnemy = true;
            // Hits come by game time, not by frames: twice the frame rate is not twice the damage.
            // A frame as long as a 60 fps one owes one hit, whatever its rounding.
            hitClock_ = std::min(hitClock_ + eng::Time::deltaTime() * 60.f, 4.f);
            eng::Ref<eng::GameObject> struck(other);
            while (hitClock_ >= 1.f - 1e-3f && struck.get()) {
                hitClock_ -= 1.f;
                if (GunBulletsFired.HasSubscribers()) GunBulletsFired.Raise(other);
            }
            Spark(other);
            // The hub's damage may have taken the enemy out of the scene; its component is still there.
            if (auto* health = other->GetComponent<CharacterDamage>()) healthOfEnemy = health->hitPoints;
            if (healthOfEnemy > 0.f && other->childCount() > 0) newTarget = other->GetChild(0);
        } else if (gunStartFiring && other->CompareTag("Envirenment")) {
            Spark(other);
        }
    }

    // Time off the enemy owes nothing.
    if (!onEnemy) hitClock_ = 0.f;
    SoundManager* sound = SoundManager::instance.get();
    if (!gunStartFiring) {
        newTarget = nullptr;
        once = false;
        firing = false;
        stopping = true;
        if (sound) sound->SetMiniGunFiredSound(false);
        if (eng::GameObject* front = miniGun_FrontSideRotator.get())
            if (front->childCount() > 0)
                if (auto* flash = front->GetChild(0)->GetComponent<eng::MeshRenderer>())
                    flash->SetEnabled(false);
        if (eng::ParticleSystem* tracer = pst.get()) tracer->emission.enabled = false;
        return;
    }
    firing = true;
    stopping = false;
    if (!once) {
        once = true;
        StartRoutine(spawnEmptyBullets());
    }
    if (eng::ParticleSystem* tracer = pst.get()) {
        tracer->emission.enabled = true;
        if (!tracer->isPlaying()) tracer->Play();
    }
    if (sound) sound->SetMiniGunFiredSound(true);
    if (ShakeCamera* shaker = cam.get(); shaker && !shaker->isShakeRunning) {
        shaker->shakeIntensity = 0.001f;
        shaker->DoShake();
    }
}

eng::Routine MiniGun_FireScript_Handler::spawnEmptyBullets() {
    // Each pass waits, ejects one shell and starts its successor, about ten a second; a pass that
    // wakes with firing false ends the chain.
    co_await eng::Seconds(0.1);
    if (!firing) co_return;
    eng::GameObject* point = (gunOne ? emptyShellSpawn_location : emptyShellSpawn_locationForGun2).get();
    if (eng::GameObject* templ = emptyshells.get(); templ && point) {
        eng::GameObject* shell =
            eng::Instantiate(templ, point->transform().position(), point->transform().rotation());
        shell->SetActive(true);
    }
    StartRoutine(spawnEmptyBullets());
}
