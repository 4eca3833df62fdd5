#include "game/camera/CutSceneCamera.h"

void CutSceneCamera::OnEnable() {
    if (!counted_) ++active_, counted_ = true;
}

void CutSceneCamera::OnDisable() {
    if (counted_) --active_, counted_ = false;
}

void CutSceneCamera::LateUpdate() {
    if (eng::GameObject* target = lookAt.get()) transform().LookAt(target->transform().position());
}
