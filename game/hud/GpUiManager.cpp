#include "game/hud/GpUiManager.h"

#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/SoundManager.h"
#include "game/hud/ObjectiveDialogueHandler.h"
#include "game/levels/LevelHandler.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GameConstants.h"
#include "game/state/SaveKeys.h"

namespace {
SoundManager* Sound() {
    return SoundManager::instance.get();
}

void SetAt(const std::vector<eng::Ref<eng::GameObject>>& list, size_t index, bool on) {
    if (index < list.size())
        if (eng::GameObject* o = list[index].get()) o->SetActive(on);
}

// Deactivates every active object with the tag and remembers them, so a dialog can bring them back.
void HideTagged(const char* tag, std::vector<eng::Ref<eng::GameObject>>& into) {
    into.clear();
    for (eng::GameObject* o : eng::GameObject::FindGameObjectsWithTag(tag)) into.emplace_back(o);
    for (auto& r : into)
        if (eng::GameObject* o = r.get()) o->SetActive(false);
}
}  // namespace

void GpUiManager::SetShown(const eng::Ref<eng::GameObject>& o, bool on) {
    if (eng::GameObject* g = o.get()) g->SetActive(on);
}

// --- life cycle ---

void GpUiManager::OnEnable() {
    levelNumber = GameConstants::currentLevel;
    const LevelKinds level = LevelHandler::CurrentKinds();
    levelClock_ = level.timer;
    // Some levels run longer: their clock drains slower.
    timeDecreaseAmount *= level.clockRate;
    GameConstants::levelFailed = false;
    GameConstants::levelComplete = false;
    CustomAnalytics::logDesignEvent("StartedLevelNo" + std::to_string(levelNumber + 1));
}

void GpUiManager::Start() {
    if (!instance) instance = this;
    eng::PlayerPrefs::SetInt(SaveKeys::revive, 0);
}

void GpUiManager::OnDisable() {
    AdsUtility::hideBigBanner();
}

// --- button operations ---

void GpUiManager::flyButtonPressed() {
    OnFlyPressed.Raise();
}
void GpUiManager::fireButtonPressed(bool check) {
    OnFirePressed.Raise(check);
}
void GpUiManager::equipWeaponButtonPressed() {
    OnEquipWeaponPressed.Raise();
}
void GpUiManager::rocketFireButtonPressed() {
    OnRocketFirePressed.Raise();
}

void GpUiManager::pickUpButtonPressed() {
    // Hidden first, so that a press the hub cannot act on can bring the button back.
    SetAt(rescueControls, 0, false);
    OnPickUpPressed.Raise();
}

void GpUiManager::SwitchRobotModePressed() {
    OnSwitchToRobotMode.Raise();
}
void GpUiManager::SwitchJetModePressed() {
    OnSwitchTojetMode.Raise();
}
void GpUiManager::FlyingCarPressed() {
    OnFlyingCarMode.Raise();
}
void GpUiManager::GroundCarActivePressed() {
    OnGroundCarMode.Raise();
}
void GpUiManager::JetBoostPressed() {
    OnBoost.Raise();
}
void GpUiManager::JetBoostDactive() {
    OnBoostDeactive.Raise();
}

// --- operations for the hub and the dialogs ---

void GpUiManager::SetLevelType(int type) {
    // Only ever set: a new HUD is built with every scene load.
    if (type == 1) isShootingLevel = true;
    if (type == 2) isRescueLevel = true;
    if (type == 3) isDualLevel = true;
}

void GpUiManager::ShowControls(eng::GameObject* dialogueReference) {
    if (SoundManager* s = Sound()) s->SetGp(true);
    if (dialogueReference) dialogueReference->SetActive(false);
    isGamePaused = false;
}

void GpUiManager::HideControls() {
    isGamePaused = true;
    if (SoundManager* s = Sound()) s->SetGp(false);
}

void GpUiManager::ManagePickUp() {
    inPickingPosition = true;
    for (size_t i = 0; i < 3; ++i) SetAt(commonControls, i, false);
    SetAt(rescueControls, 0, true);
}

