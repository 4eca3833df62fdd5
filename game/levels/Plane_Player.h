// Marks the player's flying craft.
#pragma once

#include "engine/core/GameObject.h"

class Plane_Player : public eng::Behaviour {};
