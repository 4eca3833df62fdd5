// How much a frame may cost: the GRAPHICS option's level and the share of the window the 3D scene
// is drawn at. The windowed front sets them (from the options, or from the frame times it measures
// when the player leaves the choice to the game); effects read them to pick their cheaper forms.
// Headless runs and tests draw nothing and see High at full scale.
#pragma once

#include <algorithm>

namespace eng {

enum class GraphicsQuality { Low = 0, Medium = 1, High = 2 };

class Graphics {
  public:
    static GraphicsQuality quality() { return quality_; }
    static void SetQuality(GraphicsQuality q) { quality_ = q; }
    static bool AtLeast(GraphicsQuality q) { return quality_ >= q; }

    // 0.5 .. 1 of the window's width and height.
    static float renderScale() { return renderScale_; }
    static void SetRenderScale(float s) { renderScale_ = std::clamp(s, 0.5f, 1.f); }

    static const char* Name(GraphicsQuality q) {
        return q == GraphicsQuality::Low ? "LOW" : q == GraphicsQuality::Medium ? "MEDIUM" : "HIGH";
    }

  private:
    static inline GraphicsQuality quality_ = GraphicsQuality::High;
    static inline float renderScale_ = 1.f;
};

}  // namespace eng
