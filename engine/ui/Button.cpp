/*
 * Keeps three lists of labelled callbacks and runs one list per kind of press. Pointer events, the
 * confirm key and direct calls all end in Click, PointerDown or PointerUp, which check
 * IsInteractable themselves and hand their list to Run. A release becomes a click only if
 * pressed_, set by the down, is still true when it arrives.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"

namespace eng {

void Button::AddListener(std::string label, std::function<void()> fn) {
    onClick_.push_back({std::move(label), std::move(fn)});
}
void Button::AddPointerDown(std::string label, std::function<void()> fn) {
    onPointerDown_.push_back({std::move(label), std::move(fn)});
}
void Button::AddPointerUp(std::string label, std::function<void()> fn) {
    onPointerUp_.push_back({std::move(label), std::move(fn)});
}

void Button::RemoveAllListeners() {
    onClick_.clear();
    onPointerDown_.clear();
    onPointerUp_.clear();
}

void Button::Run(const std::vector<Binding>& bindings, const char* kind) {
    // A binding may deactivate or rebind this button; run the list as it was when pressed.
    auto snapshot = bindings;
    for (auto& b : snapshot) {
        // Calling an empty std::function would throw; such a binding is skipped here but still
        // shows in Labels().
        if (!b.fn) continue;
        Engine::Guard(this, kind, [&] { b.fn(); });
    }
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    Run(onClick_, "onClick");
    return true;
}

bool Button::PointerDown() {
    if (!IsInteractable()) return false;
    pressed_ = true;
    Run(onPointerDown_, "onPointerDown");
    return true;
}

bool Button::PointerUp() {
    // Cleared before the check, so a button locked while held does not stay pressed.
    pressed_ = false;
    if (!IsInteractable()) return false;
    Run(onPointerUp_, "onPointerUp");
    return true;
}

std::vector<std::string> Button::Labels() const {
    std::vector<std::string> out;
    for (auto* list : {&onClick_, &onPointerDown_, &onPointerUp_})
        for (auto& b : *list) out.push_back(b.label);
    return out;
}

std::vector<Button*> Button::ActiveButtons() {
    std::vector<Button*> out;
    Scene* scene = SceneManager::Current();
    if (!scene) return out;
    for (auto& r : scene->roots()) {
        if (r->destroyed()) continue;
        for (Button* b : r->GetComponentsInChildren<Button>(false))
            if (b->enabled()) out.push_back(b);
    }
    return out;
}

void Button::OnPointerDown(const PointerEvent&) {
    PointerDown();
}

void Button::SubmitRelease() {
    // Read first because PointerUp clears pressed_. Click then checks interactability again, since
    // an up binding may have disabled the button.
    bool wasPressed = pressed_;
    if (PointerUp() && wasPressed) Click();
}

void Button::OnPointerUp(const PointerEvent& e) {
    bool wasPressed = pressed_;
    if (PointerUp() && wasPressed && e.inside) Click();
}

}  // namespace eng
