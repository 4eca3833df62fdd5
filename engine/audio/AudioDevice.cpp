/*
 * Holds the current output device and, for runs without sound, works out playback by arithmetic on
 * the unscaled clock. Nothing ticks: a voice stores a clip position and the time it was taken, and
 * each question derives the present position from the two. Calls that pause a voice or change its
 * pitch or loop first move that reference to now, so time already played keeps its old rate. A
 * source must be announced with SourceCreated first; for an unknown id the other calls do nothing
 * and the questions answer false or 0.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace eng {

namespace {
// Never destroyed: a scene still alive at process exit destroys its sources after every other
// static, and they still tell the device. Set(nullptr) closes a real device before exit.
std::unique_ptr<AudioDevice>& Current() {
    static auto* device = new std::unique_ptr<AudioDevice>(std::make_unique<NullAudioDevice>());
    return *device;
}
double Now() {
    return Time::unscaledTimeD();
}
// Tolerance for float clocks: a 1 s clip counted in 60 frames of 1/60 s must have ended.
constexpr double kEps = 1e-6;
}  // namespace

// The slot is never left empty, which is why Get can dereference it unchecked. The previous device
// is destroyed here, along with what it knew of its sources.
void AudioDevice::Set(std::unique_ptr<AudioDevice> device) {
    Current() = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

AudioDevice& AudioDevice::Get() {
    return *Current();
}

// ---------------------------------------------------------------- NullAudioDevice

double NullAudioDevice::Voice::PositionAt(double now) const {
    // With position 1, since 10 and pitch 2, the voice is at 1 + 0.5 * 2 = 2 s when asked at 10.5.
    double p = position;
    if (running) p += (now - since) * pitch;
    if (loop) {
        // fmod by a zero length would give NaN.
        if (length <= 0) return 0;
        return std::fmod(p, length);
    }
    return std::min(p, length);
}

// A paused voice is judged by its stored position alone, so waiting can't end it. A default Voice
// has length 0 and counts as finished.
bool NullAudioDevice::Voice::Finished(double now) const {
    if (loop) return false;
    double p = position + (running ? (now - since) * pitch : 0.0);
    return p + kEps >= length;
}

// Must run before pitch, loop or running changes. After 2 s at pitch 1, setting pitch 2 without it
// would make the voice read 4 s instead of 2. The position is taken first because it depends on
// the old `since`.
void NullAudioDevice::Voice::Rebase(double now) {
    position = PositionAt(now);
    since = now;
}

NullAudioDevice::SourceState* NullAudioDevice::Find(AudioSourceId id) {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

const NullAudioDevice::SourceState* NullAudioDevice::Find(AudioSourceId id) const {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

// One-shots that ended stay in the list until the next pause, parameter change or new one-shot;
// OneShotCount skips them meanwhile.
void NullAudioDevice::Prune(SourceState& s, double now) {
    std::erase_if(s.oneShots, [now](const Voice& v) { return v.Finished(now); });
}

void NullAudioDevice::SourceCreated(AudioSourceId id) {
    sources_[id] = SourceState{};
}

void NullAudioDevice::SourceDestroyed(AudioSourceId id) {
    sources_.erase(id);
}

void NullAudioDevice::Play(AudioSourceId id, const AudioClipPtr& clip, const AudioParams& params) {
    SourceState* s = Find(id);
    if (!s || !clip) return;
    double now = Now();
    s->active = true;
    s->paused = false;
    s->main = Voice{clip->length(), 0.0, now, params.pitch, params.loop, true};
    // Resuming one-shots that were paused together with the clip.
    for (auto& v : s->oneShots)
        if (!v.running) {
            // Without a new start time the pause itself would count as played: paused at 1 s for 5
            // s, a voice at pitch 1 would jump to 6 s.
            v.since = now;
            v.running = true;
        }
}

void NullAudioDevice::Resume(AudioSourceId id) {
    SourceState* s = Find(id);
    if (!s) return;
    double now = Now();
    // The flag guards a running clip: moving its `since` without a rebase would throw away the
    // time it has played.
    if (s->paused) {
        s->paused = false;
        s->main.since = now;
        s->main.running = true;
    }
    for (auto& v : s->oneShots)
        if (!v.running) {
            v.since = now;
            v.running = true;
        }
}

void NullAudioDevice::Pause(AudioSourceId id) {
    SourceState* s = Find(id);
    if (!s) return;
    double now = Now();
    Prune(*s, now);
    // A clip that has ended or was stopped isn't marked as paused, so a later Resume leaves it
    // alone.
    if (s->active && !s->main.Finished(now)) {
        s->main.Rebase(now);
        s->main.running = false;
        s->paused = true;
    }
    for (auto& v : s->oneShots) {
        v.Rebase(now);
        v.running = false;
    }
}

void NullAudioDevice::Stop(AudioSourceId id) {
    SourceState* s = Find(id);
    if (!s) return;
    s->active = false;
    s->paused = false;
    s->main = Voice{};
    s->oneShots.clear();
}

void NullAudioDevice::ParamsChanged(AudioSourceId id, const AudioParams& params) {
    SourceState* s = Find(id);
    if (!s) return;
    double now = Now();
    Prune(*s, now);
    // An ended clip is skipped, so switching loop on doesn't revive it. For a running one the
    // rebase wraps the position while `loop` still has its old value: a 3 s loop after 7 s stands
    // at 1 s, and with loop switched off it plays its last 2 s rather than ending at once.
    if (s->active && !s->main.Finished(now)) {
        s->main.Rebase(now);
        s->main.pitch = params.pitch;
        s->main.loop = params.loop;
    }
    for (auto& v : s->oneShots) {
        v.Rebase(now);
        v.pitch = params.pitch;
    }
}

void NullAudioDevice::PlayOneShot(AudioSourceId id, const AudioClipPtr& clip, float, float pitch) {
    SourceState* s = Find(id);
    if (!s || !clip) return;
    double now = Now();
    Prune(*s, now);
    // A one-shot never loops, whatever the source's own setting, so it is sure to end once its
    // pitch carries it through the clip.
    s->oneShots.push_back(Voice{clip->length(), 0.0, now, pitch, false, true});
}

bool NullAudioDevice::IsPlaying(AudioSourceId id) const {
    const SourceState* s = Find(id);
    return s && s->active && !s->paused && !s->main.Finished(Now());
}

bool NullAudioDevice::IsPaused(AudioSourceId id) const {
    const SourceState* s = Find(id);
    return s && s->active && s->paused;
}

double NullAudioDevice::Time(AudioSourceId id) const {
    const SourceState* s = Find(id);
    if (!s || !s->active) return 0.0;
    double now = Now();
    // A finished clip reads as stopped, and a stopped source is at the start.
    if (s->main.Finished(now)) return 0.0;
    return s->main.PositionAt(now);
}

int NullAudioDevice::OneShotCount(AudioSourceId id) const {
    const SourceState* s = Find(id);
    if (!s) return 0;
    double now = Now();
    return static_cast<int>(std::count_if(s->oneShots.begin(), s->oneShots.end(),
                                          [now](const Voice& v) { return !v.Finished(now); }));
}

}  // namespace eng
