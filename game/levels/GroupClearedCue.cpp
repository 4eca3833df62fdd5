#include "game/levels/GroupClearedCue.h"

#include "game/levels/CharacterDamage.h"
#include "game/state/GameConstants.h"

namespace {

// Switched off by its death, not merely hidden: the pause and the end-of-level dialogs hide every
// enemy, and a hidden gunman with health left is still standing.
bool Down(eng::GameObject* member) {
    if (auto* health = member->GetComponent<CharacterDamage>()) return health->hitPoints <= 0.f;
    return !member->activeSelf();
}

}  // namespace

void GroupClearedCue::Update() {
    eng::GameObject* g = group.get();
    if (done || !g || !g->activeInHierarchy() || g->childCount() == 0) return;
    // A level that has ended plays no more of its story.
    if (GameConstants::levelComplete || GameConstants::levelFailed) return;
    for (int i = 0; i < g->childCount(); ++i)
        if (!Down(g->GetChild(i))) return;
    done = true;
    if (onCleared) onCleared();
}
