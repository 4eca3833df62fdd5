/*
 * Creates the scene's root objects, then passes one shared set of references through the area
 * builders in turn, so each can use what earlier ones stored. Services, Character and GameManager
 * are the roots left active here.
 */
#include "content/GamePlayScene.h"

namespace content {

namespace {
eng::GameObject* Root(const char* name, bool active) {
    eng::GameObject* o = eng::GameObject::Create(name);
    o->SetActive(active);
    return o;
}
}  // namespace

void BuildGamePlay(eng::Scene& scene) {
    // Lives only for this call, so builders must copy the pointers they need, not keep the
    // reference.
    GamePlayRefs refs;
    refs.scene = &scene;
    refs.services = Root("Services", true);
    refs.mainMenu = Root("MainMenu", false);
    refs.ssDetails.push_back(Root("LevelSelection", false));
    refs.environment = Root("Environment", false);
    refs.levelHandler = Root("LevelHandler", false);
    refs.mainCam = Root("MainCamera", false);
    refs.npcManager = Root("NPCManager", false);
    refs.gpUiManager = Root("HUD", false);
    refs.gpManager = Root("GamePlayManager", false);
    refs.character = Root("Character", false);
    refs.tutorial = Root("Tutorial", false);
    refs.character->SetActive(true);  // its children are the set-ups, switched one by one
    for (int i = 0; i < 5; ++i) {
        // Made in index order, so Setup1 is child 1 and Setup4 child 4.
        eng::GameObject* setup = eng::GameObject::Create("Setup" + std::to_string(i), refs.character);
        setup->SetActive(false);
    }

    BuildServices(refs);
    BuildCity(refs);
    BuildPlayer(refs);
    BuildGameplay(refs);
    BuildFrontEnd(refs);
    BuildTutorial(refs);

    refs.entry = Root("GameManager", true);
    BuildEntry(refs);
}

}  // namespace content
