// Keeps the loop at or under the frame-cap setting when vsync alone does not (vsync off, or a
// display faster than the cap). A cap of 0 means none.
#pragma once

namespace front {

class FramePacer {
  public:
    void SetCap(int framesPerSecond) { cap_ = framesPerSecond; }
    int cap() const { return cap_; }
    // Called as a frame is about to start, with the time now (seconds, monotonic clock): how long to
    // wait first. Keeps a running schedule so that small oversleeps do not pile up into a lower rate.
    double DelayBeforeNextFrame(double now);

  private:
    int cap_ = 0;
    double deadline_ = -1;
};

}  // namespace front
