// Builds the root-selection entry component into "GamePlay".
#include "content/GamePlayScene.h"

namespace content {

void BuildEntry(GamePlayRefs& refs) {
    (void)refs;
}

}  // namespace content
