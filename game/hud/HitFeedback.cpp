#include "game/hud/HitFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/HeroControllerExtension.h"
#include "game/state/GameConstants.h"

namespace {

bool LevelOver() {
    return GameConstants::levelComplete || GameConstants::levelFailed;
}

void Show(eng::Behaviour* b, bool on) {
    if (b && b->gameObject()->activeSelf() != on) b->gameObject()->SetActive(on);
}

}  // namespace

void HitFeedback::RobotHit(float damage, std::optional<eng::Vec3> from) {
    HitFeedback* f = current();
    if (!f || LevelOver() || damage <= 0.f) return;
    const HeroControllerExtension* robot = f->robotHealth.get();
    float total = robot && robot->totalHealth > 0.f ? robot->totalHealth : 100.f;
    f->Take(damage / total, from);
}

void HitFeedback::CraftHit(float share, std::optional<eng::Vec3> from) {
    if (HitFeedback* f = current(); f && !LevelOver() && share > 0.f) f->Take(share, from);
}

void HitFeedback::WallNear(float urgency) {
    HitFeedback* f = current();
    if (!f || LevelOver()) return;
    urgency = std::clamp(urgency, 0.f, 1.f);
    if (urgency > 0.f && f->wall_ <= 0.f) f->Warn(false);
    f->wall_ = std::max(f->wall_, urgency);
}

void HitFeedback::Scraped(float share) {
    HitFeedback* f = current();
    if (!f || LevelOver()) return;
    f->Warn(true);
    f->wall_ = 1.f;
    f->scrapedAt_ = f->now_;
    f->shake_ = std::max(f->shake_, std::clamp(0.25f + 2.f * share, 0.f, 1.f));
}

void HitFeedback::Shake(float strength) {
    if (HitFeedback* f = current(); f && !LevelOver())
        f->shake_ = std::max(f->shake_, std::clamp(strength, 0.f, 1.f));
}

void HitFeedback::Say(const std::string& text) {
    HitFeedback* f = current();
    if (!f || LevelOver()) return;
    f->lineText_ = text;
    f->lineUntil_ = f->now_ + f->lineSeconds;
    if (eng::Text* t = f->line.get()) {
        t->text = text;
        Show(t, true);
    }
}

void HitFeedback::Take(float share, std::optional<eng::Vec3> from) {
    // Even a graze reads; a hit of a third of the armour or more is as loud as it gets.
    flashPeak_ = std::clamp(0.3f + 1.2f * share, 0.3f, 0.7f);
    hitAt_ = now_;
    if (from) from_ = from;
    shake_ = std::max(shake_, std::clamp(0.2f + 2.5f * share, 0.f, 1.f));
}

void HitFeedback::Warn(bool scrape) {
    if (now_ - warnedAt_ < (scrape ? 0.25 : warnRepeatSeconds)) return;
    warnedAt_ = now_;
    if (eng::AudioSource* s = sound.get())
        if (eng::AudioClipPtr clip = scrape ? scrapeClip : warnClip)
            s->PlayOneShot(clip, scrape ? 1.f : 0.7f);
}

float HitFeedback::flashAlpha() const {
    float t = static_cast<float>(now_ - hitAt_) / flashSeconds;
    if (t < 0.f || t >= 1.f) return 0.f;
    return flashPeak_ * (1.f - t) * (1.f - t);
}

bool HitFeedback::markerShown() const {
    return from_.has_value() && now_ - hitAt_ < markerSeconds;
}

float HitFeedback::edgeAlpha() const {
    if (wall_ <= 0.f) return 0.f;
    // A pulse that quickens as the wall comes closer; a scrape lights the frame fully for a moment.
    float pulse = 0.55f + 0.45f * std::sin(static_cast<float>(now_) * (8.f + 10.f * wall_));
    float a = (0.25f + 0.45f * wall_) * pulse;
    if (now_ - scrapedAt_ < 0.3) a = 0.85f;
    return std::clamp(a, 0.f, 0.85f);
}

