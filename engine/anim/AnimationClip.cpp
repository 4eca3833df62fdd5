#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace eng {

namespace {

template <class T>
void Insert(std::vector<AnimationClip::Key<T>>& keys, float time, T value) {
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationClip::Key<T>& k) { return t < k.time; });
    // A second key at the same time replaces the first.
    if (it != keys.begin() && std::prev(it)->time == time)
        std::prev(it)->value = value;
    else
        keys.insert(it, {time, value});
}

// The keys around `time` and how far between them it lies; a and b are equal outside the keys.
template <class T>
void Around(const std::vector<AnimationClip::Key<T>>& keys, float time, size_t& a, size_t& b, float& f) {
    f = 0.f;
    if (time <= keys.front().time) {
        a = b = 0;
        return;
    }
    if (time >= keys.back().time) {
        a = b = keys.size() - 1;
        return;
    }
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationClip::Key<T>& k) { return t < k.time; });
    b = static_cast<size_t>(it - keys.begin());
    a = b - 1;
    float span = keys[b].time - keys[a].time;
    f = span > 0.f ? (time - keys[a].time) / span : 1.f;
}

}  // namespace

AnimationClip::Track& AnimationClip::TrackFor(const std::string& path, Property property) {
    for (Track& t : tracks_)
        if (t.path == path && t.property == property) return t;
    tracks_.push_back({});
    tracks_.back().path = path;
    tracks_.back().property = property;
    return tracks_.back();
}

AnimationClip& AnimationClip::AddPositionKey(const std::string& path, float time, Vec3 localPosition) {
    Insert(TrackFor(path, Property::Position).vec3Keys, time, localPosition);
    return *this;
}

AnimationClip& AnimationClip::AddRotationKey(const std::string& path, float time, Quat localRotation) {
    Insert(TrackFor(path, Property::Rotation).quatKeys, time, localRotation);
    return *this;
}

AnimationClip& AnimationClip::AddScaleKey(const std::string& path, float time, Vec3 localScale) {
    Insert(TrackFor(path, Property::Scale).vec3Keys, time, localScale);
    return *this;
}

AnimationClip& AnimationClip::AddActiveKey(const std::string& path, float time, bool active) {
    Insert(TrackFor(path, Property::Active).boolKeys, time, active);
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string eventName,
                                       std::function<void(GameObject&)> fn) {
    Event e{time, std::move(eventName), std::move(fn)};
    auto it = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const Event& ev) { return t < ev.time; });
    events_.insert(it, std::move(e));
    return *this;
}

float AnimationClip::LocalTime(double playTime, WrapMode wrap) const {
    if (length <= 0.f) return 0.f;
    double len = length;
    if (wrap == WrapMode::Default) wrap = effectiveWrapMode();
    switch (wrap) {
        case WrapMode::Loop: {
            double m = std::fmod(playTime, len);
            if (m < 0) m += len;
            return static_cast<float>(m);
        }
        case WrapMode::PingPong: {
            double m = std::fmod(playTime, 2.0 * len);
            if (m < 0) m += 2.0 * len;
            return static_cast<float>(m <= len ? m : 2.0 * len - m);
        }
        default:
            return static_cast<float>(std::clamp(playTime, 0.0, len));
    }
}

namespace {
// `o` is still what `path` leads to from `root`: alive, and named by the path's segments up to it.
bool StillAt(const GameObject& root, const std::string& path, const GameObject* o) {
    size_t end = path.size();
    while (o && !o->destroyed()) {
        size_t slash = path.rfind('/', end == 0 ? 0 : end - 1);
        size_t start = slash == std::string::npos ? 0 : slash + 1;
        if (std::string_view(o->name) != std::string_view(path).substr(start, end - start)) return false;
        o = o->parent();
        if (slash == std::string::npos) return o == &root;
        end = slash;
    }
    return false;
}
}  // namespace

void AnimationClip::SampleAt(GameObject& root, float time) const {
    Sample(time, [&](size_t, const Track& t) { return t.path.empty() ? &root : root.FindChild(t.path); });
}

