// The attract mode of the windowed game: after a minute on the main menu with no input the player
// bot plays a level by itself, as a demo, one level after another with the main menu between them,
// and the player's first key, click, touch or pad button hands the game back to the main menu. The
// demo plays on a throw-away session of the store: the coins it wins, the levels it unlocks and
// whatever else it sets never reach the file, and the player's own progress is back, untouched, the
// moment the demo ends.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace bot {

class Autoplay;

class AttractMode {
  public:
    static constexpr double kIdleSeconds = 60.0;
    // The story levels the demo shows, in turn (a fight, a raid, a rescue, the plaza robots).
    static constexpr int kLevels[] = {0, 3, 5, 10};

    explicit AttractMode(uint64_t seed);
    ~AttractMode();
    AttractMode(const AttractMode&) = delete;
    AttractMode& operator=(const AttractMode&) = delete;

    // Before each frame: `moved` when the player moved the mouse, a finger or a stick since the last
    // call (that keeps the menu awake). Starts the demo once the menu has been idle long enough,
    // plays it, and ends it a moment after its level has ended.
    void BeforeFrame(bool moved);
    // A key, a click, a touch or a pad button: ends a running demo and returns true (the press is
    // spent on that and reaches nothing else); otherwise only keeps the menu awake.
    bool OnPress();
    // Ends a running demo at once and puts the real progress back, without going to the menu (the
    // window is closing).
    void Abandon();

    bool playing() const { return demo_ != nullptr; }
    int level() const { return level_; }

  private:
    void Start(double now);
    void End(bool toMenu);
    static bool OnMainMenu();

    uint64_t seed_;
    std::unique_ptr<Autoplay> demo_;
    double idleSince_ = -1.0;
    int next_ = 0;
    int level_ = -1;
    int keptLevel_ = 0, keptRobot_ = 0;
};

}  // namespace bot
