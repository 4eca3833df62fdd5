// The master volume over every audio source (the ear of the scene; one per game).
#pragma once

namespace eng {

class AudioListener {
  public:
    static float volume() { return volume_; }
    // Clamped to 0..1; applies to sources that are playing at once.
    static void SetVolume(float v);

  private:
    static inline float volume_ = 1.f;
};

}  // namespace eng
