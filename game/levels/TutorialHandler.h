// The guided tutorial: numbered prompts and hint graphics, a fade to black between stages that puts
// the player back at the start, and stages that advance when the player reaches a walk point or
// presses the tutorial's fly button. It freezes the player's stick between stages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class TutorialHandler : public eng::Behaviour {
  public:
    static inline eng::Event<TutorialHandler> DisableJoyStick{"TutorialHandler.DisableJoyStick"};
    static inline eng::Event<TutorialHandler> LevelCompleteHandler{"TutorialHandler.LevelCompleteHandler"};

    // Entries 1 to 6 are shown by the stages; there must be at least seven.
    std::vector<std::string> tutorialTexts;
    eng::Ref<eng::Text> tutorialTextField;
    eng::Ref<eng::GameObject> tutorialHeading;
    eng::Ref<eng::GameObject> joyStickButton;
    eng::Ref<eng::GameObject> FlyButton;
    std::vector<eng::Ref<eng::GameObject>> touchDetails;
    eng::Ref<eng::GameObject> pointerToFly;
    eng::Ref<eng::GameObject> playerPoint;
    eng::Ref<eng::GameObject> mapData;
    eng::Ref<eng::GameObject> secondPosition;
    eng::Ref<eng::GameObject> StartPosition;
    eng::Ref<eng::GameObject> myPlayer;
    eng::Ref<eng::Image> blackImage;
    float fadeDelay = 0.1f;
    float fadeAmount = 0.1f;
    eng::Color temp{0.f, 0.f, 0.f, 0.f};
    bool isFlying = false;

    void Start() override;

    void FlyButtonClicked();
    void JoyStickTutorialEnd();
    void FinalPointReached();
    void JoyStickTutorial(bool check);
    void ResetPosition();

    eng::Routine StartTutorial();
    eng::Routine FadeInOut();
    eng::Routine TouchPadTutorial();
    eng::Routine PointerToFlyHandler();
    eng::Routine CompleteLevel();

  private:
    // Black and back, with the player put at the start while the screen is dark; `last` runs once the
    // image is gone.
    eng::Routine Fade(std::function<void()> last);
    void SetText(size_t entry);
    void ReleaseJoystick();
    bool beaconReached_ = false;
};
