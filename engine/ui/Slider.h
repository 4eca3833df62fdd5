// A horizontal slider (left = minValue). The value is always inside the range (rounded when
// wholeNumbers); the value-changed bindings run only when the value really changes, so setting the
// same value twice, or a value outside the range that clamps to the current one, notifies nobody.
// Bindings carry labels as Button's do: slider->AddListener("settings.MusicSliderValueChanged", fn).
// The commit bindings get the value the player settled on: once when a drag lets go, or at the end
// of the frame for a change made without a pointer held (keys, code), so whoever stores the value
// writes once per gesture and at most once a frame, never once per motion event.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Slider : public Selectable {
  public:
    struct Binding {
        std::string label;
        std::function<void(float)> fn;
    };

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    // Changing the range or rounding re-clamps the value, notifying when it moves.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0..1 across the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    // The player's move: like SetValue, but ignored (false) when the slider ignores presses.
    bool DragTo(float v);

    void AddListener(std::string label, std::function<void(float)> fn);
    void AddCommitListener(std::string label, std::function<void(float)> fn);
    // Removes both kinds.
    void RemoveAllListeners();
    const std::vector<Binding>& onValueChanged() const { return onValueChanged_; }
    const std::vector<Binding>& onValueCommitted() const { return onValueCommitted_; }
    // A change the commit bindings have not been told of yet.
    bool commitPending() const { return commitPending_; }
    std::vector<std::string> Labels() const;

    // Optional visuals kept in step with the value: the fill is stretched from the left to the
    // value, the handle is anchored at it.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    static std::vector<Slider*> ActiveSliders();

    void OnEnable() override { UpdateVisuals(); }
    // A dialog closed in the middle of a drag still keeps what the player set.
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent&) override;
    // Left and right on the focused slider: a tenth of the range (at least 1 for whole numbers).
    bool StepValue(int direction) override;

  private:
    float Constrain(float v) const;
    void Apply(float v, bool notify);
    void UpdateVisuals();
    void Commit();

    float min_ = 0.f;
    float max_ = 1.f;
    bool whole_ = false;
    float value_ = 0.f;
    std::vector<Binding> onValueChanged_;
    std::vector<Binding> onValueCommitted_;
    bool commitPending_ = false;
};

}  // namespace eng
