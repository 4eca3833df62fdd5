#include "game/frontend/RobotSelectionHandler.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFocus.h"
#include "game/frontend/SoundManager.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GameConstants.h"
#include "game/state/SaveKeys.h"

namespace {

// The saved key that says robot `index` (1 and up) was bought: "robot1", "robot2", ...
std::string OwnershipKey(int index) {
    return "robot" + std::to_string(index);
}

// The attention pulse of the tutorial's buttons; a stopped pulse leaves the button at rest size.
void PlayAttention(const eng::Ref<eng::GameObject>& button) {
    if (auto* anim = button->GetComponent<eng::Animation>()) anim->Play();
}

// The scale is set even when the button has no Animation, so 0.8 must stay equal to the buttons'
// authored rest size.
void StopAttention(const eng::Ref<eng::GameObject>& button) {
    if (auto* anim = button->GetComponent<eng::Animation>()) anim->Stop();
    button->transform().SetLocalScale(eng::Vec3(0.8f));
}

// The object must carry a Button component, since the result is used without a check.
void SetInteractable(const eng::Ref<eng::GameObject>& obj, bool value) {
    obj->GetComponent<eng::Button>()->interactable = value;
}

// Returns a copy of the entry. The sign is tested before the cast to size_t, where -1 would turn
// into a huge index; with four entries, 0 to 3 pass and 4 throws.
template <class T>
T At(const std::vector<T>& table, int index) {
    // The tables are authored with one entry per robot; a short table is an authoring error.
    if (index < 0 || index >= static_cast<int>(table.size()))
        throw eng::MissingReference("robot table has no entry " + std::to_string(index));
    return table[static_cast<size_t>(index)];
}

}  // namespace

bool RobotSelectionHandler::IsOwned(int index) const {
    if (index == 0) return true;
    if (index < 0 || index >= robotCount()) return false;
    return eng::PlayerPrefs::GetInt(OwnershipKey(index), 0) == 1;
}

void RobotSelectionHandler::OnEnable() {
    // Paired with the Clear in OnDisable. Without it, each reopening would add another handler and
    // one video would pay several times: after two openings, 200 coins instead of 100.
    subscriptions_.Add(AdsUtility::rewardedVideoCompleted, [this] { RewardedVideoComplete(); });

    currentRobot = 0;
    HideAllRobots();
    SetTotalCoins();
    ShowDetailsofGun(0);
    SwitchButtons(0);
    ManageArrowButtons();

    // This runs after the normal setup because it overrides it: SwitchButtons(0) has just shown
    // Select and hidden Buy for the owned robot 0, and the walk-through needs the reverse.
    if (eng::PlayerPrefs::GetInt(SaveKeys::RobotSelectionFirstTime, 0) == 0) {
        // Stored at once: a tutorial left halfway never runs again.
        eng::PlayerPrefs::SetInt(SaveKeys::RobotSelectionFirstTime, 1);
        isShowingTutorial = true;
        SetButtonInteractAbles(false);
        selectedImage->SetActive(false);
        selectButton->SetActive(false);
        buyButton->SetActive(true);
        PlayAttention(buyButton);
    }

    if (AdsUtility::isSdkInitialized()) {
        AdsUtility::showBanner();
        AdsUtility::hideNativeAd(2);
    }
}

void RobotSelectionHandler::OnDisable() {
    subscriptions_.Clear();
}

void RobotSelectionHandler::HideAllRobots() {
    for (auto& sprite : robotSprites) sprite->SetActive(false);
}

void RobotSelectionHandler::SetTotalCoins() {
    totalCoins = eng::PlayerPrefs::GetInt(SaveKeys::coins, 0);
    totalCoinsText->text = std::to_string(totalCoins);
}

// Only turns a sprite on, so HideAllRobots has to run first or the previous robot stays visible
// too.
void RobotSelectionHandler::ShowDetailsofGun(int index) {
    At(robotSprites, index)->SetActive(true);
    stamina->SetFillAmount(At(staminaDetails, index));
    health->SetFillAmount(At(healthDetails, index));
    energy->SetFillAmount(At(energyDetails, index));
    power->SetFillAmount(At(powerDetails, index));
    cost->text = std::to_string(At(costDetails, index));
}

void RobotSelectionHandler::SwitchButtons(int index) {
    bool owned = IsOwned(index);
    selectButton->SetActive(owned);
    selectedImage->SetActive(owned);
    buyButton->SetActive(!owned);
}

void RobotSelectionHandler::ManageArrowButtons() {
    rightArrow->SetActive(false);
    leftArrow->SetActive(false);
    const int last = robotCount() - 1;
    if (currentRobot >= 0 && currentRobot < last) rightArrow->SetActive(true);
    if (currentRobot >= 1 && currentRobot <= last) leftArrow->SetActive(true);
}

// Buy, Yes and OK are left out on purpose: they are the steps of the walk-through and must stay
// clickable while the rest is locked. With the arrows locked, currentRobot also stays 0 until it
// ends.
void RobotSelectionHandler::SetButtonInteractAbles(bool value) {
    for (auto* obj : {&selectButton, &backButton, &rightArrow, &leftArrow, &noButton, &watchVideoButton})
        SetInteractable(*obj, value);
}

