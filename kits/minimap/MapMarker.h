// A point of interest on the minimap: while its object is active the map shows a blip of `color` at
// the object's position (held at the picture's edge when the point lies beyond it), so switching the
// object off takes the blip away.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"

namespace kits {

class MapMarker : public eng::Behaviour {
  public:
    eng::Color color{0.2f, 1.f, 0.35f, 1.f};
    float size = 22.f;  // canvas pixels

    // Markers on active objects, in the order they were switched on.
    static const std::vector<MapMarker*>& All();

    void OnEnable() override;
    void OnDisable() override;

  private:
    eng::detail::Listing<MapMarker> listing_;
};

}  // namespace kits