void GpUiManager::HasPickedUp() {
    inPickingPosition = false;
    for (size_t i = 0; i < 3; ++i) SetAt(commonControls, i, true);
}

void GpUiManager::UpdateEnemyBar(const std::string& text) {
    if (eng::Text* t = criminalCount.get()) t->text = text;
}

void GpUiManager::active() {
    for (auto& r : gos)
        if (eng::GameObject* o = r.get()) o->SetActive(true);
    for (auto& r : gos1)
        if (eng::GameObject* o = r.get()) o->SetActive(true);
}

// --- rocket button cooldown ---

eng::Image* GpUiManager::CooldownOverlay() const {
    eng::Button* b = rocketLauncherButton.get();
    if (!b || b->gameObject()->childCount() == 0) return nullptr;
    return b->gameObject()->GetChild(0)->GetComponent<eng::Image>();
}

void GpUiManager::setRocketLauncherButton(bool check) {
    eng::Button* button = rocketLauncherButton.get();
    if (!button) return;
    eng::Image* overlay = CooldownOverlay();
    if (button->interactable == !check) {
        fillNow_ = StartRoutine(fillNow());
        if (overlay) {
            overlay->gameObject()->SetActive(true);
            overlay->SetFillAmount(0.f);
        }
    } else {
        if (overlay) overlay->gameObject()->SetActive(false);
        StopRoutine(fillNow_);
    }
    button->interactable = check;
    if (check)
        if (SoundManager* s = Sound()) s->playRocketSoundOnce = false;
}

void GpUiManager::StopFilling() {
    auto steps = std::move(fillSteps_);
    fillSteps_.clear();
    for (auto& h : steps) StopRoutine(h);
}

eng::Routine GpUiManager::fillNow() {
    co_await eng::Seconds(1);
    eng::Image* overlay = CooldownOverlay();
    if (overlay && overlay->fillAmount() > 0.f) StopFilling();
    fillSteps_.push_back(StartRoutine(startFilling(0.1f)));
}

eng::Routine GpUiManager::startFilling(float val) {
    co_await eng::Seconds(1);
    eng::Button* button = rocketLauncherButton.get();
    eng::Image* overlay = CooldownOverlay();
    if (button && overlay && !button->interactable) {
        if (overlay->fillAmount() != 1.f) {
            overlay->SetFillAmount(overlay->fillAmount() + val);
            std::erase_if(fillSteps_,
                          [](const eng::RoutineHandle& h) { return !eng::Routines::IsRunning(h); });
            fillSteps_.push_back(StartRoutine(startFilling(0.1f)));
            co_return;
        }
        overlay->SetFillAmount(1.f);
        overlay->gameObject()->SetActive(false);
    }
    StopFilling();
}

// --- objective and pause dialogs ---

void GpUiManager::ShowObjectiveDialogue(const std::string& objectiveText) {
    eng::GameObject* dialog = objectiveDialogue.get();
    if (!dialog) return;
    dialog->SetActive(true);
    if (auto* handler = dialog->GetComponent<ObjectiveDialogueHandler>())
        handler->SetObjectiveText(objectiveText);
}

void GpUiManager::ShowPauseDialogue() {
    // A second request while paused (focus loss, the back key) would find the enemies already hidden
    // and forget them, so resume could never bring them back. After the level's end its own dialog
    // holds the world at 0.05; a pause on top would let resume run the level on behind it.
    if (eng::GameObject* dialog = pauseDialogue.get(); dialog && dialog->activeInHierarchy()) return;
    // Paused with the dialog put away for the options screen.
    if (isGamePaused && eng::Time::timeScale() < 0.001f) return;
    if (GameConstants::levelComplete || GameConstants::levelFailed) return;
    HideTagged("Enemy", gos);
    HideTagged("close", gos1);
    if (SoundManager* s = Sound()) s->PlayWarningBeepSound(false);
    SetShown(jetmap, false);
    GameConstants::isShowingWarning = false;
    // Not 0: the world all but stops, yet routines on game time still creep forward.
    eng::Time::SetTimeScale(0.00001f);
    isGamePaused = true;
    SetShown(pauseDialogue, true);
    AdsUtility::showAd(3);
    AdsUtility::hideBanner();
    AdsUtility::showBigBanner(BigBannerPosition::Right);
    CustomAnalytics::logDesignEvent("User_On_Pause_Screen");
}