void AnimationClip::SampleAt(GameObject& root, float time, ClipBinding& binding) const {
    if (binding.clip != this || binding.root != &root || binding.targets.size() != tracks_.size()) {
        binding.clip = this;
        binding.root = &root;
        binding.targets.assign(tracks_.size(), Ref<GameObject>());
    }
    Sample(time, [&](size_t i, const Track& t) -> GameObject* {
        if (t.path.empty()) return &root;
        GameObject* o = binding.targets[i].get();
        if (o && StillAt(root, t.path, o)) return o;
        o = root.FindChild(t.path);
        binding.targets[i] = o;
        return o;
    });
}

template <class Target>
void AnimationClip::Sample(float time, Target&& targetOf) const {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const Track& t = tracks_[i];
        GameObject* target = targetOf(i, t);
        if (!target) continue;
        size_t a, b;
        float f;
        switch (t.property) {
            case Property::Position:
            case Property::Scale: {
                if (t.vec3Keys.empty()) break;
                Around(t.vec3Keys, time, a, b, f);
                Vec3 v = glm::mix(t.vec3Keys[a].value, t.vec3Keys[b].value, f);
                if (t.property == Property::Position)
                    target->transform().SetLocalPosition(v);
                else
                    target->transform().SetLocalScale(v);
                break;
            }
            case Property::Rotation:
                if (t.quatKeys.empty()) break;
                Around(t.quatKeys, time, a, b, f);
                target->transform().SetLocalRotation(glm::slerp(t.quatKeys[a].value, t.quatKeys[b].value, f));
                break;
            case Property::Active: {
                if (t.boolKeys.empty()) break;
                Around(t.boolKeys, time, a, b, f);
                // Steps: between two keys the earlier one holds.
                bool v = t.boolKeys[f >= 1.f ? b : a].value;
                if (target->activeSelf() != v) target->SetActive(v);
                break;
            }
        }
    }
}

void AnimationClip::FireEvents(GameObject& root, float from, float to, bool includeStart) const {
    for (const Event& e : events_) {
        bool in = (e.time > from || (includeStart && e.time == from)) && e.time <= to;
        if (in && e.fn) e.fn(root);
    }
}

void AnimationClip::FireEventsBetween(GameObject& root, double from, double to, WrapMode wrap,
                                      bool includeStart) const {
    if (events_.empty() || to < from) return;
    if (wrap == WrapMode::Default) wrap = effectiveWrapMode();
    double len = length;
    if (len <= 0.0 || (wrap != WrapMode::Loop && wrap != WrapMode::PingPong)) {
        double a = std::min(from, std::max(len, 0.0)), b = std::min(to, std::max(len, 0.0));
        if (b > a || includeStart)
            FireEvents(root, static_cast<float>(a), static_cast<float>(b), includeStart);
        return;
    }
    // Cycle by cycle; an event at 0 fires at the start of every cycle after the first.
    long k0 = static_cast<long>(std::floor(from / len));
    long k1 = static_cast<long>(std::floor(to / len));
    for (long k = k0; k <= k1; ++k) {
        double start = std::max(from, static_cast<double>(k) * len);
        double end = std::min(to, static_cast<double>(k + 1) * len);
        bool first = k == k0;
        if (end <= start && !(first && includeStart)) continue;
        float a = static_cast<float>(start - static_cast<double>(k) * len);
        float b = static_cast<float>(end - static_cast<double>(k) * len);
        bool withStart = first ? includeStart : true;
        if (wrap == WrapMode::PingPong && (k % 2 != 0)) {
            // Backwards through the clip: local time runs from len - a down to len - b.
            float hi = static_cast<float>(len) - a, lo = static_cast<float>(len) - b;
            for (const Event& e : events_) {
                bool in = (e.time < hi || (withStart && e.time == hi)) && e.time >= lo;
                if (in && e.fn) e.fn(root);
            }
        } else {
            FireEvents(root, a, b, withStart);
        }
    }
}

}  // namespace eng
