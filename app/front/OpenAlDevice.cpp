#include "app/front/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
// Emscripten's OpenAL has no extension header; the disconnect query it lacks is then skipped.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif
#ifndef ALC_CONNECTED
#define ALC_CONNECTED 0x313
#endif

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace front {

namespace {

// The name 0 reads as stopped, so callers need not check for a missing source.
ALint StateOfSource(ALuint s) {
    ALint st = AL_STOPPED;
    if (s) alGetSourcei(s, AL_SOURCE_STATE, &st);
    return st;
}

// Zeroes the caller's name as well, so a second call on the same voice does nothing.
void DeleteSource(ALuint& s) {
    if (!s) return;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(1, &s);
    s = 0;
}

}  // namespace

// Cheap enough to ask twice a second; reopening a device takes longer, so every two seconds.
constexpr double kCheckEvery = 0.5;
// Watch logs this cast to int: 2.5 would be printed as 2.
constexpr double kRetryEvery = 2.0;

// In a destructor the call reaches this class's Close, not an override, so a derived output has to
// release its own things.
AudioOutput::~AudioOutput() {
    Close();
}

// The members are set only on success, so a failed attempt leaves the output closed and Watch can
// simply call this again.
bool AudioOutput::Open(std::string& error) {
    Close();
    ALCdevice* dev = alcOpenDevice(name_.empty() ? nullptr : name_.c_str());
    if (!dev) {
        error = "no audio output device";
        return false;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        // The context may exist and still fail to become current; it has to go before its device
        // is closed.
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        error = "cannot start audio on the output device";
        return false;
    }
    device_ = dev;
    context_ = ctx;
    return true;
}

// The order matters: the context is made not current, then destroyed, and the device is closed
// last. A second call finds device_ null and returns.
void AudioOutput::Close() {
    if (!device_) return;
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
    context_ = device_ = nullptr;
}

bool AudioOutput::Connected() const {
    auto* dev = static_cast<ALCdevice*>(device_);
    if (!dev) return false;
    if (!alcIsExtensionPresent(dev, "ALC_EXT_disconnect")) return true;
    // Starts as connected, so a query that writes nothing is not taken for a loss.
    ALCint connected = 1;
    alcGetIntegerv(dev, ALC_CONNECTED, 1, &connected);
    return connected != 0;
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(const std::string& deviceName, std::string& error) {
    return Open(std::make_unique<AudioOutput>(deviceName), error);
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(std::unique_ptr<AudioOutput> output, std::string& error) {
    if (!output->Open(error)) return nullptr;
    std::unique_ptr<OpenAlDevice> d(new OpenAlDevice);
    d->output_ = std::move(output);
    d->live_ = true;
    // Sounds are not placed in space yet: every source plays at the listener, unattenuated.
    alDistanceModel(AL_NONE);
    return d;
}

OpenAlDevice::~OpenAlDevice() {
    // After a loss, Drop has already forgotten every name and there is no context to delete them
    // in.
    if (!live_) return;
    // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
    // uses. The output closes last, since the deletions need its context.
    for (auto& [id, s] : states_) {
        DeleteSource(s.main.source);
        for (auto& v : s.oneShots) DeleteSource(v.source);
    }
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
    if (!retiredBuffers_.empty())
        alDeleteBuffers(static_cast<ALsizei>(retiredBuffers_.size()), retiredBuffers_.data());
    output_->Close();
}

void OpenAlDevice::Watch(double now) {
    if (live_) {
        if (now < nextCheck_ && !suspect_) return;
        nextCheck_ = now + kCheckEvery;
        suspect_ = false;
        if (output_->Connected()) {
            // A reopened output that held until this check is back: one line says so.
            if (resumed_ >= 0)
                eng::Log::Line("audio: the output device is back; ", resumed_,
                               resumed_ == 1 ? " sound" : " sounds", " playing again");
            resumed_ = -1;
            lossTold_ = false;
            return;
        }
        const bool flapping = resumed_ >= 0;
        if (!lossTold_)
            eng::Log::Warning("audio: the output device was lost; trying to reopen it every " +
                              std::to_string(static_cast<int>(kRetryEvery)) + " s");
        lossTold_ = true;
        resumed_ = -1;
        Drop();
        // Another output (the speakers after the headphones) may be there at once; one that went
        // again straight after opening waits for the next retry.
        nextRetry_ = flapping ? now + kRetryEvery : now;
    }
    if (now < nextRetry_) return;
    nextRetry_ = now + kRetryEvery;
    std::string error;
    if (!output_->Open(error)) return;
    live_ = true;
    nextCheck_ = now;  // the next Watch checks that it holds
    alDistanceModel(AL_NONE);
    resumed_ = Restore();
}

void OpenAlDevice::WatchInstalled(double now) {
    if (auto* d = dynamic_cast<OpenAlDevice*>(&eng::AudioDevice::Get())) d->Watch(now);
}

void OpenAlDevice::Drop() {
    // The sources and buffers die with the old context; only their names are forgotten here.
    for (auto& [id, s] : states_) {
        s.main.source = 0;
        s.oneShots.clear();
        // Loops stay active and keep their clip, parameters and paused flag, which is all Restore
        // needs.
        if (!s.params.loop) {
            s.active = false;
            s.main.paused = false;
        }
    }
    buffers_.clear();
    retiredBuffers_.clear();
    output_->Close();
    live_ = false;
}

int OpenAlDevice::Restore() {
    int resumed = 0;
    for (auto& [id, s] : states_) {
        if (!s.active) continue;
        eng::AudioClipPtr clip = s.clip.lock();
        if (clip) s.main.source = NewSource();
        if (!s.main.source) {
            s.active = false;
            s.main.paused = false;
            continue;
        }
        // The clips are uploaded again to the new output, as the first play did.
        alSourcei(s.main.source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
        Apply(s.main.source, s.params.gain, s.params.pitch, s.params.loop);
        Place(s.main.source, s.params);
        if (!s.main.paused && !s.frozen) alSourcePlay(s.main.source);
        ++resumed;
    }
    return resumed;
}

bool OpenAlDevice::Install(const std::string& deviceName) {
    std::string error;
    auto device = Open(deviceName, error);
    if (!device) {
        eng::Log::Warning(error + ": the game runs silent");
        return false;
    }
    // Sources that already play on the old device (music started by the first scene) go on here.
    eng::AudioDevice& old = eng::AudioDevice::Get();
    // The old device is asked what is playing before Set replaces it. The sounds carried over
    // start from their beginning.
    for (eng::AudioSource* src : eng::AudioSource::All()) {
        if (!old.IsPlaying(src->id()) || !src->clip()) continue;
        eng::AudioParams p;
        p.gain = src->gain();
        p.pitch = src->pitch();
        p.loop = src->loop();
        device->Play(src->id(), src->clip(), p);
    }
    eng::AudioDevice::Set(std::move(device));
    return true;
}

unsigned OpenAlDevice::BufferFor(const eng::AudioClipPtr& clip) {
    // The key is a bare address, which a new clip may get after an old one dies. The expired weak
    // pointer tells the two apart, and the stale buffer is retired because a voice may still be
    // playing it.
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
        if (!it->second.clip.expired()) return it->second.id;
        retiredBuffers_.push_back(it->second.id);
        buffers_.erase(it);
    }
    clip->EnsureSamples();
    std::vector<int16_t> pcm(clip->samples.size());
    for (size_t i = 0; i < pcm.size(); ++i) {
        float v = clip->samples[i];
        // clamp lets NaN through, and converting NaN to an integer is undefined. For ordinary
        // values, 0.5 becomes 16383 and 1.5 is clamped to 32767.
        if (!std::isfinite(v)) v = 0.f;
        pcm[i] = static_cast<int16_t>(std::clamp(v, -1.f, 1.f) * 32767.f);
    }
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 std::max(1, clip->sampleRate));
    // A clip kept in the asset cache lives on in OpenAL's buffer alone.
    clip->ReleaseSamples();
    buffers_[clip.get()] = {clip, id};
    return id;
}

unsigned OpenAlDevice::NewSource() {
    if (!live_) return 0;
    // Clears any older error, so the check below judges alGenSources alone.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) {
        if (!warnedNoVoices_) eng::Log::Warning("audio: out of voices, some sounds are dropped");
        warnedNoVoices_ = true;
        // A failed source is also what a vanished device looks like.
        suspect_ = true;
        return 0;
    }
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    return s;
}

void OpenAlDevice::Place(unsigned source, const eng::AudioParams& params) {
    if (!source) return;
    // The sources are relative to the listener, which OpenAL keeps at its origin facing -Z; the
    // game's offset has z ahead.
    const eng::Vec3 at = params.spatial ? params.offset : eng::Vec3(0.f);
    alSource3f(source, AL_POSITION, at.x, at.y, -at.z);
}

void OpenAlDevice::Apply(unsigned source, float gain, float pitch, bool loop) {
    if (!source) return;
    alSourcef(source, AL_GAIN, std::max(0.f, gain));
    // OpenAL refuses a pitch of 0; the caller freezes the voice instead.
    alSourcef(source, AL_PITCH, std::max(0.01f, pitch));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// Unlike StateOf, this adds no entry for an unknown id.
const OpenAlDevice::State* OpenAlDevice::Find(eng::AudioSourceId id) const {
    auto it = states_.find(id);
    if (it == states_.end()) return nullptr;
    Prune(it->second);
    return &it->second;
}

void OpenAlDevice::Prune(State& s) const {
    // While the output is lost the game's view of its sounds stands as it was.
    if (!live_) return;
    std::erase_if(s.oneShots, [](Voice& v) {
        // A paused voice is not playing either, so it is tested first or it would be deleted.
        if (v.paused || StateOfSource(v.source) == AL_PLAYING) return false;
        DeleteSource(v.source);
        return true;
    });
    // Only the flag is cleared; the main source is kept for the next Play.
    if (s.active && !s.main.paused && !s.frozen && StateOfSource(s.main.source) == AL_STOPPED)
        s.active = false;
}

void OpenAlDevice::SourceCreated(eng::AudioSourceId id) {
    StateOf(id);
}

void OpenAlDevice::SourceDestroyed(eng::AudioSourceId id) {
    auto it = states_.find(id);
    if (it == states_.end()) return;
    // While the output is lost these names are 0 or gone, and erasing the State keeps Restore from
    // bringing the sound back.
    DeleteSource(it->second.main.source);
    for (auto& v : it->second.oneShots) DeleteSource(v.source);
    states_.erase(it);
}

void OpenAlDevice::Play(eng::AudioSourceId id, const eng::AudioClipPtr& clip,
                        const eng::AudioParams& params) {
    State& s = StateOf(id);
    if (!clip) return;
    if (!live_) {
        // Kept so that a loop is heard once the output is back.
        s.clip = clip;
        s.params = params;
        s.active = params.loop;
        s.main.paused = false;
        s.frozen = params.pitch <= 0.f;
        return;
    }
    if (!s.main.source) s.main.source = NewSource();
    if (!s.main.source) return;
    s.clip = clip;
    alSourceStop(s.main.source);
    alSourcei(s.main.source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
    Apply(s.main.source, params.gain, params.pitch, params.loop);
    Place(s.main.source, params);
    s.params = params;
    s.active = true;
    s.main.paused = false;
    s.frozen = params.pitch <= 0.f;
    alSourceRewind(s.main.source);
    if (!s.frozen) alSourcePlay(s.main.source);
}

void OpenAlDevice::Resume(eng::AudioSourceId id) {
    State& s = StateOf(id);
    if (s.main.paused) {
        s.main.paused = false;
        // A frozen voice only loses its paused flag; ParamsChanged plays it once the pitch is
        // above 0.
        if (!s.frozen && s.main.source) alSourcePlay(s.main.source);
    }
    for (auto& v : s.oneShots)
        if (v.paused) {
            v.paused = false;
            alSourcePlay(v.source);
        }
}

void OpenAlDevice::Pause(eng::AudioSourceId id) {
    State& s = StateOf(id);
    // Without this, a sound that has just ended would be marked paused and count as alive.
    Prune(s);
    if (s.active && !s.main.paused) {
        s.main.paused = true;
        if (s.main.source) alSourcePause(s.main.source);
    }
    for (auto& v : s.oneShots)
        if (!v.paused) {
            v.paused = true;
            alSourcePause(v.source);
        }
}

void OpenAlDevice::Stop(eng::AudioSourceId id) {
    State& s = StateOf(id);
    if (s.main.source) alSourceStop(s.main.source);
    // Also keeps Restore from starting a loop that was stopped while the output was lost.
    s.active = false;
    s.main.paused = false;
    s.frozen = false;
    for (auto& v : s.oneShots) DeleteSource(v.source);
    s.oneShots.clear();
}

void OpenAlDevice::ParamsChanged(eng::AudioSourceId id, const eng::AudioParams& params) {
    State& s = StateOf(id);
    s.params = params;
    Apply(s.main.source, params.gain, params.pitch, params.loop);
    Place(s.main.source, params);
    bool freeze = params.pitch <= 0.f;
    if (s.active && freeze != s.frozen && !s.main.paused && s.main.source) {
        if (freeze)
            alSourcePause(s.main.source);
        else
            alSourcePlay(s.main.source);
    }
    s.frozen = freeze;
    if (live_)
        for (auto& v : s.oneShots) {
            alSourcef(v.source, AL_PITCH, std::max(0.01f, params.pitch));
            Place(v.source, params);
        }
}

void OpenAlDevice::PlayOneShot(eng::AudioSourceId id, const eng::AudioClipPtr& clip, float gain,
                               float pitch) {
    State& s = StateOf(id);
    Prune(s);
    if (!clip || pitch <= 0.f || !live_) return;
    Voice v;
    v.source = NewSource();
    if (!v.source) return;
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
    Apply(v.source, gain, pitch, false);
    Place(v.source, s.params);
    alSourcePlay(v.source);
    s.oneShots.push_back(v);
}

bool OpenAlDevice::IsPlaying(eng::AudioSourceId id) const {
    const State* s = Find(id);
    // A frozen sound counts as playing, and so does an active loop while the output is lost.
    return s && s->active && !s->main.paused;
}

bool OpenAlDevice::IsPaused(eng::AudioSourceId id) const {
    const State* s = Find(id);
    return s && s->active && s->main.paused;
}

double OpenAlDevice::Time(eng::AudioSourceId id) const {
    const State* s = Find(id);
    if (!s || !s->active || !s->main.source) return 0;
    ALfloat t = 0;
    alGetSourcef(s->main.source, AL_SEC_OFFSET, &t);
    return t;
}

int OpenAlDevice::OneShotCount(eng::AudioSourceId id) const {
    const State* s = Find(id);
    return s ? static_cast<int>(s->oneShots.size()) : 0;
}

size_t OpenAlDevice::voiceCount() const {
    size_t n = 0;
    for (auto& [id, s] : states_) {
        Prune(s);
        // A main source counts even after its sound has ended, since it still holds a voice.
        n += (s.main.source ? 1 : 0) + s.oneShots.size();
    }
    return n;
}

}  // namespace front
