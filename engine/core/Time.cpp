/*
 * Advances the scaled and unscaled clocks together from one measured frame time.
 */
#include "engine/core/Time.h"

namespace eng {

void Time::BeginFrame(double realDt) {
    if (realDt < 0) realDt = 0;
    // A 2 s stall counts as 1/3 s, moving game time by about 0.167 s at scale 0.5.
    if (realDt > kMaxFrameTime) realDt = kMaxFrameTime;
    unscaledDeltaTime_ = static_cast<float>(realDt);
    deltaTime_ = static_cast<float>(realDt * timeScale_);
    unscaledTime_ += realDt;
    time_ += realDt * timeScale_;
    ++frameCount_;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0.f;
    timeScale_ = 1.f;
    time_ = unscaledTime_ = 0.0;
    frameCount_ = 0;
    inFixedStep_ = false;
}

}  // namespace eng
