#include "content/services/LevelMusic.h"

#include "content/services/ClipSynth.h"
#include "game/state/GameConstants.h"

namespace content {

std::string MusicForLevel(bool battle, bool air) {
    if (battle) return "gpBattle";
    return air ? "gpAir" : "gp";
}

std::string LevelMusic::ClipName() const {
    if (!byLevel) return fallback;
    const int level = GameConstants::currentLevel;
    if (level < 0 || static_cast<size_t>(level) >= clipByLevel.size()) return fallback;
    return clipByLevel[static_cast<size_t>(level)];
}

void LevelMusic::OnEnable() {
    eng::AudioSource* s = source.get();
    if (!s) return;
    eng::AudioClipPtr clip = ClipSynth::Get(ClipName());
    if (s->clip() == clip) return;
    // A loop already playing (a restart that kept the source) goes on with the new one.
    const bool playing = s->isPlaying();
    s->SetClip(std::move(clip));
    if (playing) s->Play();
}

}  // namespace content
