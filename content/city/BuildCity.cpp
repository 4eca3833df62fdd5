// Builds the city environment into "GamePlay".
#include "content/GamePlayScene.h"

namespace content {

void BuildCity(GamePlayRefs& refs) {
    (void)refs;
}

}  // namespace content
