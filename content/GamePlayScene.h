// The single game scene "GamePlay": every screen is a root object, built by one function per area.
// The skeleton creates the roots (inactive unless noted) in this order, then calls the area builders,
// then adds the scene's entry component last so that every service is up when it chooses the root.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace content {

struct GamePlayRefs {
    eng::Scene* scene = nullptr;
    // Active roots.
    eng::GameObject* services = nullptr;  // sound manager, ads, analytics, consent, toasts
    // Screens, all inactive until the entry component activates one.
    eng::GameObject* mainMenu = nullptr;
    std::vector<eng::GameObject*> ssDetails;  // level selection and robot selection screens
    eng::GameObject* environment = nullptr;   // the city
    eng::GameObject* levelHandler = nullptr;
    eng::GameObject* mainCam = nullptr;
    eng::GameObject* npcManager = nullptr;
    eng::GameObject* gpUiManager = nullptr;  // the HUD canvas
    eng::GameObject* gpManager = nullptr;    // the gameplay hub
    eng::GameObject* character = nullptr;    // player set-ups; child 1 car levels, child 4 robot levels
    eng::GameObject* robotControls = nullptr;
    eng::GameObject* jetControls = nullptr;
    eng::GameObject* convertToJetButton = nullptr;
    eng::GameObject* tutorial = nullptr;  // the guided tutorial's root
    eng::GameObject* entry = nullptr;     // holds the entry component; created last

    // Objects one area builds and another wires ("myPlayer", "playerCam", "groundCar", ...).
    std::map<std::string, eng::GameObject*> named;
    eng::GameObject* Named(const std::string& key) const {
        auto it = named.find(key);
        return it == named.end() ? nullptr : it->second;
    }
};

// Builds "GamePlay" into `scene`.
void BuildGamePlay(eng::Scene& scene);

// Area builders (each in its own file; each fills what it owns and may set fields of refs).
void BuildServices(GamePlayRefs& refs);  // sound, ads, analytics, consent
void BuildCity(GamePlayRefs& refs);      // environment
void BuildPlayer(GamePlayRefs& refs);    // player set-ups under `character`, vehicles, player cameras
void BuildGameplay(GamePlayRefs& refs);  // level handler, hub, HUD, player set-ups, cameras, NPCs
void BuildFrontEnd(GamePlayRefs& refs);  // main menu, daily reward, level and robot selection
void BuildTutorial(GamePlayRefs& refs);  // the guided tutorial under `tutorial`
void BuildEntry(GamePlayRefs& refs);     // the root-selection component, wired to the roots above

}  // namespace content
