#include "game/weapons/HomingMissile_Launcher.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

void HomingMissile_Launcher::Awake() {
    target = eng::GameObject::FindWithTag("Target");
}

void HomingMissile_Launcher::LateUpdate() {
    if (!followTarget) return;
    eng::GameObject* t = target.get();
    if (!t) return;
    eng::Transform& me = transform();
    eng::Vec3 to = t->transform().position() - me.position();
    // Sitting exactly on the marker there is no way to look: keep the last heading.
    if (glm::dot(to, to) > 1e-8f) me.LookAt(t->transform().position());
    me.SetPosition(me.position() + me.forward() * velocity);
}

void HomingMissile_Launcher::OnCollisionEnter(const eng::Collision& collision) {
    // A missile bursts once: touching a second collider while it lies there smoking is no new hit.
    if (exploded_) return;
    exploded_ = true;
    followTarget = false;
    if (auto* body = GetComponent<eng::Rigidbody>()) {
        body->SetVelocity(eng::Vec3(0.f));
        body->isKinematic = true;
    }
    eng::GameObject* other = collision.gameObject;
    if (other && other->CompareTag("Enemy") && RocketFired.HasSubscribers()) RocketFired.Raise(other, this);
    Explode();
}

void HomingMissile_Launcher::Explode() {
    eng::GameObject* self = gameObject();
    eng::Transform& me = transform();
    eng::GameObject* blast = nullptr;
    if (eng::GameObject* templ = explosion.get()) {
        blast = eng::Instantiate(templ, me.position(), me.rotation());
        blast->SetActive(true);
    }
    if (auto* sound = GetComponent<eng::AudioSource>()) sound->Play();
    if (auto* mesh = GetComponent<eng::MeshRenderer>()) mesh->SetEnabled(false);
    if (self->childCount() > 0) self->GetChild(0)->SetActive(false);
    // The burnt-out casing must not set off an enemy's damage area that walks into it later.
    for (auto* c : self->GetComponents<eng::Collider>()) c->SetEnabled(false);
    if (blast) eng::Destroy(blast, 5.f);
    eng::Destroy(self, 5.f);
}
