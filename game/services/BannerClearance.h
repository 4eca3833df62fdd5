// Keeps a dialog's panel clear of the ad banners on screen: while a banner would cover part of it, the
// panel moves the shortest way that keeps it on screen (the pause dialog steps left of the large
// banner), and shrinks when no move is enough; with the banner gone it is back where it was built.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

class BannerClearance : public eng::Behaviour {
  public:
    // The gap kept to a banner and to the screen's edges, in canvas pixels.
    float margin = 24.f;

    void Awake() override;
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

  private:
    void Apply();
    // How far (canvas pixels) and by how much to shrink the panel, laid out at home, to clear them.
    float Clearance(eng::Vec2& offset) const;
    eng::Vec2 home_{0.f};
    eng::Vec3 homeScale_{1.f};
};
