// The clip player: clips by name, each with its own play state (speed, time, wrap mode). Play(name)
// stops the others; a clip that is already playing carries on where it is. Time advances in this
// component's Update by Time::deltaTime() × the state's speed and the pose is applied at once.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/CameraCulling.h"

namespace eng {

class AnimationState {
  public:
    std::string name;
    AnimationClipPtr clip;
    float speed = 1.f;
    float weight = 1.f;
    WrapMode wrapMode = WrapMode::Default;  // Default: the clip's own

    float length() const { return clip ? clip->length : 0.f; }
    // Seconds since the start of play (wraps into the clip when looping).
    float time() const { return static_cast<float>(time_); }
    void SetTime(float t) { time_ = t; }
    float normalizedTime() const { return length() > 0.f ? time() / length() : 0.f; }
    void SetNormalizedTime(float t) { time_ = static_cast<double>(t) * length(); }
    bool enabled() const { return playing_; }
    WrapMode effectiveWrapMode() const;

  private:
    friend class Animation;
    double time_ = 0.0;
    bool playing_ = false;
    bool fresh_ = false;    // no frame has advanced it since Play
    bool owesEnd_ = false;  // a Once clip that ended unseen: its last pose shows once it is seen
    float endAt_ = 0.f;     // that pose's clip-local time
    ClipBinding binding_;   // the children its clip drove last frame
};

class Animation : public Behaviour {
  public:
    AnimationClipPtr clip;  // the default clip, played by Play() and on enable when playAutomatically
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;  // given to clips added from now on
    // As the animator's: CullUpdateTransforms leaves the children unposed while no camera sees the
    // sphere of `cullRadius` around the object nearer than `cullDistance`; time, events, the
    // object's own tracks and active flags run as always. CullAllTransforms leaves the object's own
    // position, rotation and scale tracks unposed too. A Once clip that ends unseen shows its last
    // pose as soon as a camera sees the object.
    CullingMode cullingMode = CullingMode::AlwaysAnimate;
    float cullDistance = 120.f;
    float cullRadius = 2.f;

    // Adds (or replaces) a clip under `name` (its own name when empty). The first clip added
    // becomes the default clip when none is set.
    void AddClip(AnimationClipPtr c, const std::string& name = "");
    void RemoveClip(const std::string& name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    bool HasClip(const std::string& name) const { return Find(name) != nullptr; }

    // The state of a clip; throws MissingReference for an unknown name (an authoring error).
    AnimationState& operator[](const std::string& name);
    AnimationState* Find(const std::string& name);
    const AnimationState* Find(const std::string& name) const;
    void SetSpeed(const std::string& name, float speed) { (*this)[name].speed = speed; }

    // Stops every other clip and plays this one (from its start unless it is already playing).
    // False with a warning when there is no such clip.
    bool Play(const std::string& name);
    bool Play();  // the default clip
    // No blending here: a cross-fade is a Play.
    bool CrossFade(const std::string& name, float /*fadeLength*/ = 0.3f) { return Play(name); }
    // Stops and rewinds; the pose stays as it was last applied.
    void Stop();
    void Stop(const std::string& name);
    void Rewind();
    void Rewind(const std::string& name);
    // Applies the pose of every playing clip at its current time.
    void Sample();

    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;
    std::vector<std::string> clipNames() const;

    void OnEnable() override;
    void Update() override;

  private:
    void Advance(AnimationState& s, float dt);
    Posing PosingNow() const;
    void Register(AnimationClipPtr c, const std::string& name);
    std::list<AnimationState> states_;  // in the order added; references stay valid as clips are added
};

}  // namespace eng
