// Warns the flying car's pilot before scenery costs armour: while a wall lies within `warnSeconds` of
// flight ahead, or closer than `sideClearance` beside the craft, the HUD flashes the screen's edges
// and sounds a tone, the more urgently the closer it is.
#pragma once

#include "engine/core/GameObject.h"

class CraftWallWarning : public eng::Behaviour {
  public:
    int aheadMask = ~(1 << 2);  // what a craft flies into
    int sideMask = ~(1 << 2);   // what it scrapes along (not the ground it skims)
    float warnSeconds = 1.1f;
    float sideClearance = 3.5f;  // metres beyond the craft's half width
    float halfWidth = 2.4f;
    float minSpeed = 5.f;  // slower than this nothing is dangerous

    float urgency() const { return urgency_; }
    void Update() override;

  private:
    float urgency_ = 0.f;
};
