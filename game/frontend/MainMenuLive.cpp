/*
 * Start opens the welcome panel if the bonus is unclaimed, then launches one timed routine that
 * switches the scene's objects on and off; each wait counts from the step before it.
 */
#include "game/frontend/MainMenuLive.h"

#include "engine/store/PlayerPrefs.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/SaveKeys.h"

void MainMenuLive::Start() {
    // A missing key reads as 0, so a new player gets the panel.
    if (eng::PlayerPrefs::GetInt(SaveKeys::welcomeBonus, 0) == 0) welcome_bonus->SetActive(true);
    StartRoutine(LiveSequence());
    CustomAnalytics::logDesignEvent("MainMenu_Scene_Start");
}

eng::Routine MainMenuLive::LiveSequence() {
    co_await eng::Seconds(7);
    converter->SetActive(true);
    groundcam->SetActive(false);
    co_await eng::Seconds(1.5);
    converter->SetActive(false);
    flyingcar->SetActive(true);
    co_await eng::Seconds(6);
    // Keep the heading and pitch the flight ended on, but level the wings.
    eng::Vec3 world = flyingcar->transform().eulerAngles();
    flyingcar->transform().SetLocalRotation(eng::Euler(world.x, world.y, 0.f));
    co_await eng::Seconds(3);
}
