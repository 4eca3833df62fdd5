#include "game/levels/TutorialHandler.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/SoundManager.h"
#include "kits/joystick/TouchJoystick.h"

namespace {
void SetShown(const eng::Ref<eng::GameObject>& o, bool on) {
    if (eng::GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void TutorialHandler::Start() {
    if (SoundManager* s = SoundManager::instance.get()) s->SetGp(true);
    StartRoutine(StartTutorial());
}

// An entry beyond the list leaves the previous prompt standing.
void TutorialHandler::SetText(size_t entry) {
    eng::Text* field = tutorialTextField.get();
    if (field && entry < tutorialTexts.size()) field->text = tutorialTexts[entry];
}

// Only the heading is switched here; the prompt text and the stick are handled separately.
void TutorialHandler::JoyStickTutorial(bool check) {
    SetShown(tutorialHeading, check);
}

void TutorialHandler::ResetPosition() {
    eng::GameObject* player = myPlayer.get();
    eng::GameObject* start = StartPosition.get();
    if (!player || !start) return;
    player->transform().SetPosition(start->transform().position());
    player->transform().SetRotation(start->transform().rotation());
}

void TutorialHandler::ReleaseJoystick() {
    // As a lifted finger would: a stick let go under a prompt must not keep walking the robot.
    if (eng::GameObject* stick = joyStickButton.get())
        if (auto* joy = stick->GetComponent<kits::TouchJoystick>()) joy->Release();
}

eng::Routine TutorialHandler::Fade(std::function<void()> last) {
    eng::Image* image = blackImage.get();
    if (!image) {
        // Without an image the next stage still starts, but at once and without moving the player.
        last();
        co_return;
    }
    temp.a = 0.f;
    image->color = temp;
    image->gameObject()->SetActive(true);
    co_await eng::Seconds(0.5);
    while (temp.a <= 0.9f) {
        // The new alpha builds on the image's own colour. With the defaults, 0.1 every 0.1 s, each
        // direction takes about a second.
        temp.a = image->color.a + fadeAmount;
        image->color = temp;
        co_await eng::Seconds(fadeDelay);
    }
    co_await eng::Seconds(0.5);
    // Half a second of darkness on either side hides the jump.
    ResetPosition();
    co_await eng::Seconds(0.5);
    while (temp.a >= 0.01f) {
        temp.a = image->color.a - fadeAmount;
        image->color = temp;
        co_await eng::Seconds(fadeDelay);
    }
    image->gameObject()->SetActive(false);
    last();
}

eng::Routine TutorialHandler::StartTutorial() {
    // Not a coroutine itself: it hands back the routine that Fade created, as FadeInOut does.
    return Fade([this] { JoyStickTutorial(true); });
}

eng::Routine TutorialHandler::FadeInOut() {
    return Fade([this] { StartRoutine(TouchPadTutorial()); });
}

void TutorialHandler::JoyStickTutorialEnd() {
    SetShown(playerPoint, false);
    JoyStickTutorial(false);
    // The stick is released before the event is raised, so subscribers run with it already let go.
    ReleaseJoystick();
    if (DisableJoyStick.HasSubscribers()) DisableJoyStick.Raise();
    StartRoutine(FadeInOut());
}

eng::Routine TutorialHandler::TouchPadTutorial() {
    JoyStickTutorial(true);
    SetText(1);
    for (auto& o : touchDetails) SetShown(o, true);
    co_await eng::Seconds(6);
    for (auto& o : touchDetails) SetShown(o, false);
    SetText(2);
    SetShown(FlyButton, true);
}

void TutorialHandler::FlyButtonClicked() {
    if (!isFlying) {
        SetShown(FlyButton, false);
        isFlying = true;
        SetText(3);
        if (!touchDetails.empty()) SetShown(touchDetails.front(), true);
        SetShown(pointerToFly, true);
        // The beacon stands from the take-off on: a player who flies straight off up the street
        // must not pass its place before it is there.
        SetShown(mapData, true);
        SetShown(secondPosition, true);
        StartRoutine(PointerToFlyHandler());
        return;
    }
    SetShown(FlyButton, false);
    SetShown(tutorialHeading, false);
    StartRoutine(CompleteLevel());
}

eng::Routine TutorialHandler::PointerToFlyHandler() {
    co_await eng::Seconds(6);
    // Reached the beacon already: the prompts have moved on to landing.
    if (beaconReached_) co_return;
    SetText(4);
    SetShown(pointerToFly, false);
    SetShown(joyStickButton, true);
    co_await eng::Seconds(6);
    if (beaconReached_) co_return;
    SetText(5);
}

void TutorialHandler::FinalPointReached() {
    beaconReached_ = true;
    SetShown(pointerToFly, false);
    SetShown(joyStickButton, true);
    SetShown(mapData, false);
    SetShown(secondPosition, false);
    JoyStickTutorial(false);
    ReleaseJoystick();
    if (DisableJoyStick.HasSubscribers()) DisableJoyStick.Raise();
    JoyStickTutorial(true);
    SetText(6);
    SetShown(FlyButton, true);
}

eng::Routine TutorialHandler::CompleteLevel() {
    co_await eng::Seconds(4);
    // Raised a second before the object switches itself off, so subscribers react while it is
    // still active.
    if (LevelCompleteHandler.HasSubscribers()) LevelCompleteHandler.Raise();
    co_await eng::Seconds(1);
    gameObject()->SetActive(false);
}
