// Builds main menu and selection screens into "GamePlay".
#include "content/GamePlayScene.h"

namespace content {

void BuildFrontEnd(GamePlayRefs& refs) {
    (void)refs;
}

}  // namespace content
