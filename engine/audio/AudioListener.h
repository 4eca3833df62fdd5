// The ear of the scene (one per game): the master volume over every audio source, and where the
// spatial sources are heard from.
#pragma once

#include "engine/core/Math.h"

namespace eng {

class AudioListener {
  public:
    static float volume() { return volume_; }
    // Clamped to 0..1; applies to sources that are playing at once.
    static void SetVolume(float v);

    // Where the ear is and which way it faces (the camera on top, set by the windowed front once a
    // frame). Until a pose is given, spatial sources are heard as if beside the ear.
    static void SetPose(Vec3 position, Quat rotation);
    static void ClearPose();
    static bool hasPose() { return posed_; }
    static Vec3 position() { return position_; }
    static Quat rotation() { return rotation_; }
    // Sends every playing spatial source its place and fall-off for the current pose.
    static void PlaceSources();

  private:
    static inline float volume_ = 1.f;
    static inline bool posed_ = false;
    static inline Vec3 position_{0.f};
    static inline Quat rotation_{1.f, 0.f, 0.f, 0.f};
};

// How loud a sound `distance` metres away is heard: full up to `minDistance`, then falling as
// minDistance / distance, faded to silence over the last quarter before `maxDistance`.
float DistanceGain(float distance, float minDistance, float maxDistance);

}  // namespace eng
