#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"

namespace eng {

// The queries and the matrix live with the world in PhysicsWorld.cpp.

Transform* RaycastHit::transform() const {
    return gameObject ? &gameObject->transform() : nullptr;
}
Transform* Collision::transform() const {
    return gameObject ? &gameObject->transform() : nullptr;
}

}  // namespace eng
