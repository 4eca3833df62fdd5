#include "game/hud/PauseHandler.h"

#include "engine/core/Time.h"
#include "game/frontend/SoundManager.h"
#include "game/hud/GpUiManager.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GameConstants.h"

namespace {
void Click() {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonClickSound();
}
void ShowHiddenObjects() {
    if (GpUiManager* hud = GpUiManager::instance.get()) hud->active();
}
}  // namespace

void PauseHandler::ResumeClicked() {
    eng::Time::SetTimeScale(1.f);
    if (eng::GameObject* map = jetmap.get()) map->SetActive(true);
    ShowHiddenObjects();
    Click();
    gameObject()->SetActive(false);
    ShowGameControls.Raise(gameObject());
    AdsUtility::hideBigBanner();
    AdsUtility::showBanner();
    CustomAnalytics::logDesignEvent("User_Resumed_Level" + std::to_string(GameConstants::currentLevel + 1));
}

void PauseHandler::HomeClicked() {
    // No flag is armed: PlayLevel is already false while a level runs, so the reload opens the menu.
    eng::Time::SetTimeScale(1.f);
    Click();
    ShowHiddenObjects();
    OnRestartPressed.Raise();
}

void PauseHandler::RestartClicked() {
    GameConstants::PlayLevel = true;
    eng::Time::SetTimeScale(1.f);
    Click();
    ShowHiddenObjects();
    OnRestartPressed.Raise();
}

void PauseHandler::OptionsClicked() {
    Click();
    OptionsScreen* options = optionsScreen.get();
    if (!options) return;
    // The large banner sits beside the pause dialog; the wide options screen would lie under it.
    inOptions_ = true;
    AdsUtility::hideBigBanner();
    options->Open(gameObject());
}

void PauseHandler::OnEnable() {
    // Back from the options screen: the pause dialog and its banner as they were.
    if (!inOptions_) return;
    inOptions_ = false;
    AdsUtility::showBigBanner(BigBannerPosition::Right);
}
