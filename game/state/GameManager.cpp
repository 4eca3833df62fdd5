#include "game/state/GameManager.h"

#include "game/frontend/SoundManager.h"
#include "game/levels/LevelHandler.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GameConstants.h"

namespace {
void Activate(const eng::Ref<eng::GameObject>& obj) {
    obj->SetActive(true);
}
}  // namespace

void GameManager::Awake() {
    // The tutorial's flag is taken first and always cleared, so that a later reload that does not arm
    // it again cannot land in the tutorial. Level selection and the main menu still win over it.
    bool tutorialAsked = GameConstants::PlayTutorial;
    GameConstants::PlayTutorial = false;
    if (tutorialAsked && tutorial && !GameConstants::TakeToSs && !GameConstants::takeToMm) {
        SetTutorial();
        return;
    }

    if (GameConstants::TakeToSs) {
        SetLevelSelection();
    } else if (!GameConstants::PlayLevel || GameConstants::takeToMm) {
        SetMm();
    } else {
        SetGame();
    }
}

void GameManager::SetLevelSelection() {
    CustomAnalytics::logDesignEvent("Back_To_Level_Selection_Screen");
    GameConstants::PlayLevel = false;
    if (SoundManager* sound = SoundManager::instance.get()) sound->SetSelectionScreenMusic(true);
    GameConstants::TakeToSs = false;
    GameConstants::takeToMm = false;
    for (auto& obj : ssDetails) Activate(obj);
}

void GameManager::SetMm() {
    GameConstants::takeToMm = false;
    Activate(mainMenu);
}

void GameManager::SetGame() {
    // Any later reload that does not arm the flag again ends on the main menu.
    GameConstants::PlayLevel = false;
    // Each activation runs the activated components' set-up at once, so this order decides who is
    // subscribed to whom before the level set-up raises its first events.
    Activate(Environment);
    Activate(levelHandler);
    // Car levels start in the ground car and have no pedestrians.
    if (LevelHandler::CurrentKinds().car) {
        Activate(mainCam);
        Activate(gpUiManager);
        Activate(gpManager);
        character->GetChild(1)->SetActive(true);
        return;
    }
    Activate(mainCam);
    Activate(npcManager);
    Activate(gpUiManager);
    Activate(gpManager);
    character->GetChild(4)->SetActive(true);
    StartRoutine(CutsceneControls());
}

void GameManager::SetTutorial() {
    // As with a level: a later reload that does not arm a flag again ends on the main menu.
    GameConstants::PlayLevel = false;
    // The robot set-up: the tutorial teaches walking and flying on foot, never in the car.
    GameConstants::currentLevel = 0;
    Activate(Environment);
    Activate(mainCam);
    Activate(gpUiManager);
    Activate(gpManager);
    character->GetChild(4)->SetActive(true);
    // No opening cutscene: the stick and the buttons are there from the start.
    Activate(robotControls);
    jetControls->SetActive(false);
    Activate(tutorial);
}

eng::Routine GameManager::CutsceneControls() {
    co_await eng::Seconds(12);
    Activate(convertToJetButton);
    Activate(robotControls);
    jetControls->SetActive(false);
}
