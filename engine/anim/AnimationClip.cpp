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
// `hint`, when given, is the key pair found last time: play moves forward, so the pair is most often
// the same one or the next, and the search is needed only after a jump or a wrap.
template <class T>
void Around(const std::vector<AnimationClip::Key<T>>& keys, float time, size_t& a, size_t& b, float& f,
            size_t* hint = nullptr) {
    f = 0.f;
    if (time <= keys.front().time) {
        a = b = 0;
        return;
    }
    if (time >= keys.back().time) {
        a = b = keys.size() - 1;
        return;
    }
    auto within = [&](size_t i) {
        return i + 1 < keys.size() && keys[i].time <= time && time < keys[i + 1].time;
    };
    if (hint && within(*hint)) {
        a = *hint;
    } else if (hint && within(*hint + 1)) {
        a = *hint + 1;
    } else {
        auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                   [](float t, const AnimationClip::Key<T>& k) { return t < k.time; });
        a = static_cast<size_t>(it - keys.begin()) - 1;
    }
    if (hint) *hint = a;
    b = a + 1;
    float span = keys[b].time - keys[a].time;
    f = span > 0.f ? (time - keys[a].time) / span : 1.f;
}

// What glm::slerp works out from the two keys alone, done once when the keys are set: a sample then
// makes the same products in the same order, so the pose is bit for bit what slerp gives.
void MakeArcs(AnimationClip::Track& t) {
    t.arcs.assign(t.quatKeys.size() > 1 ? t.quatKeys.size() - 1 : 0, {});
    for (size_t i = 0; i < t.arcs.size(); ++i) {
        const Quat& x = t.quatKeys[i].value;
        AnimationClip::Track::Arc& arc = t.arcs[i];
        arc.to = t.quatKeys[i + 1].value;
        arc.cosAngle = glm::dot(x, arc.to);
        // The short way round: one of the two must be turned over.
        if (arc.cosAngle < 0.f) {
            arc.to = -arc.to;
            arc.cosAngle = -arc.cosAngle;
        }
        if (arc.cosAngle <= 1.f - glm::epsilon<float>()) {
            arc.angle = std::acos(arc.cosAngle);
            arc.sinAngle = std::sin(arc.angle);
        }
    }
}

Quat Blend(const Quat& x, const AnimationClip::Track::Arc& arc, float f) {
    const Quat& z = arc.to;
    if (arc.cosAngle > 1.f - glm::epsilon<float>())  // nearly the same: linear, as slerp does
        return Quat(glm::mix(x.w, z.w, f), glm::mix(x.x, z.x, f), glm::mix(x.y, z.y, f),
                    glm::mix(x.z, z.z, f));
    return (std::sin((1.f - f) * arc.angle) * x + std::sin(f * arc.angle) * z) / arc.sinAngle;
}

// fmod(t, len) for t >= 0, exactly, without fmod's bit-by-bit loop: the remainder t - n * len is
// exactly representable, so a fused multiply-add with the right whole n gives it unrounded.
double WrapInto(double t, double len) {
    if (t < len) return t;
    if (t < 2.0 * len) return t - len;  // exact: t is within a factor of two of len
    double n = std::floor(t / len);
    double r = std::fma(-n, len, t);
    if (r < 0.0)
        r = std::fma(-(n - 1.0), len, t);
    else if (r >= len)
        r = std::fma(-(n + 1.0), len, t);
    return r;
}

}  // namespace

AnimationClip::Track& AnimationClip::TrackFor(const std::string& path, Property property) {
    for (Track& t : tracks_)
        if (t.path == path && t.property == property) return t;
    tracks_.push_back({});
    Track& t = tracks_.back();
    t.path = path;
    t.property = property;
    for (size_t start = 0; !path.empty();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        t.names.emplace_back(static_cast<uint32_t>(start), static_cast<uint32_t>(slash - start));
        if (slash == path.size()) break;
        start = slash + 1;
    }
    return t;
}

AnimationClip& AnimationClip::AddPositionKey(const std::string& path, float time, Vec3 localPosition) {
    Insert(TrackFor(path, Property::Position).vec3Keys, time, localPosition);
    return *this;
}

