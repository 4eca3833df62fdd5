// A sound manager with every source it names, each with a one-second clip of its own.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/frontend/SoundManager.h"

// Pairs source names with pointers to the SoundManager members that hold them, and builds a
// manager for tests from that table. The builder walks the rows, gives each a child object with
// its own audio source, and stores the source through the member pointer. A member without a row
// stays unassigned in the built manager, so a new source needs a row here before a test can use
// it.
inline std::vector<std::pair<std::string, eng::Ref<eng::AudioSource> SoundManager::*>> SoundSources() {
    using S = SoundManager;
    return {{"gp", &S::gp},
            {"mm", &S::mm},
            {"ss", &S::ss},
            {"rocketFireSound", &S::rocketFireSound},
            {"miniGunFireSound", &S::miniGunFireSound},
            {"blastSound", &S::blastSound},
            {"enemyDieSound", &S::enemyDieSound},
            {"enemyFireSound", &S::enemyFireSound},
            {"buttonClickSound", &S::buttonClickSound},
            {"robotDeath", &S::robotDeath},
            {"ignitionFailure", &S::ignitionFailure},
            {"carEngine", &S::carEngine},
            {"carCrash", &S::carCrash},
            {"dialogueBox", &S::dialogueBox},
            {"levelComplete", &S::levelComplete},
            {"levelFail", &S::levelFail},
            {"ouch", &S::ouch},
            {"flyTakeOff", &S::flyTakeOff},
            {"flying", &S::flying},
            {"coinSound", &S::coinSound},
            {"stampSound", &S::stampSound},
            {"warningBeep", &S::warningBeep},
            {"robotOff", &S::robotOff},
            {"spark", &S::spark},
            {"claimReward", &S::claimReward},
            {"scrollSound", &S::scrollSound},
            {"metalSound", &S::metalSound}};
}

// Call while a scene is being built.
inline SoundManager* BuildSoundManager(eng::GameObject* parent = nullptr) {
    eng::GameObject* root = eng::GameObject::Create("SoundManager", parent);
    auto* sm = root->AddComponent<SoundManager>();
    for (auto& [name, member] : SoundSources()) {
        auto* src = eng::GameObject::Create(name, root)->AddComponent<eng::AudioSource>();
        // The clip carries the row's name, and its length matters to tests that wait for a shot to
        // end.
        src->SetClip(eng::AudioClip::Silent(name, 1.0));
        // The member pointer picks the field to fill, so a single loop serves sources of every
        // name in the table.
        sm->*member = src;
    }
    return sm;
}
