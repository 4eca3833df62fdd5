// A UI picture: a sprite (or a flat colour without one), optionally drawn partly filled, as the
// game's health, timer, stamina and cooldown bars are.
#pragma once

#include "engine/core/Texture.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin for Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

    TexturePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1 on every write (NaN reads as 0), so a bar never over- or underflows.
    void SetFillAmount(float v) { fillAmount_ = v > 0.f ? (v < 1.f ? v : 1.f) : 0.f; }

  private:
    float fillAmount_ = 1.f;
};

}  // namespace eng
