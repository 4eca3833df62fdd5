// A sound as mono float samples; content synthesises or loads them and shares them between sources.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    // Samples kept elsewhere (the game's asset cache on disk) arrive through `fetch` when a device
    // asks for them; `keptCount` is how many there are meanwhile. ReleaseSamples lets them go again
    // once the device holds its copy.
    std::function<void(AudioClip&)> fetch;
    size_t keptCount = 0;

    size_t sampleCount() const { return samples.empty() && fetch ? keptCount : samples.size(); }
    // Seconds at normal pitch.
    double length() const { return sampleRate > 0 ? static_cast<double>(sampleCount()) / sampleRate : 0.0; }
    // True when `samples` holds the whole clip, fetching it first when it is kept elsewhere.
    bool EnsureSamples() {
        if (samples.empty() && fetch) fetch(*this);
        return samples.size() == sampleCount() || !fetch;
    }
    void ReleaseSamples() {
        if (!fetch || samples.empty()) return;
        keptCount = samples.size();
        samples.clear();
        samples.shrink_to_fit();
    }

    static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, std::vector<float> samples) {
        auto c = std::make_shared<AudioClip>();
        c->name = std::move(name);
        c->sampleRate = sampleRate;
        c->samples = std::move(samples);
        return c;
    }
    // Silence of the given length: placeholders and tests that only care about timing.
    static std::shared_ptr<AudioClip> Silent(std::string name, double seconds, int sampleRate = 8000) {
        size_t n = seconds > 0 ? static_cast<size_t>(seconds * sampleRate + 0.5) : 0;
        return Create(std::move(name), sampleRate, std::vector<float>(n, 0.f));
    }
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace eng
