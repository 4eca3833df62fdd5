// A named, timed set of keyframe tracks: local position, rotation, scale and active flag of the
// animated object itself ("" path) or of a child reached by a "/"-separated path, plus events at
// given times. Clips are shared (std::shared_ptr) by every player that holds them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

enum class WrapMode {
    Default,       // as the clip says (a clip's own Default means Once)
    Once,          // plays to the end, then stops and rewinds; the last pose stays
    Loop,          // starts over at the end
    PingPong,      // back and forth
    ClampForever,  // holds the last pose and keeps playing
};

class AnimationClip;

// Which tracks a sample applies: all of them, or what a culled player still poses while no camera
// sees it.
enum class Posing {
    All,
    Unseen,       // the animated object's own tracks, active flags and the kept bones
    UnseenNoOwn,  // active flags and the kept bones only
};

// The objects a clip's tracks drove under one root, kept by the player between samples so that the
// paths are not looked up again every frame. Each is checked on use: still alive, with the path's
// names from it up to the root; anything else is looked up afresh.
struct ClipBinding {
    enum Unseen : uint8_t { Rests, Own, Kept };  // per track: what it is to a culled player

    const AnimationClip* clip = nullptr;
    const GameObject* root = nullptr;
    size_t keptFor = 0;                    // how many kept bones the flags were made for
    std::vector<Ref<GameObject>> targets;  // per track
    std::vector<size_t> keys;              // per track: the key the last sample started from
    std::vector<Unseen> unseen;            // per track
    bool ownUnseen = false;                // some track moves the animated object itself
    bool keptUnseen = false;               // some track is an active flag or moves a kept bone
    bool callsOut = false;                 // events or active flags: a sample may run game code

    // Whether it was made for `c` under `root` with `kept` kept bones.
    inline bool Fits(const AnimationClip& c, const GameObject& r, size_t kept) const;

    // Whether a sample under `posing` would apply any track.
    bool Poses(Posing posing) const {
        switch (posing) {
            case Posing::All:
                return !unseen.empty();
            case Posing::Unseen:
                return ownUnseen || keptUnseen;
            case Posing::UnseenNoOwn:
                return keptUnseen;
        }
        return true;
    }
};

class AnimationClip {
  public:
    enum class Property { Position, Rotation, Scale, Active };
    template <class T>
    struct Key {
        float time;
        T value;
    };
    struct Track {
        std::string path;  // "" = the animated object; "Arm/Hand" = that child
        Property property = Property::Position;
        std::vector<Key<Vec3>> vec3Keys;  // position, scale: linear between keys
        std::vector<Key<Quat>> quatKeys;  // rotation: spherical between keys
        std::vector<Key<bool>> boolKeys;  // active: holds each value until the next key
        // Per pair of rotation keys, what the spherical blend between them needs of the pair alone.
        struct Arc {
            Quat to;  // the later key, turned the short way round from the earlier
            float cosAngle = 1.f;
            float angle = 0.f;
            float sinAngle = 0.f;
        };
        std::vector<Arc> arcs;
        // Where each "/"-separated name of the path starts and how long it is.
        std::vector<std::pair<uint32_t, uint32_t>> names;
    };
    // Calls `fn` with the object that plays the clip when its time passes `time`.
    struct Event {
        float time = 0.f;
        std::string name;
        std::function<void(GameObject&)> fn;
    };

    std::string name;
    float length = 1.f;  // seconds; tracks past it are clamped
    WrapMode wrapMode = WrapMode::Default;
    float frameRate = 30.f;

    AnimationClip() = default;
    AnimationClip(std::string n, float len, WrapMode wrap = WrapMode::Default)
        : name(std::move(n)), length(len), wrapMode(wrap) {}
    static std::shared_ptr<AnimationClip> Create(std::string name, float length,
                                                 WrapMode wrap = WrapMode::Default) {
        return std::make_shared<AnimationClip>(std::move(name), length, wrap);
    }

    // Keys may be added in any order; each track keeps its keys sorted by time.
    AnimationClip& AddPositionKey(const std::string& path, float time, Vec3 localPosition);
    AnimationClip& AddRotationKey(const std::string& path, float time, Quat localRotation);
    AnimationClip& AddEulerKey(const std::string& path, float time, Vec3 localEulerDegrees) {
        return AddRotationKey(path, time, Euler(localEulerDegrees));
    }
    AnimationClip& AddScaleKey(const std::string& path, float time, Vec3 localScale);
    AnimationClip& AddActiveKey(const std::string& path, float time, bool active);
    AnimationClip& AddEvent(float time, std::string name, std::function<void(GameObject&)> fn);

    const std::vector<Track>& tracks() const { return tracks_; }
    const std::vector<Event>& events() const { return events_; }  // sorted by time
    bool empty() const { return tracks_.empty() && events_.empty(); }

    // The clip's wrap mode with Default resolved to Once.
    WrapMode effectiveWrapMode() const { return wrapMode == WrapMode::Default ? WrapMode::Once : wrapMode; }
    // Clip-local time (0..length) for a time since the start of play under `wrap`.
    float LocalTime(double playTime, WrapMode wrap) const;

    // Applies every track at clip-local `time` to `root` (missing children are skipped).
    void SampleAt(GameObject& root, float time) const;
    // Fits `binding` to this clip under `root` (when it was made for another clip, root or keep list).
    // `keep` names the bones below the root that gameplay reads: a culled player goes on posing
    // them and every bone on their paths.
    void Bind(GameObject& root, ClipBinding& binding, const std::vector<std::string>* keep = nullptr) const {
        if (!binding.Fits(*this, root, keep ? keep->size() : 0)) Rebind(root, binding, keep);
    }
    // The same as SampleAt above, through the objects `binding` found last time, applying the
    // tracks `posing` takes.
    void SampleAt(GameObject& root, float time, ClipBinding& binding, Posing posing = Posing::All,
                  const std::vector<std::string>* keep = nullptr) const;
    // Runs the events whose time lies in (from, to] of clip-local time; `includeStart` also takes
    // an event exactly at `from` (the first frame of a play).
    void FireEvents(GameObject& root, float from, float to, bool includeStart) const;
    // Runs the events passed while play time went from `from` to `to` (both since the start of
    // play) under `wrap`, cycle by cycle; `includeStart` as above.
    void FireEventsBetween(GameObject& root, double from, double to, WrapMode wrap, bool includeStart) const;

  private:
    void Rebind(GameObject& root, ClipBinding& binding, const std::vector<std::string>* keep) const;
    template <class Target, class Hint>
    void Sample(float time, Target&& targetOf, Hint&& hintOf) const;
    Track& TrackFor(const std::string& path, Property property);
    std::vector<Track> tracks_;
    std::vector<Event> events_;
};
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

bool ClipBinding::Fits(const AnimationClip& c, const GameObject& r, size_t kept) const {
    return clip == &c && root == &r && targets.size() == c.tracks().size() && keptFor == kept;
}

}  // namespace eng
