// A component that plays clips through the audio device: one main clip (Play/Pause/Stop) plus any
// number of overlapping one-shots.
//
// State rules (every call is well defined):
//   Play()    stopped: starts the clip from the beginning; playing: restarts it from the beginning;
//             paused: resumes where it was paused. One-shots are left alone.
//   Pause()   playing: pauses the clip and the one-shots; otherwise does nothing.
//   UnPause() paused: resumes; otherwise does nothing (it never starts a stopped source).
//   Stop()    ends the clip and the one-shots; on a stopped source does nothing.
//   PlayOneShot(clip, scale) plays `clip` over whatever is playing at volume x scale; the main clip,
//             isPlaying() and time() are unaffected.
// A source whose object is inactive (or which is disabled) cannot play: Play and PlayOneShot log a
// warning and do nothing. Becoming inactive stops the source; becoming active plays the clip again
// when playOnAwake is set. A non-looping clip ends by itself after length / pitch of real time.
//
// Every call that changes what is heard is traced as kind "sound":
//   {source: object path, op: "play"|"pause"|"unpause"|"stop"|"oneshot", volume, clip}
// where volume is the source's volume (for "oneshot": volume x scale). Calls that change nothing
// (Stop on a stopped source, as the minigun does every idle frame) are not traced.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"

namespace eng {

class AudioSource : public Behaviour {
  public:
    AudioSource();
    AudioSource(const AudioSource& o);  // a clone has its own voice and is not playing
    ~AudioSource() override;

    // Starts playing whenever the object becomes active. Off by default: nothing sounds unless asked.
    bool playOnAwake = false;

    const AudioClipPtr& clip() const { return clip_; }
    // Changing the clip stops the source.
    void SetClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p);  // clamped to 0..3; 0 freezes the clip where it is
    bool loop() const { return loop_; }
    void SetLoop(bool v);
    bool mute() const { return mute_; }
    void SetMute(bool v);
    // The group whose volume scales this source's (none by default).
    AudioGroup group() const { return group_; }
    void SetGroup(AudioGroup g);
    // What is heard: volume x group volume x listener volume, 0 while muted (before distance).
    float gain() const;

    // A spatial source is heard from where its object is: it fades with its distance from the
    // listener (eng::DistanceGain between the two distances) and is panned towards it. Off by
    // default: menus, music and the sound manager's effects are heard as they are.
    bool spatial() const { return spatial_; }
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }
    void SetSpatial(bool on, float minDistance = 8.f, float maxDistance = 160.f);
    // The fall-off with distance for the listener's pose now (1 for a source that is not spatial).
    float distanceGain() const;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.f);

    bool isPlaying() const;
    bool isPaused() const;
    // Position in the main clip, seconds.
    double time() const;
    int oneShotCount() const;

    AudioSourceId id() const { return id_; }
    // Every live source (the listener volume reaches them all).
    static const std::vector<AudioSource*>& All();
    // Pushes gain/pitch/loop to the device; the listener calls it when its volume changes.
    void PushParams();

    void OnEnable() override;
    void OnDisable() override;

  private:
    AudioParams Params() const;
    bool CanPlay(const char* what) const;
    void TraceOp(const char* op, float volume, const AudioClipPtr& clip) const;

    AudioSourceId id_;
    AudioClipPtr clip_;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    bool mute_ = false;
    AudioGroup group_ = AudioGroup::None;
    bool spatial_ = false;
    float minDistance_ = 8.f, maxDistance_ = 160.f;
};

}  // namespace eng
