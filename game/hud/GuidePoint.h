// A place the on-screen guide may send the player to while its object is active: the person to pick
// up, where to take them, a landing zone for the flying car, or where trouble is.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"

class GuidePoint : public eng::Behaviour {
  public:
    enum class Kind { PickUp, Destination, Landing, Danger };
    Kind kind = Kind::PickUp;
    std::string label;  // what the marker calls it ("HOSPITAL")
    eng::Color color{1.f, 1.f, 1.f, 1.f};
    float lift = 1.2f;  // metres above the object where the marker points

    // Points on active objects, in the order they were switched on.
    static const std::vector<GuidePoint*>& All();

    void OnEnable() override;
    void OnDisable() override;

  private:
    eng::detail::Listing<GuidePoint> listing_;
};
