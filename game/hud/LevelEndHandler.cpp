#include "game/hud/LevelEndHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/frontend/SoundManager.h"
#include "game/hud/GpUiManager.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GameConstants.h"
#include "game/state/SaveKeys.h"

namespace {
void Click() {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonClickSound();
}
void ShowClosed() {
    if (GpUiManager* hud = GpUiManager::instance.get())
        for (auto& r : hud->gos1)
            if (eng::GameObject* o = r.get()) o->SetActive(true);
}
void Advance() {
    GameConstants::PlayLevel = true;
    Click();
    eng::Time::SetTimeScale(1.f);
    if (GameConstants::currentLevel != GameConstants::TotalLevels) ++GameConstants::currentLevel;
}
}  // namespace

void LevelEndHandler::OnEnable() {
    subs_.Add(AdsUtility::rewardedVideoCompleted, [this] { RewardedVideoComplete(); });
}

void LevelEndHandler::OnDisable() {
    subs_.Clear();
}

void LevelEndHandler::Start() {
    if (!instance1) instance1 = this;
    if (eng::Image* f = reviveFiller.get()) f->SetFillAmount(0.f);
    eng::PlayerPrefs::SetInt(SaveKeys::revive, 0);
}

void LevelEndHandler::NextClicked() {
    if (GameConstants::currentLevel == 0) {
        // After the first level the next one starts at once, without the selection screens.
        Advance();
        GameConstants::takeToMm = false;
        GameConstants::PlayLevel = true;
        GameConstants::TakeToSs = false;
        if (eng::GameObject* o = RobotSelection.get()) o->SetActive(false);
        if (eng::GameObject* o = LevelSelection.get()) o->SetActive(false);
        ShowClosed();
        eng::SceneManager::LoadScene("GamePlay");
        return;
    }
    GameConstants::TakeToSs = true;
    Advance();
    OnNextPressed.Raise();
    ShowClosed();
}

void LevelEndHandler::HomeClicked() {
    eng::Time::SetTimeScale(1.f);
    Click();
    for (eng::GameObject* o : eng::GameObject::FindGameObjectsWithTag("close")) o->SetActive(true);
    OnRestartPressed.Raise();
}

void LevelEndHandler::RestartClicked() {
    GameConstants::PlayLevel = true;
    eng::Time::SetTimeScale(1.f);
    Click();
    OnRestartPressed.Raise();
}

void LevelEndHandler::WatchVideoClicked() {
    if (eng::GameObject* o = revive_dilog.get()) o->SetActive(false);
    eng::PlayerPrefs::SetInt(SaveKeys::revive, 1);
    AdsUtility::showRewardedVideo();
    CustomAnalytics::logDesignEvent("Rewarded_Ad_Click");
    StopRoutine(videoWait_);
    videoWait_ = StartRoutine(WaitForVideoEnd());
}

// "revive" at 1 holds the HUD paused with the clock at 0. A video that never came (none available) or
// was closed early grants nothing, so the revive window goes on counting down instead of leaving the
// level stuck, neither failed nor running.
eng::Routine LevelEndHandler::WaitForVideoEnd() {
    co_await eng::WaitUntil([] { return !AdsUtility::isRewardedVideoShowing(); });
    if (eng::PlayerPrefs::GetInt(SaveKeys::revive, 0) != 1) co_return;  // the video was watched to the end
    if (GameConstants::levelComplete || GameConstants::levelFailed) co_return;
    eng::PlayerPrefs::SetInt(SaveKeys::revive, 0);
    if (GpUiManager* hud = GpUiManager::instance.get()) hud->SetGamePaused(false);
}

void LevelEndHandler::RewardedVideoComplete() {
    if (eng::GameObject* o = levelFailDialogue.get()) o->SetActive(false);
    eng::Time::SetTimeScale(1.f);
    GpUiManager* hud = GpUiManager::instance.get();
    if (hud) hud->active();
    if (eng::Image* f = timeFiller.get()) f->SetFillAmount(0.5f);
    if (eng::GameObject* o = revive_dilog.get()) o->SetActive(false);
    if (eng::Image* f = reviveFiller.get()) f->SetFillAmount(0.f);
    eng::PlayerPrefs::SetInt(SaveKeys::revive, 0);
    // The time-over step left the HUD paused; the level goes on at once, clock and stamina with it.
    if (hud && !GameConstants::levelComplete && !GameConstants::levelFailed) hud->SetGamePaused(false);
}
