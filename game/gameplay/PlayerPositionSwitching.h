// Hands the player over between the robot and a jet of its own: the destination takes the other's
// position (not its rotation), a transformation animation plays for 4 s, then the destination and its
// camera come up. Not bound to any HUD button in this game; kept for scenes that want it.
#pragma once

#include "engine/core/GameObject.h"

class PlayerPositionSwitching : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> robot, jet, jetcam, robotcam;
    eng::Ref<eng::GameObject> robotToJet, jetToRobot;  // the transformation animations; left active

    void ConvertyToJet();
    void ConvertyToRobot();

    eng::Routine GetCurrentRobotPosition();
    eng::Routine GetCurrentJetPosition();
};
