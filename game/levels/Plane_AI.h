// Marks an object as an enemy aircraft of the level.
#pragma once

#include "engine/core/GameObject.h"

class Plane_AI : public eng::Behaviour {};
