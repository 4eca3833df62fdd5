// The options screen, opened from the settings dialog and from the pause dialog in place of them:
// three pages (display, controls, keys) of the player's desktop options. Every change is stored at
// once and the windowed front applies it on the next frame; Back (or Escape) brings the dialog it
// came from back. Rebinding waits for the next key and binds it by its place on the keyboard.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/state/GameOptions.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

class OptionsScreen : public eng::Behaviour {
  public:
    // Pages in tab order, with the tab that shows each.
    std::vector<eng::Ref<eng::GameObject>> pages;
    std::vector<eng::Ref<eng::GameObject>> tabs;
    // The value shown beside each option row, by option id: "fullscreen", "windowSize", "vsync",
    // "frameCap", "uiScale", "lookSensitivity", "invertY", "padLookSensitivity", "padInvertY",
    // "mouseLook", "pauseOnFocusLoss", "graphics", "renderScale", "gles".
    std::map<std::string, eng::Ref<eng::Text>> values;
    eng::Ref<eng::Slider> lookSlider;
    eng::Ref<eng::Slider> padLookSlider;
    // The key shown for each action of the bindings table, by action id.
    std::map<std::string, eng::Ref<eng::Text>> keyTexts;
    // The line under the pages: what a rebind waits for, or why a key was refused.
    eng::Ref<eng::Text> hint;

    // The presets the cycling rows step through.
    static const std::vector<std::pair<int, int>>& WindowSizes();
    static const std::vector<int>& FrameCaps();
    static const std::vector<float>& UiScales();
    // GameOptions::kGraphicsAuto, then LOW, MEDIUM, HIGH; scene scales in percent, 0 AUTO first.
    static const std::vector<int>& GraphicsLevels();
    static const std::vector<int>& RenderScales();

    // Shows the screen in place of `from` (hidden until Back).
    void Open(eng::GameObject* from);
    void BackClicked();
    void TabClicked(int page);
    // Flips an on/off row ("fullscreen", "vsync", "invertY", "padInvertY", "mouseLook", "pauseOnFocusLoss",
    // "gles").
    void ToggleClicked(const std::string& option);
    // Steps a row to its next preset ("windowSize", "frameCap", "uiScale", "graphics", "renderScale").
    void CycleClicked(const std::string& option);
    // A slider's value shows while it moves; it is stored once the player settles on it.
    void LookSliderChanged();
    void PadLookSliderChanged();
    void SliderCommitted();
    // Waits for the next key to bind to the action; Escape or Back cancels.
    void RebindClicked(const std::string& action);
    void ResetKeysClicked();

    // The action waiting for a key, "" when none.
    const std::string& waitingFor() const { return waitingFor_; }
    int page() const { return page_; }

    // Whether an options screen is up (the menu's back key then belongs to it).
    static bool AnyOpen();

    // The renderer this run draws with, set by the window: 1 OpenGL ES, 0 desktop OpenGL, -1 none
    // (headless). A RENDERER row that differs says it takes effect at the next start.
    static inline int runningGles = -1;
    // Where only OpenGL ES exists (the browser) the row shows it and does not change.
    static inline bool glesOnly = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Store();
    void Refresh();
    void RouteTabs();
    void Click();

    GameOptions options_;
    // The options' revision this screen shows: a change made elsewhere (F11) is shown at once.
    uint64_t shownRevision_ = 0;
    eng::Ref<eng::GameObject> returnTo_;
    std::string waitingFor_;
    int page_ = 0;
    static inline std::vector<eng::Ref<OptionsScreen>> screens_;  // weak: a reload drops them
};
