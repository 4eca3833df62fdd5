// Whether the player is playing right now: a level's HUD is up, its controls are handed over, and no
// dialog, pause or end-of-level slow motion stands in front of it. The windowed front captures the
// mouse for looking only then, and lets it go under every dialog.
#pragma once

class PlayFocus {
  public:
    static bool PlayerInControl();
};
