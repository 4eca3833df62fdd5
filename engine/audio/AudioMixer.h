// Volumes shared by groups of audio sources, so one setting reaches every source of its group at
// once, playing or not (the effects slider over the player's own sounds).
#pragma once

namespace eng {

enum class AudioGroup {
    None,     // the source's volume alone
    Effects,  // scaled by the effects volume
};

class AudioMixer {
  public:
    static float Volume(AudioGroup group);
    // Clamped to 0..1; applies at once to every source of the group, playing ones included.
    static void SetVolume(AudioGroup group, float v);
    static void ResetForTests() { effects_ = 1.f; }

  private:
    static inline float effects_ = 1.f;
};

}  // namespace eng
