// Builds the root-selection entry component into "GamePlay", wired to the roots the skeleton made.
#include "content/GamePlayScene.h"
#include "game/state/GameManager.h"

namespace content {

void BuildEntry(GamePlayRefs& refs) {
    auto* gm = refs.entry->AddComponent<GameManager>();
    gm->mainMenu = refs.mainMenu;
    for (eng::GameObject* o : refs.ssDetails) gm->ssDetails.push_back(o);
    gm->levelHandler = refs.levelHandler;
    gm->gpManager = refs.gpManager;
    gm->gpUiManager = refs.gpUiManager;
    gm->Environment = refs.environment;
    gm->character = refs.character;
    gm->npcManager = refs.npcManager;
    gm->mainCam = refs.mainCam;
    gm->robotControls = refs.robotControls;
    gm->jetControls = refs.jetControls;
    gm->convertToJetButton = refs.convertToJetButton;
}

}  // namespace content
