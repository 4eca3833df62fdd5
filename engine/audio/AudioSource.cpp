#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace eng {

namespace {
// Ids start at 1 and are not handed out again, so a new source can't pick up the device state of a
// destroyed one.
AudioSourceId NextId() {
    static AudioSourceId next = 1;
    return next++;
}
std::vector<AudioSource*>& Registry() {
    static auto* all = new std::vector<AudioSource*>();  // outlives sources destroyed at exit
    return *all;
}
float ClampRange(float v, float lo, float hi) {
    if (!(v > lo)) return lo;  // also NaN
    return v > hi ? hi : v;
}
}  // namespace

AudioSource::AudioSource() : id_(NextId()) {
    AudioDevice::Get().SourceCreated(id_);
    Registry().push_back(this);
}

AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o),
      playOnAwake(o.playOnAwake),
      id_(NextId()),
      clip_(o.clip_),
      volume_(o.volume_),
      pitch_(o.pitch_),
      loop_(o.loop_),
      mute_(o.mute_),
      group_(o.group_),
      spatial_(o.spatial_),
      minDistance_(o.minDistance_),
      maxDistance_(o.maxDistance_) {
    AudioDevice::Get().SourceCreated(id_);
    Registry().push_back(this);
}

AudioSource::~AudioSource() {
    AudioDevice::Get().SourceDestroyed(id_);
    std::erase(Registry(), this);
}

const std::vector<AudioSource*>& AudioSource::All() {
    return Registry();
}

// The factors multiply: volume 0.5, group 0.8 and listener 0.5 give 0.2. Muting leaves volume_
// untouched, so unmuting brings the old level back.
float AudioSource::gain() const {
    return mute_ ? 0.f : volume_ * AudioMixer::Volume(group_) * AudioListener::volume();
}

AudioParams AudioSource::Params() const {
    AudioParams p;
    p.gain = gain();
    p.pitch = pitch_;
    p.loop = loop_;
    if (spatial_ && AudioListener::hasPose() && gameObject()) {
        const Vec3 away = gameObject()->transform().position() - AudioListener::position();
        p.gain *= DistanceGain(glm::length(away), minDistance_, maxDistance_);
        p.spatial = true;
        p.offset = glm::inverse(AudioListener::rotation()) * away;
    }
    return p;
}

void AudioSource::SetSpatial(bool on, float minDistance, float maxDistance) {
    spatial_ = on;
    minDistance_ = std::max(0.01f, minDistance);
    maxDistance_ = std::max(minDistance_, maxDistance);
    PushParams();
}

float AudioSource::distanceGain() const {
    if (!spatial_ || !AudioListener::hasPose() || !gameObject()) return 1.f;
    const Vec3 away = gameObject()->transform().position() - AudioListener::position();
    return DistanceGain(glm::length(away), minDistance_, maxDistance_);
}

float DistanceGain(float distance, float minDistance, float maxDistance) {
    if (!(distance > minDistance)) return 1.f;  // also NaN
    if (distance >= maxDistance) return 0.f;
    const float fade = 0.25f * maxDistance;
    const float edge = fade > 0.f ? std::min(1.f, (maxDistance - distance) / fade) : 1.f;
    return minDistance / distance * edge;
}

void AudioSource::PushParams() {
    AudioDevice::Get().ParamsChanged(id_, Params());
}

void AudioSource::SetClip(AudioClipPtr clip) {
    // Setting the same clip again doesn't interrupt it. For another one, Stop comes before the
    // assignment so that its trace names the clip that was playing; it ends the one-shots too.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) {
    volume_ = ClampRange(v, 0.f, 1.f);
    PushParams();
}

void AudioSource::SetPitch(float p) {
    pitch_ = ClampRange(p, 0.f, 3.f);
    PushParams();
}

void AudioSource::SetLoop(bool v) {
    loop_ = v;
    PushParams();
}

void AudioSource::SetMute(bool v) {
    mute_ = v;
    PushParams();
}

void AudioSource::SetGroup(AudioGroup g) {
    group_ = g;
    PushParams();
}

// A source without a game object counts as inactive. `what` only names the refused call in the
// warning.
bool AudioSource::CanPlay(const char* what) const {
    if (!enabled() || !gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Warning(std::string("AudioSource.") + what + " on an inactive source: " + DebugName());
        return false;
    }
    return true;
}

