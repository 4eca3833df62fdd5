#include "game/levels/LevelHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/GameConstants.h"

LevelModel* LevelHandler::RecordOf(int level) const {
    // The level number is used directly as the child index: with five children, levels 0 to 4 can
    // have a record and 5 gives null.
    if (level < 0 || level >= gameObject()->childCount()) return nullptr;
    return gameObject()->GetChild(level)->GetComponent<LevelModel>();
}

LevelModel* LevelHandler::RecordFor(int level) {
    // The handler waits inactive until the level starts, and the landing zones ask every physics
    // step, so the scene is searched once and the handler remembered until it is destroyed.
    static eng::Ref<LevelHandler> found;
    LevelHandler* handler = found.get();
    if (!handler) {
        eng::Scene* scene = eng::SceneManager::Current();
        if (!scene) return nullptr;
        for (const auto& root : scene->roots())
            if ((handler = root->GetComponentInChildren<LevelHandler>(true))) break;
        // A failed search is not remembered, so the next call looks through the scene again.
        if (!handler) return nullptr;
        found = handler;
    }
    return handler->RecordOf(level);
}

bool LevelHandler::IsBattle(int level) {
    const LevelModel* record = RecordFor(level);
    return record && record->battle;
}

LevelKinds LevelHandler::CurrentKinds() {
    const LevelModel* record = RecordFor(GameConstants::currentLevel);
    return record ? record->kinds() : LevelKinds{};
}

void LevelHandler::OnEnable() {
    currentLevel = GameConstants::currentLevel;
    LevelModel* record = RecordOf(currentLevel);
    if (record && record->battle) eng::Log::Info("PlayingWarRobots");

    levelModel = record;
    if (!record) {
        // An authoring error: without a record there is nothing to announce, so the level never starts.
        eng::Log::Error("LevelHandler: no level record for level " + std::to_string(currentLevel));
        return;
    }
    startPosition = record->startPosition.get();
    isShootingLevel = record->isShootingLevel;
    isRescueLevel = record->isRescueLevel;
    isDualLevel = record->isDualLevel;
    objectiveText = record->objectiveText;

    StartRoutine(AddDelay());
    StartRoutine(ObjectiveAfter(10.0));
    StartRoutine(StartGamePlay());
}

void LevelHandler::SetObjectiveText() {
    objectiveAsked_ = true;
    if (SetLevelObjectiveText.HasSubscribers()) SetLevelObjectiveText.Raise(objectiveText);
}

eng::Routine LevelHandler::AddDelay() {
    co_await eng::Seconds(2);
    if (SetLevelType.HasSubscribers()) {
        // The three flags are tested separately: a record with both isShootingLevel and
        // isDualLevel set raises 1 and then 3, in that order.
        if (isShootingLevel) SetLevelType.Raise(1);
        if (isRescueLevel) SetLevelType.Raise(2);
        if (isDualLevel) SetLevelType.Raise(3);
    }
    // Battles announce their targets wave by wave through their own handler.
    if (LevelModel* record = levelModel.get(); record && !record->battle) SetPickingPosition();
}

void LevelHandler::SetPickingPosition() {
    LevelModel* record = levelModel.get();
    if (!record) return;
    // Rescue is tested first, so a record marked both rescue and dual announces its pick-up point
    // but no enemy count.
    if (isRescueLevel) {
        pickUpPosition = record->pickingPosition.get();
        // The record may have no pick-up point, so subscribers must be ready for null.
        if (SetPickUpPosition.HasSubscribers()) SetPickUpPosition.Raise(pickUpPosition.get());
    } else if (isShootingLevel || isDualLevel) {
        criminalsToKill = record->criminalCount;
        if (isDualLevel) {
            pickUpPosition = record->pickingPosition.get();
            if (SetPickUpPosition.HasSubscribers()) SetPickUpPosition.Raise(pickUpPosition.get());
        }
        if (SetEnemiesToKill.HasSubscribers()) SetEnemiesToKill.Raise(criminalsToKill);
    }
}

eng::Routine LevelHandler::ObjectiveAfter(double seconds) {
    co_await eng::Seconds(seconds);
    // A battle's fly-by (or a mission's handler) has put the objective up already: asked again, it
    // would come back over a dialog the player may just have confirmed.
    if (objectiveAsked_) co_return;
    SetObjectiveText();
}

eng::Routine LevelHandler::StartGamePlay() {
    co_await eng::Seconds(5);
    StartRoutine(SetGame());
}

eng::Routine LevelHandler::SetGame() {
    eng::Log::Info("SetGame");
    co_await eng::NextFrame();
    if ((isShootingLevel || isDualLevel) && ShowWeaponary.HasSubscribers()) ShowWeaponary.Raise();
    // Until now the record was only read, which works while its object is off. Switching it on
    // starts what the level holds, and spawn waits one more frame before the player's start is
    // announced.
    if (LevelModel* record = RecordOf(currentLevel)) record->gameObject()->SetActive(true);
    StartRoutine(spawn());
}

eng::Routine LevelHandler::spawn() {
    co_await eng::NextFrame();
    SpawnAtStartPosition();
}

void LevelHandler::SpawnAtStartPosition() {
    // Raised even when the record names no start position, so subscribers must accept null here
    // too.
    if (SetStartPosition.HasSubscribers()) SetStartPosition.Raise(startPosition.get());
}
