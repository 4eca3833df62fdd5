// Builds the player set-ups, vehicles and player cameras into "GamePlay".
#include "content/GamePlayScene.h"

namespace content {

void BuildPlayer(GamePlayRefs& refs) { (void)refs; }

}  // namespace content
