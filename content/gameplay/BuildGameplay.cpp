// Builds level handler, hub, HUD and player set-ups into "GamePlay".
#include "content/GamePlayScene.h"

namespace content {

void BuildGameplay(GamePlayRefs& refs) {
    (void)refs;
}

}  // namespace content
