// Where a UI element sits: a rectangle anchored to its parent's rectangle. UI space is in canvas
// pixels (reference units), origin at the bottom-left of the canvas, y up.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 position() const { return {x, y}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included: a press exactly on a border still counts.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Behaviour {
  public:
    // Fractions of the parent rectangle; equal min and max anchor a point, different ones stretch.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point of this rectangle (fraction of its size) that anchoredPosition places and that
    // the object's localScale scales about.
    Vec2 pivot{0.5f, 0.5f};
    // Pivot offset from the anchor reference point (the pivot-weighted point of the anchor box).
    Vec2 anchoredPosition{0.f, 0.f};
    // Size minus the anchor box size: the size itself when both anchors coincide.
    Vec2 sizeDelta{100.f, 100.f};

    // This rectangle in the space of `parentRect`, before this object's own scale.
    Rect ComputeRect(const Rect& parentRect) const;

    // Fills the parent exactly.
    void Stretch() {
        anchorMin = {0.f, 0.f};
        anchorMax = {1.f, 1.f};
        anchoredPosition = {0.f, 0.f};
        sizeDelta = {0.f, 0.f};
    }

    // The rectangle in canvas pixels for the screen size the UI system was given, scales of the
    // object and its ancestors applied. Empty when the object is not under a canvas.
    Rect canvasRect() const;
};

}  // namespace eng
