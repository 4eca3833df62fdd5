// The audio device of the windowed game, on OpenAL Soft: one OpenAL source per playing clip, one more
// per overlapping one-shot, and one buffer per clip. With no sound card the game runs silent.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace front {

// The part of OpenAL that can go away under the game: the output device and its context. A test
// puts a fake in its place to pull the plug.
class AudioOutput {
  public:
    explicit AudioOutput(std::string deviceName) : name_(std::move(deviceName)) {}
    virtual ~AudioOutput();
    // Opens the device (empty name: the default) and makes a context on it current.
    virtual bool Open(std::string& error);
    // Destroys the context (and every source and buffer with it) and closes the device.
    virtual void Close();
    // False once the device is gone (ALC_EXT_disconnect); true where OpenAL cannot tell.
    virtual bool Connected() const;

  private:
    std::string name_;
    void* device_ = nullptr;
    void* context_ = nullptr;
};

class OpenAlDevice : public eng::AudioDevice {
  public:
    // Nullptr with `error` set when no output device can be opened. `deviceName` empty: the default.
    static std::unique_ptr<OpenAlDevice> Open(const std::string& deviceName, std::string& error);
    static std::unique_ptr<OpenAlDevice> Open(std::unique_ptr<AudioOutput> output, std::string& error);
    ~OpenAlDevice() override;

    // Installs an OpenAL device in place of the current one and carries over what is playing there;
    // a missing device is logged and the current one stays. True when OpenAL is in place.
    static bool Install(const std::string& deviceName = "");

    // Once a frame, `now` in seconds: notices a lost output (unplugged headphones, a sound server
    // restart) and reopens it, with a log line each way. Looping sounds (music, engines) start again
    // on the new output; one-shots and other sounds playing at the loss are over.
    void Watch(double now);
    // Watch on the installed device, when it is this one.
    static void WatchInstalled(double now);
    bool live() const { return live_; }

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
        std::weak_ptr<eng::AudioClip> clip;  // played again when the output comes back
        bool active = false;                 // played and not stopped or finished
        bool frozen = false;                 // pitch 0: held where it is while still "playing"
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
    // Pans a voice towards where its source is heard from (the middle for one that is not spatial).
    void Place(unsigned source, const eng::AudioParams& params);
    void Prune(State& s) const;
    State& StateOf(eng::AudioSourceId id) { return states_[id]; }
    const State* Find(eng::AudioSourceId id) const;

    // Forgets every OpenAL object of a lost output; Restore starts the loops again on a new one.
    void Drop();
    int Restore();

    std::unique_ptr<AudioOutput> output_;
    bool live_ = false;     // the output is open and its context current
    bool suspect_ = false;  // a source could not be made: check the output at the next Watch
    double nextCheck_ = 0;  // while live: when to ask the output next
    double nextRetry_ = 0;  // while lost: when to try to reopen it
    // The loss has been told and the output has not yet passed a check since: an output that opens
    // and is gone again at once (a dying USB headset) is retried quietly.
    bool lossTold_ = false;
    int resumed_ = -1;  // sounds brought back by the last reopen, told once the output holds
    mutable std::map<eng::AudioSourceId, State> states_;
    std::map<const eng::AudioClip*, Buffer> buffers_;
    std::vector<unsigned> retiredBuffers_;  // a clip's buffer outlives the clip while a voice may use it
    bool warnedNoVoices_ = false;
};

}  // namespace front
