// Keeps the player's controls off the robot while one of the level's dialogs is open or the world is
// paused. The input mapping asks Allows() before a key or pad button presses a control and feeds no
// walking or looking while Locked(); a control held down when a dialog opens is let go, so the guns
// stop and the robot stops walking. The dialogs' own buttons, and everything that is not a control,
// keep taking keys.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace eng {
class Button;
}

class DialogInputLock : public eng::Behaviour {
  public:
    // Any of them active in the hierarchy locks the controls.
    std::vector<eng::Ref<eng::GameObject>> dialogs;
    // The roots of the control sets and buttons that drive the robot, the car and the flying car.
    std::vector<eng::Ref<eng::GameObject>> controls;

    // A dialog is open or the world all but stands still (the pause), in the level being played.
    static bool Locked();
    // Whether a key or pad button may press `button` now: anything but a control while locked.
    static bool Allows(const eng::Button& button);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    bool LockedNow() const;
    bool IsControl(const eng::GameObject& o) const;
    void LetGo();

    static inline eng::Ref<DialogInputLock> current_;
    bool wasLocked_ = false;
};
