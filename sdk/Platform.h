// What the outside services know about the device: whether a person is in front of the screen (the
// windowed app) or a script drives the run, and the display's size and density.
#pragma once

#include <string>

namespace sdk {

class Platform {
  public:
    // The windowed app sets this: ad panels then run on their own timers and links are opened with
    // the desktop's opener. Headless runs and tests leave it off: script commands decide, nothing is
    // launched.
    static inline bool interactive = false;

    // Pixels and dots per inch; headless runs keep a 1080 x 1920 phone at 480 dpi.
    static inline int screenWidth = 1080;
    static inline int screenHeight = 1920;
    static inline float screenDpi = 480.f;
    // A display that cannot tell its density (0 or less) counts as 160 dpi, one pixel per
    // density-independent pixel, so banner sizes never divide by zero.
    static void SetDisplay(int width, int height, float dpi) {
        screenWidth = width;
        screenHeight = height;
        screenDpi = dpi > 0.f ? dpi : 160.f;
    }

    // The platform's name, as the feedback mail reports it.
    static std::string Name();

    static void ResetForTests() {
        interactive = false;
        SetDisplay(1080, 1920, 480.f);
    }
};

}  // namespace sdk
