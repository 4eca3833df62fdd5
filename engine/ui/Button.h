// An on-screen button. Each binding carries the label of the `Class.Operation` it calls, so the
// headless runner and the tests can list and press buttons by what they do:
//   button->AddListener("PauseHandler.ResumeClicked", [this] { ResumeClicked(); });
// Click(), PointerDown() and PointerUp() run the bindings of that kind in the order they were added
// and return true; a button that ignores presses (see Selectable) runs nothing and returns false.
// From the pointer dispatch: down runs the pointer-down bindings and holds the button; up runs the
// pointer-up bindings, then the click bindings when the pointer is still over the button.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"

namespace eng {

class Button : public Selectable {
  public:
    struct Binding {
        std::string label;
        std::function<void()> fn;
    };

    void AddListener(std::string label, std::function<void()> fn);
    void AddPointerDown(std::string label, std::function<void()> fn);
    void AddPointerUp(std::string label, std::function<void()> fn);
    // Drops every binding of every kind.
    void RemoveAllListeners();

    bool Click();
    bool PointerDown();
    bool PointerUp();

    const std::vector<Binding>& onClick() const { return onClick_; }
    const std::vector<Binding>& onPointerDown() const { return onPointerDown_; }
    const std::vector<Binding>& onPointerUp() const { return onPointerUp_; }
    // Every binding label: click bindings, then pointer-down, then pointer-up, each in order added.
    std::vector<std::string> Labels() const;

    // Enabled buttons active in the hierarchy of the current scene, in hierarchy order
    // (interactable or not: the caller can report a press that was ignored).
    static std::vector<Button*> ActiveButtons();

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    // Confirm on the focused button: down holds it, up lets go and clicks.
    void SubmitPress() override { PointerDown(); }
    void SubmitRelease() override;

  private:
    void Run(const std::vector<Binding>& bindings, const char* kind);

    std::vector<Binding> onClick_;
    std::vector<Binding> onPointerDown_;
    std::vector<Binding> onPointerUp_;
};

}  // namespace eng