// --- bars, loading and the end of the level ---

void GpUiManager::HideWorld() {
    HideTagged("Enemy", gos);
    HideTagged("close", gos1);
}

void GpUiManager::UpdateHealthBar(float healthLeft) {
    if (healthLeft <= 0.f && !isGamePaused) {
        if (SoundManager* s = Sound()) s->PlayRobotDeathSound();
        GameConstants::reasonOfFailure = 1;
        // Health lost. Pausing here is what makes the death path run once per level.
        if (SoundManager* s = Sound()) {
            s->PlayWarningBeepSound(false);
            s->playerDied = true;
        }
        GameConstants::isShowingWarning = false;
        HideControls();
        SetAt(rescueControls, 0, false);
        OnRobotDied.Raise();
        healthLeft = 0.f;
    } else if (healthLeft <= 0.2f) {
        SetShown(GlowImage, true);
        ShowWarning.Raise();
    } else {
        SetShown(GlowImage, false);
        CancelWarning.Raise();
    }
    if (eng::Image* bar = healthBarFiller.get()) bar->SetFillAmount(healthLeft);
}

// --- per frame: the level timer and the stamina bar ---

void GpUiManager::Update() {
    float dt = eng::Time::deltaTime();
    UpdateTimer(dt);
    UpdateStamina(dt);
}

void GpUiManager::UpdateTimer(float dt) {
    // Robot battles have no clock.
    if (isGamePaused || !levelClock_) return;
    eng::Image* timer = timerFiller.get();
    if (!timer) return;
    timer->SetFillAmount(timer->fillAmount() - timeDecreaseAmount * dt);
    if (timer->fillAmount() > 0.f) return;

    // Time over: the revive window fills for 5 s of game time unless a revive video has been asked for,
    // which holds the HUD paused (and the window still) until the video is over.
    timer->SetFillAmount(0.f);
    isGamePaused = true;
    GameConstants::reasonOfFailure = 0;
    eng::Image* window = revive_filler.get();
    if (eng::PlayerPrefs::GetInt(SaveKeys::revive, 0) == 0) {
        SetShown(revive_dilog, true);
        if (window) window->SetFillAmount(window->fillAmount() + 0.2f * dt);
        isGamePaused = false;  // so that this step runs again next frame
    }
    if (window && window->fillAmount() == 1.f) {
        SetShown(revive_dilog, false);
        ShowLevelFailDialogue();
        window->SetFillAmount(0.f);
        eng::PlayerPrefs::SetInt(SaveKeys::revive, 0);
    }
}

void GpUiManager::UpdateStamina(float dt) {
    if (isGamePaused) return;
    eng::Image* stamina = staminaFiller.get();
    if (!stamina) return;
    if (!isFlying) {
        if (stamina->fillAmount() >= 0.99f)
            stamina->SetFillAmount(1.f);
        else
            stamina->SetFillAmount(stamina->fillAmount() + staminaIncreaseAmount * dt);
        return;
    }
    stamina->SetFillAmount(stamina->fillAmount() - staminaDecreaseAmount * dt);
    if (stamina->fillAmount() <= 0.f) {
        stamina->SetFillAmount(0.f);
        isFlying = false;
        StopRobotFlying.Raise();
    }
}

void GpUiManager::ShowLoading() {
    if (SoundManager* s = Sound()) s->SetGp(false);
    SetShown(dummyLoading, true);
}

// --- the end of the level ---