AnimationClip& AnimationClip::AddRotationKey(const std::string& path, float time, Quat localRotation) {
    Track& t = TrackFor(path, Property::Rotation);
    Insert(t.quatKeys, time, localRotation);
    MakeArcs(t);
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
            double m = playTime >= 0.0 ? WrapInto(playTime, len) : std::fmod(playTime, len);
            if (m < 0) m += len;
            return static_cast<float>(m);
        }
        case WrapMode::PingPong: {
            double m = playTime >= 0.0 ? WrapInto(playTime, 2.0 * len) : std::fmod(playTime, 2.0 * len);
            if (m < 0) m += 2.0 * len;
            return static_cast<float>(m <= len ? m : 2.0 * len - m);
        }
        default:
            return static_cast<float>(std::clamp(playTime, 0.0, len));
    }
}

namespace {
// `o` is still what the track's path leads to from `root`: alive, and named by the path's names up
// to it.
bool StillAt(const GameObject& root, const AnimationClip::Track& t, const GameObject* o) {
    const std::string_view path(t.path);
    for (size_t k = t.names.size(); k-- > 0;) {
        if (!o || o->destroyed()) return false;
        if (std::string_view(o->name) != path.substr(t.names[k].first, t.names[k].second)) return false;
        o = o->parent();
    }
    return o == &root;
}
}  // namespace

void AnimationClip::SampleAt(GameObject& root, float time) const {
    Sample(
        time, [&](size_t, const Track& t) { return t.path.empty() ? &root : root.FindChild(t.path); },
        [](size_t) -> size_t* { return nullptr; });
}

void AnimationClip::Rebind(GameObject& root, ClipBinding& binding,
                           const std::vector<std::string>* keep) const {
    const size_t kept = keep ? keep->size() : 0;
    binding.clip = this;
    binding.root = &root;
    binding.keptFor = kept;
    binding.targets.assign(tracks_.size(), Ref<GameObject>());
    binding.keys.assign(tracks_.size(), 0);
    binding.unseen.assign(tracks_.size(), ClipBinding::Rests);
    binding.ownUnseen = binding.keptUnseen = false;
    binding.callsOut = !events_.empty();
    // A bone on the way to a kept one moves it too.
    auto onKeptPath = [&](const std::string& path) {
        for (size_t k = 0; k < kept; ++k) {
            const std::string& bone = (*keep)[k];
            if (bone.compare(0, path.size(), path) == 0 &&
                (bone.size() == path.size() || bone[path.size()] == '/'))
                return true;
        }
        return false;
    };
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const Track& t = tracks_[i];
        if (t.property == Property::Active) binding.callsOut = true;
        if (t.property == Property::Active || (!t.path.empty() && onKeptPath(t.path))) {
            binding.unseen[i] = ClipBinding::Kept;
            binding.keptUnseen = true;
        } else if (t.path.empty()) {
            binding.unseen[i] = ClipBinding::Own;
            binding.ownUnseen = true;
        }
    }
}

void AnimationClip::SampleAt(GameObject& root, float time, ClipBinding& binding, Posing posing,
                             const std::vector<std::string>* keep) const {
    Bind(root, binding, keep);
    Sample(
        time,
        [&](size_t i, const Track& t) -> GameObject* {
            if (posing != Posing::All) {
                const ClipBinding::Unseen u = binding.unseen[i];
                if (u == ClipBinding::Rests || (u == ClipBinding::Own && posing == Posing::UnseenNoOwn))
                    return nullptr;
            }
            if (t.path.empty()) return &root;
            GameObject* o = binding.targets[i].get();
            if (o && StillAt(root, t, o)) return o;
            o = root.FindChild(t.path);
            binding.targets[i] = o;
            return o;
        },
        [&](size_t i) { return &binding.keys[i]; });
}

template <class Target, class Hint>
void AnimationClip::Sample(float time, Target&& targetOf, Hint&& hintOf) const {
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
                Around(t.vec3Keys, time, a, b, f, hintOf(i));
                const Vec3 v =
                    a == b ? t.vec3Keys[a].value : glm::mix(t.vec3Keys[a].value, t.vec3Keys[b].value, f);
                if (t.property == Property::Position)
                    target->transform().SetLocalPosition(v);
                else
                    target->transform().SetLocalScale(v);
                break;
            }
            case Property::Rotation:
                if (t.quatKeys.empty()) break;
                Around(t.quatKeys, time, a, b, f, hintOf(i));
                target->transform().SetLocalRotation(a == b ? t.quatKeys[a].value
                                                            : Blend(t.quatKeys[a].value, t.arcs[a], f));
                break;
            case Property::Active: {
                if (t.boolKeys.empty()) break;
                Around(t.boolKeys, time, a, b, f, hintOf(i));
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
