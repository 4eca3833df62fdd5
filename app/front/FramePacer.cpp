#include "app/front/FramePacer.h"

namespace front {

double FramePacer::DelayBeforeNextFrame(double now) {
    if (cap_ <= 0) {
        deadline_ = -1;
        return 0;
    }
    double period = 1.0 / cap_;
    // First frame, or more than a frame behind: start a fresh schedule rather than race to catch up.
    if (deadline_ < 0 || now - deadline_ > period) deadline_ = now;
    double wait = deadline_ > now ? deadline_ - now : 0;
    deadline_ += period;
    return wait;
}

}  // namespace front
