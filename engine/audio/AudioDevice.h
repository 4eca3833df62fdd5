// The output behind every AudioSource. The app installs an OpenAL device; everything else (tests,
// headless runs) uses the NullAudioDevice, which plays nothing but keeps each source's state and
// timing so callers can still ask whether a sound is playing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace eng {

using AudioSourceId = uint64_t;

// What the device needs to render a source. `gain` is already the effective value:
// source volume x group volume x listener volume x the fall-off with distance, or 0 while muted.
// A spatial source also gives where it is heard from: `offset`, metres from the listener in the
// listener's own axes (x right, y up, z ahead); the device pans it there.
struct AudioParams {
    float gain = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool spatial = false;
    Vec3 offset{0.f};
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    virtual void SourceCreated(AudioSourceId id) = 0;
    // Also ends the source's one-shots.
    virtual void SourceDestroyed(AudioSourceId id) = 0;
    // Starts `clip` from the beginning (a restart when it is already playing).
    virtual void Play(AudioSourceId id, const AudioClipPtr& clip, const AudioParams& params) = 0;
    // Resumes from where it was paused.
    virtual void Resume(AudioSourceId id) = 0;
    // Pause and Stop act on the main clip and the source's one-shots alike.
    virtual void Pause(AudioSourceId id) = 0;
    virtual void Stop(AudioSourceId id) = 0;
    // Gain, pitch, loop or place changed; applies to the playing clip, and the pitch and place to the
    // one-shots. A one-shot starts where the last params placed its source.
    virtual void ParamsChanged(AudioSourceId id, const AudioParams& params) = 0;
    // An overlapping play of `clip` that leaves the main clip alone; `gain` includes the volume scale.
    virtual void PlayOneShot(AudioSourceId id, const AudioClipPtr& clip, float gain, float pitch) = 0;

    // The main clip is playing (not paused, not finished).
    virtual bool IsPlaying(AudioSourceId id) const = 0;
    virtual bool IsPaused(AudioSourceId id) const = 0;
    // Position in the main clip, seconds of clip time.
    virtual double Time(AudioSourceId id) const = 0;
    // One-shots of this source that have not finished.
    virtual int OneShotCount(AudioSourceId id) const = 0;

    // Replaces the device (nullptr: the null device). Install it before any source exists: sources
    // made on the old device are unknown to the new one.
    static void Set(std::unique_ptr<AudioDevice> device);
    static AudioDevice& Get();
};

// Plays nothing; a clip "plays" for its length / pitch of real (unscaled) time, as a sound card would:
// the game's time scale does not slow audio down. Reads the engine's unscaled clock when asked.
class NullAudioDevice : public AudioDevice {
  public:
    void SourceCreated(AudioSourceId id) override;
    void SourceDestroyed(AudioSourceId id) override;
    void Play(AudioSourceId id, const AudioClipPtr& clip, const AudioParams& params) override;
    void Resume(AudioSourceId id) override;
    void Pause(AudioSourceId id) override;
    void Stop(AudioSourceId id) override;
    void ParamsChanged(AudioSourceId id, const AudioParams& params) override;
    void PlayOneShot(AudioSourceId id, const AudioClipPtr& clip, float gain, float pitch) override;
    bool IsPlaying(AudioSourceId id) const override;
    bool IsPaused(AudioSourceId id) const override;
    double Time(AudioSourceId id) const override;
    int OneShotCount(AudioSourceId id) const override;

    size_t sourceCount() const { return sources_.size(); }

  private:
    // A voice's position is `position` (clip seconds) at real time `since`, advancing at `pitch`
    // while running.
    struct Voice {
        double length = 0;
        double position = 0;
        double since = 0;
        float pitch = 1.f;
        bool loop = false;
        bool running = false;
        double PositionAt(double now) const;
        bool Finished(double now) const;
        void Rebase(double now);
    };
    struct SourceState {
        bool active = false;  // played and not stopped (paused counts)
        bool paused = false;
        Voice main;
        std::vector<Voice> oneShots;
    };
    SourceState* Find(AudioSourceId id);
    const SourceState* Find(AudioSourceId id) const;
    void Prune(SourceState& s, double now);

    std::map<AudioSourceId, SourceState> sources_;
};

}  // namespace eng
