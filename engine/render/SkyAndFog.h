// The scene's sky gradient, fog and ambient light: one static set of values that the scene's
// builder authors and the front end reads every frame.
#pragma once

#include "engine/core/Math.h"

namespace eng {

struct SkyAndFog {
    // Gradient of a Skybox-cleared camera from zenith through the horizon to the nadir.
    static inline Color skyTop{0.32f, 0.52f, 0.82f, 1.f};
    static inline Color skyHorizon{0.75f, 0.84f, 0.93f, 1.f};
    static inline Color skyBottom{0.42f, 0.42f, 0.44f, 1.f};
    // Linear fog between fogStart and fogEnd (distance from the camera).
    static inline bool fog = false;
    static inline Color fogColor{0.7f, 0.78f, 0.86f, 1.f};
    static inline float fogStart = 50.f;
    static inline float fogEnd = 400.f;
    static inline Color ambientLight{0.4f, 0.42f, 0.46f, 1.f};
    static inline float ambientIntensity = 1.f;

    // Fog amount (0 clear .. 1 fully fogged) at a distance from the camera.
    static float FogFactor(float distance) {
        if (!fog || fogEnd <= fogStart) return fog && distance >= fogEnd ? 1.f : 0.f;
        return Clamp01((distance - fogStart) / (fogEnd - fogStart));
    }
    // Back to the defaults above (tests).
    static void Reset() {
        skyTop = {0.32f, 0.52f, 0.82f, 1.f};
        skyHorizon = {0.75f, 0.84f, 0.93f, 1.f};
        skyBottom = {0.42f, 0.42f, 0.44f, 1.f};
        fog = false;
        fogColor = {0.7f, 0.78f, 0.86f, 1.f};
        fogStart = 50.f;
        fogEnd = 400.f;
        ambientLight = {0.4f, 0.42f, 0.46f, 1.f};
        ambientIntensity = 1.f;
    }
};

}  // namespace eng
