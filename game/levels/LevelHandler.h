// Turns the current level number into a running level: reads the record on the child with that index
// and, on a fixed timeline, announces the level's type, targets, start point and objective.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/levels/LevelModel.h"

class LevelHandler : public eng::Behaviour {
  public:
    // Each is raised only when it has subscribers.
    static inline eng::Event<LevelHandler, int> SetLevelType{"LevelHandler.SetLevelType"};
    static inline eng::Event<LevelHandler, eng::GameObject*> SetPickUpPosition{
        "LevelHandler.SetPickUpPosition"};
    static inline eng::Event<LevelHandler, int> SetEnemiesToKill{"LevelHandler.SetEnemiesToKill"};
    static inline eng::Event<LevelHandler> ShowWeaponary{"LevelHandler.ShowWeaponary"};
    static inline eng::Event<LevelHandler, eng::GameObject*> SetStartPosition{
        "LevelHandler.SetStartPosition"};
    static inline eng::Event<LevelHandler, std::string> SetLevelObjectiveText{
        "LevelHandler.SetLevelObjectiveText"};

    eng::Ref<LevelModel> levelModel;
    int32_t currentLevel = 0;
    bool isShootingLevel = false;
    bool isRescueLevel = false;
    bool isDualLevel = false;
    std::string objectiveText;
    eng::Ref<eng::GameObject> startPosition;
    eng::Ref<eng::GameObject> pickUpPosition;
    int32_t criminalsToKill = 0;

    // Shows the objective dialog again (the hub calls it when a mission asks for its objective).
    void SetObjectiveText();

    void OnEnable() override;

    // The record of `level` among this handler's children; null when it has none.
    LevelModel* RecordOf(int level) const;
    // The record of `level` under the scene's level handler, active or not; null when there is none.
    static LevelModel* RecordFor(int level);
    // The kinds of the level being played (GameConstants::currentLevel); a level without a record
    // plays as a plain story level on foot.
    static LevelKinds CurrentKinds();
    // Whether `level` is a robot battle, as its record says. The battles are numbered after the last
    // story level (GameConstants::TotalLevels), as saved progress counts them; levels.json is held to
    // that when it is read. A level without a record is no battle.
    static bool IsBattle(int level);

  private:
    eng::Routine AddDelay();
    eng::Routine ObjectiveAfter(double seconds);
    eng::Routine StartGamePlay();
    eng::Routine SetGame();
    eng::Routine spawn();
    void SetPickingPosition();
    bool objectiveAsked_ = false;  // the objective has been raised this level
    void SpawnAtStartPosition();
};
