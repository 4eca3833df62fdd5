// Puts the gameplay loop for the kind of level being played on the sound manager's gameplay source
// before it starts: the story's, the robot battles', the air fight's or the tutorial's. One sits on the
// level handler (chosen by the level number) and one on the tutorial's root; each picks as its
// object comes to life, which is before the hub or the tutorial switch the music on.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace content {

class LevelMusic : public eng::Behaviour {
  public:
    eng::Ref<eng::AudioSource> source;
    // The loop's clip name by level number; levels past the end take `fallback`.
    std::vector<std::string> clipByLevel;
    // The clip when no level number applies (the tutorial) or the table has no entry.
    std::string fallback = "gp";
    bool byLevel = true;

    // The clip this component would put on the source now.
    std::string ClipName() const;
    void OnEnable() override;
};

// The kind of level a record is, as its music: "gpBattle" for a robot battle, "gpAir" for a level
// fought in the air, else "gp".
std::string MusicForLevel(bool battle, bool air);

}  // namespace content
