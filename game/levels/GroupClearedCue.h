// A mission's cue for "the gang is down": once every object under `group` has been switched off
// (each criminal leaves its body behind and goes), it runs `onCleared` once. A group that has not
// been switched on yet, or has no members, is not cleared.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"

class GroupClearedCue : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> group;
    std::function<void()> onCleared;
    bool done = false;

    void Update() override;
};
