// The audio device of the windowed game, on OpenAL Soft: one OpenAL source per playing clip, one more
// per overlapping one-shot, and one buffer per clip. With no sound card the game runs silent.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace front {

class OpenAlDevice : public eng::AudioDevice {
  public:
    // Nullptr with `error` set when no output device can be opened. `deviceName` empty: the default.
    static std::unique_ptr<OpenAlDevice> Open(const std::string& deviceName, std::string& error);
    ~OpenAlDevice() override;

    // Installs an OpenAL device in place of the current one and carries over what is playing there;
    // a missing device is logged and the current one stays. True when OpenAL is in place.
    static bool Install(const std::string& deviceName = "");

    void SourceCreated(eng::AudioSourceId id) override;
    void SourceDestroyed(eng::AudioSourceId id) override;
    void Play(eng::AudioSourceId id, const eng::AudioClipPtr& clip, const eng::AudioParams& params) override;
    void Resume(eng::AudioSourceId id) override;
    void Pause(eng::AudioSourceId id) override;
    void Stop(eng::AudioSourceId id) override;
    void ParamsChanged(eng::AudioSourceId id, const eng::AudioParams& params) override;
    void PlayOneShot(eng::AudioSourceId id, const eng::AudioClipPtr& clip, float gain, float pitch) override;
    bool IsPlaying(eng::AudioSourceId id) const override;
    bool IsPaused(eng::AudioSourceId id) const override;
    double Time(eng::AudioSourceId id) const override;
    int OneShotCount(eng::AudioSourceId id) const override;

    // OpenAL sources alive now (main voices and one-shots), for tests.
    size_t voiceCount() const;

  private:
    OpenAlDevice() = default;
    struct Voice {
        unsigned source = 0;
        bool paused = false;  // paused by the game (not by a pitch of 0)
    };
    struct State {
        Voice main;
        bool active = false;  // played and not stopped or finished
        bool frozen = false;  // pitch 0: held where it is while still "playing"
        eng::AudioParams params;
        std::vector<Voice> oneShots;
    };
    struct Buffer {
        std::weak_ptr<eng::AudioClip> clip;
        unsigned id = 0;
    };
    unsigned BufferFor(const eng::AudioClipPtr& clip);
    unsigned NewSource();
    void Apply(unsigned source, float gain, float pitch, bool loop);
    void Prune(State& s) const;
    State& StateOf(eng::AudioSourceId id) { return states_[id]; }
    const State* Find(eng::AudioSourceId id) const;

    void* device_ = nullptr;
    void* context_ = nullptr;
    mutable std::map<eng::AudioSourceId, State> states_;
    std::map<const eng::AudioClip*, Buffer> buffers_;
    std::vector<unsigned> retiredBuffers_;  // a clip's buffer outlives the clip while a voice may use it
    bool warnedNoVoices_ = false;
};

}  // namespace front