void HitFeedback::OnEnable() {
    current_ = this;
    now_ = eng::Time::unscaledTimeD();
    Show(flash.get(), false);
    Show(marker.get(), false);
    Show(edges.get(), false);
    Show(line.get(), false);
}

void HitFeedback::OnDisable() {
    if (current_.get() == this) current_ = nullptr;
    if (eng::Camera* cam = shaken_.get()) cam->viewShake = eng::Quat(1.f, 0.f, 0.f, 0.f);
    shaken_ = nullptr;
    shake_ = 0.f;
}

void HitFeedback::LateUpdate() {
    const float dt = eng::Time::unscaledDeltaTime();
    now_ = eng::Time::unscaledTimeD();
    if (LevelOver()) {
        // Under the end-of-level dialog nothing of the fight is left on screen.
        hitAt_ = lineUntil_ = -1e9;
        wall_ = shake_ = 0.f;
    }
    if (eng::Image* f = flash.get()) {
        float a = flashAlpha();
        f->color.a = a;
        Show(f, a > 0.003f);
    }
    Place();
    if (eng::Image* e = edges.get()) {
        float a = edgeAlpha();
        e->color.a = a;
        Show(e, a > 0.003f);
    }
    // Reported every frame the wall is near; it fades within a quarter of a second once it is not.
    wall_ = std::max(0.f, wall_ - dt * 4.f);
    if (eng::Text* t = line.get(); t && now_ >= lineUntil_) {
        Show(t, false);
        lineText_.clear();
    }
    ShakeView(dt);
}

// The marker keeps pointing at where the hit came from as the view turns: the bearing is taken from
// the camera on top each frame, straight ahead at the top of the ring, clockwise.
void HitFeedback::Place() {
    eng::Image* m = marker.get();
    if (!m) return;
    eng::Camera* cam = eng::Camera::Top();
    if (!markerShown() || !cam) {
        Show(m, false);
        return;
    }
    const eng::Transform& t = cam->transform();
    eng::Vec3 to = *from_ - t.position();
    float x = glm::dot(to, t.right()), z = glm::dot(to, t.forward());
    if (x * x + z * z < 1e-6f) z = 1.f;
    markerAngle_ = glm::degrees(std::atan2(x, z));
    float rad = glm::radians(markerAngle_);
    if (auto* rt = m->gameObject()->GetComponent<eng::RectTransform>())
        rt->anchoredPosition = {std::sin(rad) * markerRadius, std::cos(rad) * markerRadius};
    if (!markerSprites.empty()) {
        const float step = 360.f / static_cast<float>(markerSprites.size());
        int k = static_cast<int>(std::lround(markerAngle_ / step));
        k = ((k % static_cast<int>(markerSprites.size())) + static_cast<int>(markerSprites.size())) %
            static_cast<int>(markerSprites.size());
        m->sprite = markerSprites[static_cast<size_t>(k)];
    }
    float age = static_cast<float>(now_ - hitAt_) / markerSeconds;
    m->color.a = std::clamp(1.2f * (1.f - age), 0.f, 0.95f);
    Show(m, true);
}

// A turn of the view that dies away in about half a second; its wobble comes from the clock, not the
// game's random numbers, so a seeded run plays the same with or without hits on screen.
void HitFeedback::ShakeView(float dt) {
    eng::Camera* cam = eng::Camera::Top();
    if (eng::Camera* old = shaken_.get(); old && old != cam) old->viewShake = eng::Quat(1.f, 0.f, 0.f, 0.f);
    shaken_ = cam;
    if (!cam) return;
    shake_ = std::max(0.f, shake_ - dt * 2.f);
    if (shake_ <= 0.f) {
        cam->viewShake = eng::Quat(1.f, 0.f, 0.f, 0.f);
        return;
    }
    const float s = now_ > 0.0 ? static_cast<float>(now_) : 0.f;
    const float amp = shakeDegrees * shake_ * shake_;
    eng::Vec3 euler(amp * std::sin(s * 47.f) * 0.7f, amp * std::sin(s * 39.f + 1.3f),
                    amp * std::sin(s * 31.f + 2.1f) * 0.5f);
    cam->viewShake = glm::quat(glm::radians(euler));
}
