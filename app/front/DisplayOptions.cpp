#include "app/front/DisplayOptions.h"

namespace front {

OptionsWatcher::OptionsWatcher(const GameOptions& current)
    : applied_(current), revision_(GameOptions::revision()) {}

bool OptionsWatcher::Poll(DisplayControl& display, GameOptions& out) {
    if (GameOptions::revision() == revision_) return false;
    revision_ = GameOptions::revision();
    GameOptions now = GameOptions::Load();
    // The size first, so that leaving full screen lands on the size just chosen.
    if (now.windowWidth != applied_.windowWidth || now.windowHeight != applied_.windowHeight)
        display.SetWindowSize(now.windowWidth, now.windowHeight);
    if (now.fullscreen != applied_.fullscreen) display.SetFullscreen(now.fullscreen);
    if (now.vsync != applied_.vsync) display.SetVsync(now.vsync);
    // The cap depends on vsync (a synced display at or under the cap needs no pacing), so it is
    // handed on again whenever either changes.
    if (now.frameCap != applied_.frameCap || now.vsync != applied_.vsync) display.SetFrameCap(now.frameCap);
    bool changed = !(now == applied_);
    applied_ = now;
    out = now;
    return changed;
}

}  // namespace front
