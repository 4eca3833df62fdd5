// An on-screen button. Each binding carries the label of the `Class.Operation` it calls, so the
// headless runner and the tests can list and press buttons by what they do:
//   button->AddListener("PauseHandler.ResumeClicked", [this] { ResumeClicked(); });
// Click(), PointerDown() and PointerUp() run the bindings of that kind in the order they were added
// and return true; a button that ignores presses (see Selectable) runs nothing and returns false.
// From the pointer dispatch: down runs the pointer-down bindings and holds the button; up runs the
// pointer-up bindings, then the click bindings when the pointer is still over the button.
#pragma once

#include <functional>
#include <map>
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
    // Whether any button of this run has been given a binding with this label.
    static bool EverBound(const std::string& label);
    // The "Class.Operation" shape of a binding label (a script's NAME may also be an object's name).
    static bool LooksLikeLabel(const std::string& name);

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

// The binding labels a script, a data file or a driver means to press, with who names each. Once the
// game's scene is built, UnboundNamedLabels() lists those no button was given, so a typo fails the
// build with the label named instead of a press that never lands. The names are withdrawn with the
// object that added them.
class NamedLabels {
  public:
    NamedLabels() = default;
    ~NamedLabels();
    NamedLabels(const NamedLabels&) = delete;
    NamedLabels& operator=(const NamedLabels&) = delete;

    void Add(const std::string& label, const std::string& who);

    struct Unbound {
        std::string label, who;
    };
    static std::vector<Unbound> UnboundNamedLabels();

  private:
    std::multimap<std::string, std::string> names_;  // label, who
};

}  // namespace eng
