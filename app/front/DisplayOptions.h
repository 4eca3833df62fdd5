// Carries the player's options out in the window layer as soon as the options screen stores them:
// the window mode and size, vsync and the frame cap go to a DisplayControl (the front's window and
// frame pacer, or a fake in tests); the look and UI-scale values are the caller's to hand on.
#pragma once

#include <cstdint>

#include "game/state/GameOptions.h"

namespace front {

class DisplayControl {
  public:
    virtual ~DisplayControl() = default;
    virtual void SetFullscreen(bool on) = 0;
    // The windowed size (kept for later while full screen).
    virtual void SetWindowSize(int width, int height) = 0;
    virtual void SetVsync(bool on) = 0;
    // Frames per second, 0 for none.
    virtual void SetFrameCap(int framesPerSecond) = 0;
};

class OptionsWatcher {
  public:
    // `current` is what the window already runs with; nothing is applied for it.
    explicit OptionsWatcher(const GameOptions& current);
    // Once a frame: when the options changed since the last look, reloads them, applies to
    // `display` only what differs from before, and returns true with `out` set.
    bool Poll(DisplayControl& display, GameOptions& out);
    const GameOptions& applied() const { return applied_; }

  private:
    GameOptions applied_;
    uint64_t revision_;
};

}  // namespace front
