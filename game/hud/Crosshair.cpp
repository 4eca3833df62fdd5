/*
 * Shows or hides the aiming mark and recolours its strokes on each late update. The target state
 * is worked out afresh each time, and one gun aimed at an enemy is enough to set it.
 */
#include "game/hud/Crosshair.h"

#include "engine/ui/Image.h"
#include "game/hud/DialogInputLock.h"
#include "game/weapons/MiniGun_FireScript_Handler.h"

void Crosshair::LateUpdate() {
    if (eng::GameObject* m = mark.get()) {
        const bool shown = !DialogInputLock::Locked();
        if (m->activeSelf() != shown) m->SetActive(shown);
    }
    onEnemy_ = false;
    for (const auto& ref : guns)
        if (MiniGun_FireScript_Handler* gun = ref.get(); gun && gun->aimedEnemy()) onEnemy_ = true;
    for (const auto& ref : strokes)
        if (eng::Image* img = ref.get()) img->color = onEnemy_ ? onTarget : idle;
}
