// The robots' authored data (content/data/robots.json): name, colours, attribute bars and price, in
// robot order. The portraits and the menu's backdrop use the colours.
#pragma once

#include <string>
#include <vector>

#include "content/frontend/Art.h"

namespace content {

struct RobotRecord {
    std::string name;
    art::RobotLook look;
    eng::Color carPaint;
    float stamina = 0, health = 0, energy = 0, power = 0;
    int cost = 0;
};

// Throws DataError naming the file and the field when the file is damaged.
std::vector<RobotRecord> LoadRobots();

}  // namespace content
