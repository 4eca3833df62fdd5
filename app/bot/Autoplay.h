// The player bot: plays the level on screen through the player's own inputs only (the stick and look
// axes, the HUD's buttons by label), reading what a player sees: the view, what stands in line of sight,
// the HUD and the minimap's blips and beacons. It walks with a navigation mesh of the level's static
// colliders, drives the car and flies the robot or the flying car as the level offers them, and aims
// with the limits of a person of its skill: a reaction time, a top turn rate, an aim that wanders.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace bot {

enum class Skill { Novice, Average, Expert, Idle, Rockets };

// "novice", "average", "expert", "idle" (confirms the dialogs and never moves: the balance's
// baseline) or "rockets" (never moves or aims, only presses the rocket button whenever it is up: no
// level may fall to that); false for anything else.
bool ParseSkill(const std::string& name, Skill& out);
const char* SkillName(Skill s);

// What a run of the bot came to, as the balance table reads it.
struct Outcome {
    int level = -1;  // the tutorial's is -1
    bool won = false, failed = false;
    double endedAt = -1.0;   // game seconds from the player's first control to the end; -1 while on
    double playedFor = 0.0;  // game seconds of control so far
    float armourLost = 0.f;  // of the robot's 100 (and the flying car's), summed
    int kills = 0;
    int wavesCleared = 0;
    std::string Line() const;  // one line, "autoplay: ..."
};

class Autoplay {
  public:
    Autoplay(Skill skill, uint64_t seed);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Looks at the screen and sets this frame's inputs; call before each frame.
    void BeforeFrame();
    // Lets go of every input it holds (attract mode ends on the player's first touch).
    void Release();

    const Outcome& outcome() const;
    // The level has ended (won or lost) this long ago, in real seconds; empty while it runs.
    std::optional<double> endedAgo() const;
    Skill skill() const;

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace bot