void RobotSelectionHandler::ArrowClicked(bool isLeft) {
    SoundManager::instance->PlayButtonClickSound();
    currentRobot += isLeft ? -1 : 1;
    HideAllRobots();
    ShowDetailsofGun(currentRobot);
    SwitchButtons(currentRobot);
    ManageArrowButtons();
}

void RobotSelectionHandler::BuyClicked() {
    SoundManager::instance->PlayButtonClickSound();
    // The player agrees to a price, so the question says it. The first opening's walk-through shows
    // the flow on robot 0, which costs nothing: that one keeps the authored question.
    if (eng::Text* question = confirmationText.get()) {
        // The authored text is saved before the first overwrite; the empty check stops a later
        // visit from saving a price question in its place.
        if (authoredQuestion_.empty()) authoredQuestion_ = question->text;
        const int price = At(costDetails, currentRobot);
        question->text =
            price > 0 ? "Buy this robot for " + std::to_string(price) + " coins?" : authoredQuestion_;
    }
    confirmationDialogue->SetActive(true);
    if (isShowingTutorial) {
        StopAttention(buyButton);
        PlayAttention(yesButton);
    }
}

void RobotSelectionHandler::NoClicked() {
    SoundManager::instance->PlayButtonClickSound();
    confirmationDialogue->SetActive(false);
}

void RobotSelectionHandler::YesClicked() {
    SoundManager::instance->PlayButtonClickSound();
    confirmationDialogue->SetActive(false);
    if (isShowingTutorial) {
        // The walk-through buys robot 0, which is owned anyway: nothing is spent or stored.
        SetTotalCoins();
        SwitchButtons(currentRobot);
        purchaseSuccessfulDialogue->SetActive(true);
        StopAttention(yesButton);
        PlayAttention(okButton);
        return;
    }
    int price = At(costDetails, currentRobot);
    if (eng::PlayerPrefs::GetInt(SaveKeys::coins, 0) < price) {
        notEnoughCoinsDialogue->SetActive(true);
        return;
    }
    {
        // The robot and its price are kept together or not at all.
        eng::PlayerPrefs::Transaction save;
        if (currentRobot >= 1 && currentRobot < robotCount())
            eng::PlayerPrefs::SetInt(OwnershipKey(currentRobot), 1);
        eng::PlayerPrefs::SetInt(SaveKeys::coins, eng::PlayerPrefs::GetInt(SaveKeys::coins, 0) - price);
    }
    SetTotalCoins();
    SwitchButtons(currentRobot);
    purchaseSuccessfulDialogue->SetActive(true);
}

void RobotSelectionHandler::OkButtonClicked(bool isNotEnoughCoinsDialogue) {
    SoundManager::instance->PlayButtonClickSound();
    if (isNotEnoughCoinsDialogue)
        notEnoughCoinsDialogue->SetActive(false);
    else
        purchaseSuccessfulDialogue->SetActive(false);
    if (isShowingTutorial) {
        SetButtonInteractAbles(true);
        isShowingTutorial = false;
        StopAttention(okButton);
        HideAllRobots();
        SetTotalCoins();
        ShowDetailsofGun(currentRobot);
        SwitchButtons(currentRobot);
        ManageArrowButtons();
    }
    // The dialog said "Press SELECT": the keys and the pad are there already.
    if (!isNotEnoughCoinsDialogue)
        if (eng::GameObject* select = selectButton.get(); select && select->activeInHierarchy())
            eng::UiFocus::Focus(select->GetComponent<eng::Button>());
}

// Pays nothing itself; the coins arrive through the rewardedVideoCompleted subscription made in
// OnEnable.
void RobotSelectionHandler::watchVideoToGetCoins() {
    SoundManager::instance->PlayButtonClickSound();
    AdsUtility::showRewardedVideo();
    CustomAnalytics::logDesignEvent("Rewarded_Ad_Click");
}

void RobotSelectionHandler::RewardedVideoComplete() {
    eng::PlayerPrefs::SetInt(SaveKeys::coins, eng::PlayerPrefs::GetInt(SaveKeys::coins, 0) + VideoCoins);
    SetTotalCoins();
}

void RobotSelectionHandler::SelectClicked() {
    SoundManager::instance->PlayButtonClickSound();
    SoundManager::instance->SetSelectionScreenMusic(false);
    // The choice goes into static state ahead of the load, since this screen's own members do not
    // carry over to the new scene.
    GameConstants::currentRobot = currentRobot;
    GameConstants::PlayLevel = true;
    AdsUtility::showAd(5);
    eng::SceneManager::LoadScene("GamePlay");
    AdsUtility::showBanner();
    AdsUtility::hideNativeAd(2);
}

void RobotSelectionHandler::BackClicked() {
    SoundManager::instance->PlayButtonClickSound();
    GameConstants::PlayLevel = false;
    levelSelection->SetActive(true);
    gameObject()->SetActive(false);
}
