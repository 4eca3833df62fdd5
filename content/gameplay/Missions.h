// The story missions' scenes, authored in content/data/missions.json: for each mission level its
// handler, the actors that play the opening (cars, people, fire), the cut-scene camera, the cues that
// call the handler's operations, the injured person lying and in the robot's arms, and the markers
// that show the player where to go. Every field is checked; an error names the file and the field.
#pragma once

#include <string>

#include "content/Data.h"
#include "engine/core/GameObject.h"

namespace content {

struct GamePlayRefs;
struct LevelRecord;

// The rescue route under a level record: the pick-up point (trigger, minimap marker, a green beacon)
// and the final spot (inactive until the pick-up; its marker and a gold beacon).
void AddRescueRoute(eng::GameObject* record, const LevelRecord& r);

// Builds every mission of missions.json into its level record (child `level` of the level handler),
// the people the robot carries and the HUD lines the missions use. Runs once the HUD is built.
void BuildMissions(GamePlayRefs& refs);
// The same from a given file (tests).
void BuildMissions(GamePlayRefs& refs, const DataFile& file);

// The moment of the pick-up clip when the robot's arms close on the person: the lying figure goes
// and the same person is in the robot's arms (through the level's PersonSwitchingHandler; a level the
// handler's table leaves out swaps its own pair).
void HandOverPerson(eng::GameObject& robot);

}  // namespace content
