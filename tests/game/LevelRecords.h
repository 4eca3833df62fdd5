// The level records with their kinds as the shipped levels file gives them, under an inactive level
// handler: a game test that sets GameConstants::currentLevel plays a level of that kind.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "game/levels/LevelHandler.h"

inline LevelHandler* AddLevelRecords(int count = 18) {
    eng::GameObject* root = eng::GameObject::Create("LevelRecords");
    root->SetActive(false);
    auto* handler = root->AddComponent<LevelHandler>();
    for (int level = 0; level < count; ++level) {
        eng::GameObject* o = eng::GameObject::Create("Level" + std::to_string(level), root);
        o->SetActive(false);
        auto* m = o->AddComponent<LevelModel>();
        m->car = level == 2 || level == 4 || level == 6 || level == 8;
        m->battle = level >= 12;
        m->timer = level <= 11;
        m->flyingCar = m->car || level == 9;
        m->landingZones = level == 2 || level == 4 || level == 6 || level == 9;
        m->clockRate = level > 13 ? 0.5f : 1.f;
        m->waveHeal = level == 17 ? 10 : 20;
    }
    return handler;
}
