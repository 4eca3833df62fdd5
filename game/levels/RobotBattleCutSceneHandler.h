// Marks a robot battle's opening cut-scene object (its camera and actors).
#pragma once

#include "engine/core/GameObject.h"

class RobotBattleCutSceneHandler : public eng::Behaviour {};
