/*
 * Swaps the player between robot and jet with two mirrored routines. Each one places the
 * destination, hides the source and its camera, starts the animation, waits, and then shows the
 * destination and its camera.
 */
#include "game/gameplay/PlayerPositionSwitching.h"

namespace {
void SetShown(const eng::Ref<eng::GameObject>& o, bool on) {
    if (eng::GameObject* g = o.get()) g->SetActive(on);
}
void TakePosition(const eng::Ref<eng::GameObject>& to, const eng::Ref<eng::GameObject>& from) {
    if (to && from) to->transform().SetPosition(from->transform().position());
}
}  // namespace

void PlayerPositionSwitching::ConvertyToJet() {
    StartRoutine(GetCurrentRobotPosition());
}

void PlayerPositionSwitching::ConvertyToRobot() {
    StartRoutine(GetCurrentJetPosition());
}

eng::Routine PlayerPositionSwitching::GetCurrentRobotPosition() {
    // The position is read once, before the wait, so the jet appears where the robot stood when
    // the change began.
    TakePosition(jet, robot);
    SetShown(robot, false);
    SetShown(robotcam, false);
    SetShown(robotToJet, true);
    co_await eng::Seconds(4);
    SetShown(jet, true);
    SetShown(jetcam, true);
}

eng::Routine PlayerPositionSwitching::GetCurrentJetPosition() {
    TakePosition(robot, jet);
    SetShown(jet, false);
    SetShown(jetcam, false);
    SetShown(jetToRobot, true);
    co_await eng::Seconds(4);
    SetShown(robot, true);
    SetShown(robotcam, true);
}
