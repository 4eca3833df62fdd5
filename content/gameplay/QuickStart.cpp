// The tester's quick start: `--level N [--robot R]` arms the static state as the robot-selection
// screen does and opens "GamePlay" straight on that level.
#include "content/Data.h"
#include "content/Scenes.h"
#include "content/frontend/RobotData.h"
#include "content/gameplay/LevelData.h"
#include "engine/core/Engine.h"
#include "game/state/GameConstants.h"

namespace content {

std::string QuickStart(int level, int robot) {
    // One robot a row of robots.json; a broken file is thrown on as its DataError.
    const int robots = static_cast<int>(LoadRobots().size());
    if (robot < 0 || robot >= robots)
        return "robot " + std::to_string(robot) + " does not exist (robots are 0 to " +
               std::to_string(robots - 1) + ")";
    // A broken levels.json is thrown on as the DataError that names it: the file is wrong, not the flag.
    const size_t records = LoadLevelRecords().size();
    if (level < 0 || static_cast<size_t>(level) >= records)
        return "level " + std::to_string(level) + " has no record (levels are 0 to " +
               std::to_string(records - 1) + ")";
    if (!eng::SceneManager::Has("GamePlay")) return "the scene \"GamePlay\" is not registered";

    GameConstants::currentLevel = level;
    GameConstants::currentRobot = robot;
    GameConstants::PlayLevel = true;
    GameConstants::TakeToSs = false;
    GameConstants::takeToMm = false;
    eng::SceneManager::LoadNow("GamePlay");
    return {};
}

std::string QuickStartTutorial() {
    if (!eng::SceneManager::Has("GamePlay")) return "the scene \"GamePlay\" is not registered";
    GameConstants::PlayTutorial = true;
    GameConstants::PlayLevel = false;
    GameConstants::TakeToSs = false;
    GameConstants::takeToMm = false;
    eng::SceneManager::LoadNow("GamePlay");
    return {};
}

}  // namespace content
