// Marks the level's enemy aircraft counter; the latest one created registers itself for the others.
#pragma once

#include "engine/core/GameObject.h"

class EnemyPlaneCounter : public eng::Behaviour {
  public:
    static inline eng::Ref<EnemyPlaneCounter> instance;
    void Awake() override { instance = this; }
};
