// Keeps a number of flying objects up: every frame of play it counts, and when fewer than `enemyCount`
// objects carry its template's tag and enough frames have passed, it puts up a copy above itself
// with a little spread and a randomly stretched width. The spawner itself is not seen.
#pragma once

#include "engine/core/GameObject.h"

class Spawner : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> Objectman;  // the template; its tag identifies the copies
    float timeSpawn = 0.f;                // game time since the last copy, in 60ths of a second
    int timeSpawnMax = 0;                 // 60ths of a second between copies; below 1 means 10
    float enemyCount = 1.f;               // how many copies to keep
    int radiun = 0;                       // horizontal spread, metres either way

    void Start() override;
    void Update() override;
};
