#include "game/levels/Tutorial_Show_Enabler.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "game/state/SaveKeys.h"

void Tutorial_Show_Enabler::Start() {
    if (eng::PlayerPrefs::GetInt(SaveKeys::Tutorial_Done, 0) == 1) gameObject()->SetActive(false);
}

void Tutorial_Show_Enabler::OnTriggerEnter(eng::Collider& other) {
    // The car's own parts (wheels, feelers) carry colliders too: the car is known by its topmost parent.
    eng::GameObject* top = other.gameObject()->root();
    if (!top || !top->CompareTag("PlayerCar")) return;
    if (eng::GameObject* c = car.get())
        if (auto* body = c->GetComponent<eng::Rigidbody>()) body->isKinematic = true;
    if (eng::GameObject* button = transformButton.get())
        if (auto* anim = button->GetComponent<eng::Animator>()) anim->SetEnabled(true);
}
