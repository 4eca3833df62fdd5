// Builds the root-selection entry component into "GamePlay", wired to the roots the skeleton made.
#include "content/GamePlayScene.h"
#include "game/state/GameManager.h"

namespace content {

namespace {
// Every reference the entry names must exist; an area that has not built its object yet gets a bare
// stand-in under the HUD so the control reveal still has something to switch.
eng::GameObject* OrStandIn(eng::GameObject* obj, const char* name, eng::GameObject* parent, bool active) {
    if (obj) return obj;
    eng::GameObject* standIn = eng::GameObject::Create(name, parent);
    standIn->SetActive(active);
    return standIn;
}
}  // namespace

void BuildEntry(GamePlayRefs& refs) {
    refs.robotControls = OrStandIn(refs.robotControls, "RobotControls", refs.gpUiManager, false);
    refs.jetControls = OrStandIn(refs.jetControls, "JetControls", refs.gpUiManager, true);
    refs.convertToJetButton =
        OrStandIn(refs.convertToJetButton, "ConvertToJetButton", refs.gpUiManager, false);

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
    gm->tutorial = refs.tutorial;
}

}  // namespace content
