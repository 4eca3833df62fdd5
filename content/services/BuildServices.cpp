// Builds sound manager, ads, analytics and consent into "GamePlay".
#include "content/GamePlayScene.h"

namespace content {

void BuildServices(GamePlayRefs& refs) {
    (void)refs;
}

}  // namespace content
