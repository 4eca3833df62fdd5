/*
 * Counts the enabled cut-scene cameras in one shared total, so listeners hear only of the first
 * coming on and the last going off.
 */
#include "game/camera/CutSceneCamera.h"

void CutSceneCamera::OnEnable() {
    if (counted_) return;
    counted_ = true;
    if (++active_ == 1) AnyActiveChanged.Raise(true);
}

void CutSceneCamera::OnDisable() {
    if (!counted_) return;
    counted_ = false;
    if (--active_ == 0) AnyActiveChanged.Raise(false);
}

void CutSceneCamera::LateUpdate() {
    if (eng::GameObject* target = lookAt.get()) transform().LookAt(target->transform().position());
}
