#include "engine/ui/Button.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/Engine.h"

namespace eng {

namespace {

std::set<std::string>& BoundLabels() {
    static std::set<std::string> labels;
    return labels;
}

std::vector<const NamedLabels*>& AllNamedLabels() {
    static std::vector<const NamedLabels*> all;
    return all;
}

}  // namespace

void Button::AddListener(std::string label, std::function<void()> fn) {
    BoundLabels().insert(label);
    onClick_.push_back({std::move(label), std::move(fn)});
}
void Button::AddPointerDown(std::string label, std::function<void()> fn) {
    BoundLabels().insert(label);
    onPointerDown_.push_back({std::move(label), std::move(fn)});
}
void Button::AddPointerUp(std::string label, std::function<void()> fn) {
    BoundLabels().insert(label);
    onPointerUp_.push_back({std::move(label), std::move(fn)});
}

bool Button::EverBound(const std::string& label) {
    return BoundLabels().count(label) > 0;
}

bool Button::LooksLikeLabel(const std::string& name) {
    const size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return false;
    auto word = [&](size_t from, size_t to) {
        if (!std::isalpha(static_cast<unsigned char>(name[from])) && name[from] != '_') return false;
        for (size_t i = from; i < to; ++i)
            if (!std::isalnum(static_cast<unsigned char>(name[i])) && name[i] != '_') return false;
        return true;
    };
    return word(0, dot) && word(dot + 1, name.size());
}

NamedLabels::~NamedLabels() {
    auto& all = AllNamedLabels();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void NamedLabels::Add(const std::string& label, const std::string& who) {
    auto& all = AllNamedLabels();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    names_.emplace(label, who);
}

std::vector<NamedLabels::Unbound> NamedLabels::UnboundNamedLabels() {
    std::vector<Unbound> out;
    for (const NamedLabels* n : AllNamedLabels())
        for (const auto& [label, who] : n->names_)
            if (!Button::EverBound(label)) out.push_back({label, who});
    return out;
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