void GpUiManager::ShowLevelCompleteDialogue() {
    HideWorld();
    // A level ends only once.
    if (GameConstants::levelFailed || GameConstants::levelComplete) return;
    if (SoundManager* s = Sound()) s->PlayWarningBeepSound(false);
    GameConstants::isShowingWarning = false;
    GameConstants::levelComplete = true;

    // Only the newest open level unlocks the next one; replays unlock nothing. The unlock and the
    // coins are kept together or not at all.
    int coins = eng::PlayerPrefs::GetInt(SaveKeys::coins, 0) + 50;
    {
        eng::PlayerPrefs::Transaction save;
        int unlocked = eng::PlayerPrefs::GetInt(SaveKeys::LevelsUnlocked, 0);
        if (unlocked == levelNumber && unlocked < GameConstants::TotalLevels)
            eng::PlayerPrefs::SetInt(SaveKeys::LevelsUnlocked, levelNumber + 1);
        eng::PlayerPrefs::SetInt(SaveKeys::coins, coins);
    }
    if (eng::Text* t = coinText.get()) t->text = std::to_string(coins);

    SoundManager* s = Sound();
    if (s) s->EndLevel();
    HideControls();
    SetAt(rescueControls, 0, false);
    // A time-over window that was still open would offer a revive over a won level.
    SetShown(revive_dilog, false);
    if (s) s->PlayLevelCompleteSound();
    SetShown(levelCompleteDialogue, true);
    SetShown(jetmap, false);
    CustomAnalytics::logDesignEvent("CompletedLevelNo" + std::to_string(levelNumber + 1));
    StartRoutine(ShowCoins(true));
    StartRoutine(CallAd(2));
}

void GpUiManager::ShowLevelFailDialogue() {
    HideWorld();
    if (GameConstants::levelFailed || GameConstants::levelComplete) return;
    SoundManager* s = Sound();
    if (s) s->PlayWarningBeepSound(false);
    GameConstants::isShowingWarning = false;
    GameConstants::levelFailed = true;
    if (s) {
        s->playerDied = true;
        s->EndLevel();
    }
    HideControls();
    SetAt(rescueControls, 0, false);
    if (s) s->PlayLevelFailSound();
    if (!LevelHandler::IsBattle(levelNumber))
        CustomAnalytics::logDesignEvent("FailLevelNo" + std::to_string(levelNumber + 1));
    reasonPending_ = true;
    StartRoutine(LevelfailDialogeActive());
    StartRoutine(CallAd(2));
}

// The dialogs' own presentation runs on real time: CallAd slows the world to 0.05 at the 2 s mark, and
// game-time waits after it would hold each sound back twenty times as long.
eng::Routine GpUiManager::ShowCoins(bool val) {
    co_await eng::RealSeconds(2);
    SetShown(val ? coinField : coinField2, true);
    co_await eng::RealSeconds(0.3);
    if (SoundManager* s = Sound()) s->PlaycoinSound();
}

eng::Routine GpUiManager::CallAd(int adNumber) {
    co_await eng::Seconds(2);
    // A failed level says why before any interstitial: the world slows at the 2 s mark as ever, and
    // the ad waits until the reason's stamp has landed and had a moment to be read.
    if (reasonPending_) {
        eng::Time::SetTimeScale(0.05f);
        while (reasonPending_) co_await eng::NextFrame();
        co_await eng::RealSeconds(reasonReadSeconds);
        AdsUtility::showAd(adNumber);
        co_return;
    }
    AdsUtility::showAd(adNumber);
    eng::Time::SetTimeScale(0.05f);
}

eng::Routine GpUiManager::LevelfailDialogeActive() {
    co_await eng::NextFrame();
    SetShown(revive_dilog, false);
    SetShown(levelFailDialogue, true);
    SetShown(jetmap, false);
    // The dialog's own presentation: the stamp that says why.
    StartRoutine(ShowReason());
}

eng::Routine GpUiManager::ShowReason() {
    co_await eng::RealSeconds(1.5);
    co_await eng::RealSeconds(0.5);
    SetAt(reasonsOfLevelFail, static_cast<size_t>(GameConstants::reasonOfFailure), true);
    co_await eng::RealSeconds(0.3);
    if (SoundManager* s = Sound()) s->PlayStampSound();
    reasonPending_ = false;
    co_await eng::RealSeconds(0.3);
    eng::Time::SetTimeScale(0.00001f);
}
