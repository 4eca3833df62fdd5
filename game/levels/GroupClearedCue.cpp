/*
 * Checks the group's direct children each frame; done is set before onCleared runs, so it cannot
 * run twice.
 */
#include "game/levels/GroupClearedCue.h"

void GroupClearedCue::Update() {
    eng::GameObject* g = group.get();
    if (done || !g || !g->activeInHierarchy() || g->childCount() == 0) return;
    for (int i = 0; i < g->childCount(); ++i)
        if (g->GetChild(i)->activeSelf()) return;
    done = true;
    if (onCleared) onCleared();
}
