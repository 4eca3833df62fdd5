// Robot selection, the last screen before a level: browse the robots (one per row of robots.json), see their
// attributes and price, buy one with coins, earn coins by a rewarded video, and Select into gameplay. The
// first opening ever walks the player through the buy flow once.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class RobotSelectionHandler : public eng::Behaviour {
  public:
    static constexpr int VideoCoins = 100;

    int currentRobot = 0;
    int totalCoins = 0;
    eng::Ref<eng::Image> stamina, health, energy, power;
    eng::Ref<eng::Text> cost;
    std::vector<float> staminaDetails, healthDetails, energyDetails, powerDetails;
    std::vector<int> costDetails;
    eng::Ref<eng::Text> totalCoinsText;
    std::vector<eng::Ref<eng::GameObject>> robotSprites;
    eng::Ref<eng::GameObject> selectButton, selectedImage;
    eng::Ref<eng::GameObject> buyButton;
    eng::Ref<eng::GameObject> rightArrow, leftArrow;
    eng::Ref<eng::GameObject> backButton, noButton, watchVideoButton;
    eng::Ref<eng::GameObject> yesButton, okButton;
    eng::Ref<eng::GameObject> confirmationDialogue;
    eng::Ref<eng::Text> confirmationText;  // the buy question, which names the price
    eng::Ref<eng::GameObject> purchaseSuccessfulDialogue;
    eng::Ref<eng::GameObject> notEnoughCoinsDialogue;
    eng::Ref<eng::GameObject> levelSelection;
    bool isShowingTutorial = false;

    void OnEnable() override;
    void OnDisable() override;

    void ArrowClicked(bool isLeft);
    void BuyClicked();
    void YesClicked();
    void NoClicked();
    void OkButtonClicked(bool isNotEnoughCoinsDialogue);
    void watchVideoToGetCoins();
    void RewardedVideoComplete();
    void SelectClicked();
    void BackClicked();

    void HideAllRobots();
    void SetTotalCoins();
    void ShowDetailsofGun(int index);
    void SwitchButtons(int index);
    void ManageArrowButtons();
    void SetButtonInteractAbles(bool value);

    // How many robots the screen offers: one picture per robot.
    int robotCount() const { return static_cast<int>(robotSprites.size()); }

    // Whether robot `index` belongs to the player: robot 0 always, the others once bought (saved as
    // "robot1", "robot2" and so on).
    bool IsOwned(int index) const;

  private:
    std::string authoredQuestion_;
    eng::Subscriptions subscriptions_;
};
