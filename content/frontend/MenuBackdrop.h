// The 3D scene behind the main menu: a plaza in the city at dusk, the player's robot standing in
// front of a low camera, the conversion burst, and the flying car that takes off in its place; after
// that opening the flying car comes back down as the robot and takes off again, over and over.
#pragma once

#include "content/frontend/RobotData.h"
#include "engine/core/GameObject.h"

namespace content {

struct MenuBackdrop {
    eng::GameObject* root = nullptr;       // the scenery, hidden when the menu is left
    eng::GameObject* groundcam = nullptr;  // the standing robot and the low camera on it
    eng::GameObject* converter = nullptr;  // the conversion burst, inactive until it plays
    eng::GameObject* flyingcar = nullptr;  // the flying car, inactive until the robot has converted
    eng::GameObject* showcase = nullptr;   // the looping showcase that follows the opening
};

// `robot` is the robot shown (0..3), `record` its data.
MenuBackdrop BuildMenuBackdrop(eng::GameObject* parent, int robot, const RobotRecord& record);

}  // namespace content
