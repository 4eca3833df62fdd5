// A light source: directional (sun; its forward axis is the light direction) or point (range).
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"

namespace eng {

class Light : public Behaviour {
  public:
    enum class Type { Directional, Point, Spot };
    enum class Shadows { None, Hard, Soft };

    Type type = Type::Directional;
    Color color = Color::White();
    float intensity = 1.f;
    float range = 10.f;      // point and spot
    float spotAngle = 30.f;  // spot, degrees
    Shadows shadows = Shadows::None;
    float shadowStrength = 1.f;

    // The direction the light travels (directional and spot lights).
    Vec3 direction() const { return transform().forward(); }

    // Active and enabled lights in the order they were enabled.
    static const std::vector<Light*>& All();

    void OnEnable() override { listing_.Join(this); }
    void OnDisable() override { listing_.Leave(); }

  private:
    detail::Listing<Light> listing_;
};

}  // namespace eng
