/*
 * Holds one number within a range and turns drags, key steps and calls from code into changes of
 * it. They end in Apply, which constrains the value, moves the visuals, runs the change bindings
 * and sets commitPending_. Commit later clears that flag and runs the commit bindings; it is
 * called from LateUpdate when nothing holds the slider, from the pointer's release and from
 * OnDisable. SetValueWithoutNotify leaves the flag and the bindings alone.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

float Slider::Constrain(float v) const {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    // Only NaN differs from itself; it would pass through std::clamp and never equal value_, so
    // every set would notify.
    if (v != v) v = lo;
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Apply(float v, bool notify) {
    v = Constrain(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (!notify) return;
    commitPending_ = true;
    auto snapshot = onValueChanged_;
    for (auto& b : snapshot)
        if (b.fn) Engine::Guard(this, "onValueChanged", [&] { b.fn(v); });
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Apply(value_, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    max_ = v;
    Apply(value_, true);
    // Apply returns early when the value stays, yet its place in the range has moved: 0.5 sits at
    // 0.5 of 0..1, but at 0.25 once the maximum is 2.
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    whole_ = v;
    Apply(value_, true);
}

void Slider::SetValue(float v) {
    Apply(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Apply(v, false);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0.f;
    return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float n) {
    SetValue(min_ + (max_ - min_) * Clamp01(n));
}

bool Slider::DragTo(float v) {
    if (!IsInteractable()) return false;
    SetValue(v);
    return true;
}

bool Slider::StepValue(int direction) {
    if (direction == 0) return false;
    float step = std::abs(max_ - min_) * 0.1f;
    // A range of 0..4 gives 0.4, which rounds to 0 and would never move the slider.
    if (whole_) step = std::max(1.f, std::round(step));
    // Right means towards max_. With min_ 10 and max_ 0, a step right takes the value from 5 to 4.
    float sign = (direction > 0) == (max_ >= min_) ? 1.f : -1.f;
    // Taken even at an end of the range, so the focus does not jump away from a slider held right.
    DragTo(value_ + sign * step);
    return true;
}

void Slider::AddListener(std::string label, std::function<void(float)> fn) {
    onValueChanged_.push_back({std::move(label), std::move(fn)});
}

void Slider::AddCommitListener(std::string label, std::function<void(float)> fn) {
    onValueCommitted_.push_back({std::move(label), std::move(fn)});
}

void Slider::RemoveAllListeners() {
    onValueChanged_.clear();
    onValueCommitted_.clear();
}

void Slider::Commit() {
    if (!commitPending_) return;
    // Cleared before the bindings run, so a binding that sets a new value leaves another commit
    // pending.
    commitPending_ = false;
    auto snapshot = onValueCommitted_;
    for (auto& b : snapshot)
        if (b.fn) Engine::Guard(this, "onValueCommitted", [&] { b.fn(value_); });
}

void Slider::LateUpdate() {
    if (!pressed_) Commit();
}

void Slider::OnDisable() {
    Selectable::OnDisable();
    Commit();
}

void Slider::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    Commit();
}

std::vector<std::string> Slider::Labels() const {
    std::vector<std::string> out;
    for (auto& b : onValueChanged_) out.push_back(b.label);
    return out;
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = {0.f, 0.f};
        f->anchorMax = {n, 1.f};
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin = {n, 0.f};
        h->anchorMax = {n, 1.f};
    }
}

std::vector<Slider*> Slider::ActiveSliders() {
    std::vector<Slider*> out;
    Scene* scene = SceneManager::Current();
    if (!scene) return out;
    for (auto& r : scene->roots()) {
        if (r->destroyed()) continue;
        for (Slider* s : r->GetComponentsInChildren<Slider>(false))
            if (s->enabled()) out.push_back(s);
    }
    return out;
}

void Slider::OnPointerDown(const PointerEvent& e) {
    if (!IsInteractable()) return;
    pressed_ = true;
    OnDrag(e);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (e.rect.width <= 0) return;
    // With the rectangle at x 100 and 200 wide, a pointer at 150 gives 0.25, which is 2.5 in a
    // range of 0..10.
    DragTo(min_ + (max_ - min_) * Clamp01((e.position.x - e.rect.x) / e.rect.width));
}

}  // namespace eng
