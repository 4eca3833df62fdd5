// What the fight tells the player beside the bars: a red flash over the screen as strong as the hit
// that was taken, a marker on a ring around the crosshair pointing where it came from (it keeps
// pointing there while the view turns), and a shake of the view scaled to the hit; for the flying
// car, a flash along the screen's edges with a warning tone while a wall is close, and again when it
// scrapes one; and a short line for what happened out there ("ENEMY CRASHED"). It all runs on real
// time, so it reads the same in slow motion, and it draws nothing once the level has ended.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Texture.h"

namespace eng {
class AudioSource;
class Camera;
class Image;
class Text;
}  // namespace eng

class HeroControllerExtension;

class HitFeedback : public eng::Behaviour {
  public:
    eng::Ref<eng::Image> flash;   // fills the screen; its alpha follows the last hit
    eng::Ref<eng::Image> marker;  // the direction marker, moved around the ring
    // The marker drawn pointing at evenly spaced angles, clockwise from straight up.
    std::vector<eng::TexturePtr> markerSprites;
    eng::Ref<eng::Image> edges;  // a frame along the screen's edges: the wall warning
    eng::Ref<eng::Text> line;    // the short line under the kill counter
    eng::Ref<eng::AudioSource> sound;
    eng::AudioClipPtr warnClip;                     // a wall ahead
    eng::AudioClipPtr scrapeClip;                   // a wall met
    eng::Ref<HeroControllerExtension> robotHealth;  // what a hit on the robot is a share of

    float markerRadius = 210.f;  // canvas pixels from the screen's centre
    float flashSeconds = 0.45f;
    float markerSeconds = 1.8f;
    float lineSeconds = 2.5f;
    float shakeDegrees = 2.2f;  // the view's turn at a hit of the whole armour
    float warnRepeatSeconds = 1.4f;

    // A hit on the robot of `damage` health; where from, when the shooter is known. A hit that the
    // robot's armour did not take (the level over) shows nothing.
    static void RobotHit(float damage, std::optional<eng::Vec3> from);
    // A hit on the flying car of `share` of its whole armour.
    static void CraftHit(float share, std::optional<eng::Vec3> from);
    // Scenery within reach of the flying car this frame: 0 far, 1 about to touch.
    static void WallNear(float urgency);
    // The flying car met scenery, for `share` of its armour.
    static void Scraped(float share);
    // A blast or a knock near the player: shakes the view by `strength` (1 is a hit of the whole
    // armour).
    static void Shake(float strength);
    static void Say(const std::string& text);
    static HitFeedback* current() { return current_.get(); }

    float flashAlpha() const;
    bool markerShown() const;
    float markerAngle() const { return markerAngle_; }  // degrees clockwise from straight ahead
    float edgeAlpha() const;
    float shake() const { return shake_; }
    const std::string& lineShown() const { return lineText_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void Take(float share, std::optional<eng::Vec3> from);
    void Warn(bool scrape);
    void Place();
    void ShakeView(float dt);

    static inline eng::Ref<HitFeedback> current_;
    double now_ = 0.0;
    double hitAt_ = -1e9, lineUntil_ = -1e9, warnedAt_ = -1e9, scrapedAt_ = -1e9;
    float flashPeak_ = 0.f;
    std::optional<eng::Vec3> from_;
    float markerAngle_ = 0.f;
    float wall_ = 0.f;  // urgency of the wall ahead, fading out when no longer reported
    float shake_ = 0.f;
    std::string lineText_;
    eng::Ref<eng::Camera> shaken_;
};
