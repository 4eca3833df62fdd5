/*
 * Small helpers with no state of their own, built so that mission code can pass unset references
 * or missing actors and simply get nothing done. PlayClip is the one with a decision in it: it
 * prefers an Animation, falls back to an Animator, and logs a warning when the actor has neither.
 */
#include "game/levels/MissionSteps.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace missions {

void Show(const eng::Ref<eng::GameObject>& object, bool on) {
    if (eng::GameObject* o = object.get()) o->SetActive(on);
}

void HideFigure(eng::GameObject* point) {
    if (!point || point->childCount() < 2) return;
    // The true argument takes in inactive parts too, so a part switched on later still comes up
    // unseen.
    for (eng::Renderer* r : point->GetChild(1)->GetComponentsInChildren<eng::Renderer>(true))
        r->SetEnabled(false);
}

namespace {
template <class T>
T* OnOrBelow(eng::GameObject* actor) {
    if (T* t = actor->GetComponent<T>()) return t;
    return actor->GetComponentInChildren<T>(true);
}
}  // namespace

bool PlayClip(eng::GameObject* actor, const std::string& clip) {
    if (!actor) return false;
    if (eng::Animation* a = OnOrBelow<eng::Animation>(actor)) return a->Play(clip);
    if (eng::Animator* a = OnOrBelow<eng::Animator>(actor)) {
        auto controller = a->runtimeAnimatorController();
        // Only a missing state leads to the trigger test, so a state wins over a trigger of the
        // same name. Without a controller, or with neither match, the name still goes to Play,
        // whose result is returned.
        if (controller && !controller->FindState(clip)) {
            const auto* p = controller->FindParameter(clip);
            if (p && p->type == eng::AnimatorController::ParamType::Trigger) {
                a->SetTrigger(clip);
                return true;
            }
        }
        return a->Play(clip);
    }
    eng::Log::Warning("No clip player for \"" + clip + "\" on " + actor->path());
    return false;
}

}  // namespace missions
