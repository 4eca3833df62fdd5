/*
 * Plays named clips on a game object by moving each state's clock and posing the object from its
 * clip. Play marks one state as playing and rewinds the others; Update then either just moves that
 * state's time on or hands it to Advance, which samples the pose, fires events and ends Once
 * clips. Flags on the state carry work between frames: fresh_ lets the first advance include an
 * event at the starting time, and owesEnd_ asks a later Update for a final pose that culling held
 * back.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
// Float frame times add up a hair short of the clip's end; this much counts as having reached it.
constexpr double kEndSlack = 1e-5;
}  // namespace

// A state without a clip counts as Once with length 0, so its first advance ends it.
WrapMode AnimationState::effectiveWrapMode() const {
    if (wrapMode != WrapMode::Default) return wrapMode;
    return clip ? clip->effectiveWrapMode() : WrapMode::Once;
}

void Animation::Register(AnimationClipPtr c, const std::string& name) {
    // Replacing a clip keeps the state's time, speed, wrap mode and playing flag, so a clip
    // swapped during play goes on from the same time.
    if (AnimationState* s = Find(name)) {
        s->clip = std::move(c);
        return;
    }
    AnimationState s;
    s.name = name;
    s.clip = std::move(c);
    s.wrapMode = wrapMode;
    states_.push_back(std::move(s));
}

void Animation::AddClip(AnimationClipPtr c, const std::string& name) {
    if (!c) return;
    if (!clip) clip = c;
    Register(c, name.empty() ? c->name : name);
}

// Leaves the default clip pointer alone, so Play() can register a removed default again.
void Animation::RemoveClip(const std::string& name) {
    states_.remove_if([&](const AnimationState& s) { return s.name == name; });
}

AnimationState* Animation::Find(const std::string& name) {
    for (AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationState* Animation::Find(const std::string& name) const {
    for (const AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

AnimationState& Animation::operator[](const std::string& name) {
    if (AnimationState* s = Find(name)) return *s;
    throw MissingReference("no animation clip \"" + name + "\" on " + DebugName());
}

bool Animation::Play(const std::string& name) {
    AnimationState* s = Find(name);
    if (!s) {
        Log::Warning("No animation clip \"" + name + "\" to play on " + DebugName());
        return false;
    }
    for (AnimationState& o : states_) {
        // Dropped for the chosen state too: an owed end pose would otherwise overwrite the new
        // clip's pose in a later Update.
        o.owesEnd_ = false;
        if (&o != s) {
            o.playing_ = false;
            o.time_ = 0.0;
        }
    }
    if (!s->playing_) {
        s->playing_ = true;
        s->fresh_ = true;
        // Backward play starts at the end: a 2 s clip at speed -1 runs from 2 down to 0.
        s->time_ = s->speed < 0.f ? s->length() : 0.0;
        // The first pose shows at once, before this frame's Update has advanced it.
        if (s->clip && gameObject())
            s->clip->SampleAt(*gameObject(), s->clip->LocalTime(s->time_, s->effectiveWrapMode()));
    }
    return true;
}

bool Animation::Play() {
    if (!clip) return false;
    // The default clip may have been assigned directly or added under another name, so it needs a
    // state under its own name before the lookup.
    if (!Find(clip->name)) Register(clip, clip->name);
    return Play(clip->name);
}

void Animation::Stop() {
    for (AnimationState& s : states_) {
        s.owesEnd_ = false;
        s.playing_ = false;
        s.time_ = 0.0;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = Find(name)) {
        s->owesEnd_ = false;
        s->playing_ = false;
        s->time_ = 0.0;
    }
}

void Animation::Rewind() {
    for (AnimationState& s : states_) {
        s.time_ = 0.0;
        // A playing state fires an event at 0 again after the rewind; a stopped one gets the flag
        // from Play.
        s.fresh_ = s.playing_;
    }
}

void Animation::Rewind(const std::string& name) {
    if (AnimationState* s = Find(name)) {
        s->time_ = 0.0;
        s->fresh_ = s->playing_;
    }
}

// Ignores culling, moves no time and fires no clip events.
void Animation::Sample() {
    if (!gameObject()) return;
    for (AnimationState& s : states_)
        if (s.playing_ && s.clip)
            s.clip->SampleAt(*gameObject(), s.clip->LocalTime(s.time_, s.effectiveWrapMode()));
}

bool Animation::isPlaying() const {
    for (const AnimationState& s : states_)
        if (s.playing_) return true;
    return false;
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = Find(name);
    return s && s->playing_;
}

std::vector<std::string> Animation::clipNames() const {
    std::vector<std::string> out;
    for (const AnimationState& s : states_) out.push_back(s.name);
    return out;
}

void Animation::OnEnable() {
    if (playAutomatically && clip && !isPlaying()) Play();
}

void Animation::Update() {
    float dt = Time::deltaTime();
    GameObject* go = gameObject();
    int posing = -1;  // worked out on first need
    for (AnimationState& s : states_) {
        if (s.playing_) {
            // A looping clip with nothing to pose out of sight and nothing to run only moves on.
            const ClipBinding& b = s.binding_;
            const AnimationClip* c = s.clip.get();
            if (c && go && !b.callsOut && b.Fits(*c, *go, 0)) {
                const WrapMode wrap = s.effectiveWrapMode();
                // Once and ClampForever must go through Advance, which checks for their end.
                if (wrap == WrapMode::Loop || wrap == WrapMode::PingPong) {
                    if (posing < 0) posing = static_cast<int>(PosingNow());
                    if (!b.Poses(static_cast<Posing>(posing))) {
                        // Time is left unwrapped, as LocalTime folds it when next sampled: 7.5 s
                        // into a looping 2 s clip gives 1.5.
                        s.time_ += static_cast<double>(dt) * s.speed;
                        s.fresh_ = false;
                        continue;
                    }
                }
            }
            Advance(s, dt);
        } else if (s.owesEnd_ && s.clip && gameObject() && PosingNow() == Posing::All) {
            s.owesEnd_ = false;
            // The state's time is already back at 0, so the pose comes from the clip time saved
            // when it ended.
            s.clip->SampleAt(*gameObject(), s.endAt_, s.binding_);
        }
    }
}

// Reads the game object unchecked unless the mode is AlwaysAnimate, so callers test gameObject()
// first.
Posing Animation::PosingNow() const {
    if (cullingMode == CullingMode::AlwaysAnimate || SeenByACamera(*gameObject(), cullRadius, cullDistance))
        return Posing::All;
    return cullingMode == CullingMode::CullAllTransforms ? Posing::UnseenNoOwn : Posing::Unseen;
}

void Animation::Advance(AnimationState& s, float dt) {
    const AnimationClip* c = s.clip.get();
    AnimationClipPtr hold;  // an event or a switched object may swap the clip out from under us
    double len = s.length();
    double prev = s.time_;
    s.time_ += static_cast<double>(dt) * s.speed;
    WrapMode wrap = s.effectiveWrapMode();
    bool done = false;
    if (wrap == WrapMode::Once || wrap == WrapMode::ClampForever) {
        // The slack grows with clips longer than a second: 0.00001 s up to 1 s, 0.0005 s for a 50
        // s clip.
        if (s.speed >= 0.f && s.time_ >= len - kEndSlack * (len > 1.0 ? len : 1.0)) {
            s.time_ = len;
            // ClampForever stays playing at the end and is posed there on later frames.
            done = wrap == WrapMode::Once;
        } else if (s.speed < 0.f && s.time_ <= 0.0) {
            s.time_ = 0.0;
            done = wrap == WrapMode::Once;
        }
    }
    bool fresh = s.fresh_;
    // Cleared before events run, because an event that calls Rewind sets it again for the next
    // advance.
    s.fresh_ = false;
    Posing posing = Posing::All;
    float at = 0.f;
    if (c && gameObject()) {
        posing = PosingNow();
        // Must come before callsOut and Poses are read, since both depend on the binding matching
        // this clip and object.
        c->Bind(*gameObject(), s.binding_);
        if (s.binding_.callsOut) hold = s.clip;
        const bool poses = s.binding_.Poses(posing);
        // A clip ending unseen still needs its local time, which endAt_ keeps for the owed pose.
        if (poses || done) at = c->LocalTime(s.time_, wrap);
        if (poses) c->SampleAt(*gameObject(), at, s.binding_, posing);
        // Events run after the pose is applied, and not when time moved backwards.
        if (s.time_ >= prev && !c->events().empty())
            c->FireEventsBetween(*gameObject(), prev, s.time_, wrap, fresh);
    }
    if (done) {
        // Once: stops and rewinds, leaving the last pose in place (once seen, when it ended unseen;
        // unless an event of its own already stopped it or played another).
        s.owesEnd_ = s.playing_ && posing != Posing::All && s.binding_.Poses(Posing::All);
        s.playing_ = false;
        s.time_ = 0.0;
        s.endAt_ = at;
    }
}

}  // namespace eng
