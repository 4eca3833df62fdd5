// The game's sounds made from code: short procedural effects, the menus' two music loops, a gameplay
// loop for each kind of level (story "gp", "gpBattle", "gpAir", "gpTutorial") and the stings at a
// level's end, so no audio file ships with the game. Each clip is made once per build (then kept in the asset
// cache) and shared by every load.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content {

class ClipSynth {
  public:
    static constexpr int SampleRate = 22050;

    // The clip for a sound manager source, by the source's field name ("gp", "blastSound", ...), a
    // gameplay loop by its name, or one of the player's world sounds ("robotStep", "jetEngine", "wind").
    // Throws std::out_of_range for a name it does not make.
    static eng::AudioClipPtr Get(const std::string& name);
    // Whether the source plays its clip in a loop.
    static bool Loops(const std::string& name);
    // Every name Get knows, music first.
    static const std::vector<std::string>& Names();

    // Keeps the clips made so far in the asset cache (content/services/AssetCache.h) when any were
    // made since it was read: the next start reads them instead of making them.
    static void StoreCache();
    // Forgets the clips held; the next Get reads the asset cache again (tests).
    static void ForgetCache();
};

}  // namespace content
