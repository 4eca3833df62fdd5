#include "app/front/QualityPicker.h"

#include <algorithm>
#include <cstdio>

namespace front {

const std::vector<int>& QualityPicker::Scales() {
    static const std::vector<int> scales = {100, 85, 70, 50};
    return scales;
}

void QualityPicker::Start(Choice start, bool pickQuality, bool pickScale) {
    choice_ = start;
    pickQuality_ = pickQuality;
    pickScale_ = pickScale;
    steppedDown_ = false;
    settle_ = kSettle;
    window_.clear();
}

bool QualityPicker::StepDown() {
    using Q = eng::GraphicsQuality;
    // The level first: it costs the look less than a blurred picture does.
    if (pickQuality_ && choice_.quality != Q::Low) {
        choice_.quality = static_cast<Q>(static_cast<int>(choice_.quality) - 1);
        return true;
    }
    if (pickScale_) {
        const auto& s = Scales();
        auto it = std::find_if(s.begin(), s.end(), [&](int v) { return v < choice_.scale; });
        if (it != s.end()) {
            choice_.scale = *it;
            return true;
        }
    }
    return false;
}

bool QualityPicker::StepUp() {
    using Q = eng::GraphicsQuality;
    if (pickScale_ && choice_.scale < 100) {
        const auto& s = Scales();
        auto it = std::find_if(s.rbegin(), s.rend(), [&](int v) { return v > choice_.scale; });
        choice_.scale = it != s.rend() ? *it : 100;
        return true;
    }
    if (pickQuality_ && choice_.quality != Q::High) {
        choice_.quality = static_cast<Q>(static_cast<int>(choice_.quality) + 1);
        return true;
    }
    return false;
}

bool QualityPicker::AddFrame(double seconds) {
    if (!active()) return false;
    if (settle_ > 0) {
        --settle_;
        return false;
    }
    window_.push_back(seconds);
    if (static_cast<int>(window_.size()) < kWindow) return false;
    std::vector<double> sorted = window_;
    window_.clear();
    const size_t at = sorted.size() * 95 / 100;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
    const double p95 = sorted[at];
    bool changed = false;
    if (p95 > kBudget) {
        changed = StepDown();
        steppedDown_ = steppedDown_ || changed;
    } else if (p95 < kBudget * 0.4 && !steppedDown_) {
        changed = StepUp();
    }
    if (changed) settle_ = kSettle;
    return changed;
}

std::string QualityPicker::Format(const Choice& c) {
    return std::to_string(static_cast<int>(c.quality)) + ":" + std::to_string(c.scale);
}

QualityPicker::Choice QualityPicker::Parse(const std::string& text, Choice fallback) {
    int q = -1, s = -1;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d:%d%c", &q, &s, &tail) != 2 || q < 0 || q > 2 || s < 50 || s > 100)
        return fallback;
    return {static_cast<eng::GraphicsQuality>(q), s};
}

}  // namespace front
