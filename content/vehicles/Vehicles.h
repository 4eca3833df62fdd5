// The city's vehicles: low-poly saloons, hatchbacks, taxis, vans, police cars, ambulances and fire
// engines, each a body with separate wheels that turn on a looping "spin" clip. Traffic drives them,
// the missions park them at their scenes; meshes and materials are built once per process.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"

namespace content {

enum class VehicleKind { Sedan, Hatchback, Taxi, Van, PoliceCar, Ambulance, FireEngine };

struct Vehicle {
    eng::GameObject* root = nullptr;
    std::vector<eng::Animation*> wheelAnims;  // one per wheel, clip "spin" (not playing until asked)
};

// Places a vehicle under `parent` with its wheels on the ground at `pos`, facing `yawDeg` (0 is +z).
// The root carries a box collider round the body on the "Props" layer. A wrecked vehicle is
// crumpled at the front, scorched, tilted on a burst tyre, its lights dead and smoke rising from it.
// Ordinary cars and vans take a paint picked from the name, so the same name always looks the same.
Vehicle AddVehicle(eng::GameObject* parent, const std::string& name, VehicleKind kind, eng::Vec3 pos,
                   float yawDeg, bool wrecked = false);

// The size of a kind's collider box (width, height, length), for placing triggers round it.
eng::Vec3 VehicleSize(VehicleKind kind);

}  // namespace content