void AudioSource::TraceOp(const char* op, float volume, const AudioClipPtr& clip) const {
    if (!Trace::Enabled()) return;
    Trace::Json j;
    j["source"] = DebugName();
    j["op"] = op;
    j["volume"] = volume;
    // What the player hears of it: its own volume through its group's (the SOUND and MUSIC sliders)
    // and the listener's.
    j["heard"] = mute_ ? 0.f : volume * AudioMixer::Volume(group_) * AudioListener::volume();
    j["clip"] = clip ? clip->name : std::string();
    Trace::Emit("sound", std::move(j));
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!clip_) {
        Log::Warning("AudioSource.Play without a clip: " + DebugName());
        return;
    }
    AudioDevice& d = AudioDevice::Get();
    // Play on a paused source continues it instead of starting over; on a playing one it restarts.
    // The parameters go first so that the sound resumes with the current settings.
    if (d.IsPaused(id_)) {
        d.ParamsChanged(id_, Params());
        d.Resume(id_);
    } else {
        d.Play(id_, clip_, Params());
    }
    TraceOp("play", volume_, clip_);
}

void AudioSource::Pause() {
    AudioDevice& d = AudioDevice::Get();
    if (!d.IsPlaying(id_) && d.OneShotCount(id_) == 0) return;
    d.Pause(id_);
    TraceOp("pause", volume_, clip_);
}

void AudioSource::UnPause() {
    AudioDevice& d = AudioDevice::Get();
    if (!d.IsPaused(id_) || !isActiveAndEnabled()) return;
    d.Resume(id_);
    TraceOp("unpause", volume_, clip_);
}

void AudioSource::Stop() {
    AudioDevice& d = AudioDevice::Get();
    // Returning early for a silent source keeps needless stops out of the trace, as SetClip and
    // OnDisable call this without checking.
    if (!d.IsPlaying(id_) && !d.IsPaused(id_) && d.OneShotCount(id_) == 0) return;
    d.Stop(id_);
    TraceOp("stop", volume_, clip_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!clip) {
        Log::Warning("AudioSource.PlayOneShot without a clip: " + DebugName());
        return;
    }
    float scale = volumeScale > 0.f ? volumeScale : 0.f;
    const AudioParams params = Params();
    // A spatial shot starts where its source is now.
    if (params.spatial) AudioDevice::Get().ParamsChanged(id_, params);
    AudioDevice::Get().PlayOneShot(id_, clip, params.gain * scale, pitch_);
    TraceOp("oneshot", volume_ * scale, clip);
}

bool AudioSource::isPlaying() const {
    return AudioDevice::Get().IsPlaying(id_);
}
bool AudioSource::isPaused() const {
    return AudioDevice::Get().IsPaused(id_);
}
double AudioSource::time() const {
    return AudioDevice::Get().Time(id_);
}
int AudioSource::oneShotCount() const {
    return AudioDevice::Get().OneShotCount(id_);
}

void AudioSource::OnEnable() {
    // Runs on every enable, not just the first. Testing the clip here avoids Play's warning for a
    // source that has none yet.
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    // A stop rather than a pause, so a source enabled again starts from the beginning or stays
    // silent.
    Stop();
}

float AudioMixer::Volume(AudioGroup group) {
    return group == AudioGroup::Effects ? effects_ : 1.f;
}

void AudioMixer::SetVolume(AudioGroup group, float v) {
    // Only Effects has a stored volume; other groups count as 1 and ignore the call.
    if (group != AudioGroup::Effects) return;
    // Stored before the loop, because each pushed gain reads it back through Volume.
    effects_ = ClampRange(v, 0.f, 1.f);
    for (AudioSource* s : AudioSource::All())
        if (s->group() == group) s->PushParams();
}

void AudioListener::SetVolume(float v) {
    volume_ = ClampRange(v, 0.f, 1.f);
    // Master volume is a factor in every unmuted gain, so all sources are pushed, whatever their
    // group.
    for (AudioSource* s : AudioSource::All()) s->PushParams();
}

void AudioListener::SetPose(Vec3 position, Quat rotation) {
    posed_ = true;
    position_ = position;
    rotation_ = rotation;
}

void AudioListener::ClearPose() {
    posed_ = false;
    position_ = Vec3(0.f);
    rotation_ = Quat(1.f, 0.f, 0.f, 0.f);
}

void AudioListener::PlaceSources() {
    AudioDevice& d = AudioDevice::Get();
    for (AudioSource* s : AudioSource::All())
        if (s->spatial() && (d.IsPlaying(s->id()) || d.OneShotCount(s->id()) > 0)) s->PushParams();
}

}  // namespace eng
