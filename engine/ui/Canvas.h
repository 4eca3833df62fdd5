// The root of a screen-space UI: its rectangle is the whole screen measured in reference units,
// scaled with the screen. Canvases draw in sortOrder (higher on top), ties in hierarchy order.
// A canvas below another canvas is an ordinary element of it (its sortOrder is not used).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {

class Canvas : public Behaviour {
  public:
    Vec2 referenceResolution{1920.f, 1080.f};
    // How the scale follows the screen: 0 matches the width, 1 the height, between blends them
    // logarithmically (so a wider phone widens the canvas instead of shrinking everything).
    float matchWidthOrHeight = 0.5f;
    // Expand: the scale is the smaller of width and height against the reference, so the whole
    // reference rectangle always fits and the canvas only grows the other way. Corners anchored by a
    // layout made for 1920 x 1080 then never meet, from 4:3 to 21:9 and on short wide windows.
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    int sortOrder = 0;

    // The player's UI-scale setting, over every canvas: it multiplies the scale factor, so the canvas
    // measures fewer canvas pixels and anchored elements still reach the screen's edges.
    static inline float uiScale = 1.f;
    // The room (canvas pixels) this canvas's layout needs: the UI scale is held back so the canvas
    // never measures less than this, and a screen made for it keeps every control in the window
    // whatever scale the player picked. Zero on an axis leaves that axis unlimited.
    Vec2 fitSize{0.f, 0.f};

    // Screen pixels per canvas pixel.
    float ScaleFactor(float screenW, float screenH) const;
    // The canvas rectangle's size in canvas pixels.
    Vec2 CanvasSize(float screenW, float screenH) const;
};

}  // namespace eng
