// Picks the GRAPHICS level and the scene's resolution when the player leaves them to the game: it
// watches what frames cost while the player plays and steps down while the slowest of them (the
// 95th percentile of a window of frames) run past the budget of a 60 fps frame with room to spare,
// and back up while they stay well under it.
#pragma once

#include <string>
#include <vector>

#include "app/platform/Platform.h"
#include "engine/render/Graphics.h"

namespace front {

class QualityPicker {
  public:
    struct Choice {
        eng::GraphicsQuality quality = eng::GraphicsQuality::High;
        int scale = 100;  // percent of the window's width and height
        bool operator==(const Choice&) const = default;
    };
    static constexpr double kBudget = 0.0083;  // seconds: a 60 fps frame with room for the rest
    static constexpr int kWindow = 120;        // frames a decision looks at
    static constexpr int kSettle = 30;         // frames ignored after a change (programs compile)

    // Which of the two the picker may change; the rest is the player's.
    void Start(Choice start, bool pickQuality, bool pickScale);
    // One frame's drawing time, in seconds; true when the choice changed.
    bool AddFrame(double seconds);
    const Choice& choice() const { return choice_; }
    bool active() const { return pickQuality_ || pickScale_; }
    // Whether frames are still being watched: a choice that held for kSettledWindows windows in a
    // row is kept for the rest of the run (the watching waits on each frame to finish).
    bool measuring() const { return active() && quietWindows_ < kSettledWindows; }
    static constexpr int kSettledWindows = 10;

    // Where the game starts when the player leaves the level and the resolution to it: the best on
    // the desktop, which then times its frames and steps down; in the browser LOW at half the
    // resolution, kept, since a page cannot time its drawing without stalling the browser's GPU
    // process, and software WebGL (what a browser without a usable GPU draws with) needs both.
    static Choice FirstChoice() { return platform::kWeb ? Choice{eng::GraphicsQuality::Low, 50} : Choice{}; }
    static constexpr bool kTimesFrames = !platform::kWeb;

    // "2:100" and back; a bad text reads as `fallback`.
    static std::string Format(const Choice& c);
    static Choice Parse(const std::string& text, Choice fallback);
    // The steps of the scene scale, from full resolution down.
    static const std::vector<int>& Scales();

  private:
    bool StepDown();
    bool StepUp();

    Choice choice_;
    bool pickQuality_ = false, pickScale_ = false;
    bool steppedDown_ = false;  // once lowered in a run, it is not raised again (no see-saw)
    int settle_ = 0;
    int quietWindows_ = 0;
    std::vector<double> window_;
};

}  // namespace front
