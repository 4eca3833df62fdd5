// The hub with everything it reaches in a test: the HUD rig, a robot with its controller and health,
// its camera rig, two miniguns, the rocket launcher and a level handler. Build(), set fields, Activate().
#pragma once

#include <optional>

#include "HudRig.h"
#include "game/camera/ShakeCamera.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/HeroControllerExtension.h"
#include "game/gameplay/HeroCtrl.h"
#include "game/levels/LevelHandler.h"
#include "game/weapons/LauncherMechanics_Handler.h"
#include "game/weapons/MiniGun_FireScript_Handler.h"
#include "kits/hero/OrbitCamera.h"

// Call Build() inside a scene's build function, change fields while the hub is still inactive,
// then call Activate(). The raw pointers are plain references into the scene and must not be used
// after it unloads.
struct HubRig {
    // HudRig creates its objects in its constructor, so the optional delays that until Build(); a
    // plain member would create them as soon as a HubRig is declared.
    std::optional<HudRig> ui;
    eng::GameObject* hubObject = nullptr;
    GamePlayManager* hub = nullptr;
    eng::GameObject* player = nullptr;
    HeroCtrl* ctrl = nullptr;
    HeroControllerExtension* health = nullptr;
    kits::OrbitCamera* orbit = nullptr;
    ShakeCamera* shake = nullptr;
    MiniGun_FireScript_Handler* gun = nullptr;
    MiniGun_FireScript_Handler* gun2 = nullptr;
    LauncherMechanics_Handler* launcher = nullptr;
    eng::GameObject* dust = nullptr;

    void Build() {
        ui.emplace();
        player = eng::GameObject::Create("Robot");
        player->SetTag("Player");
        ctrl = player->AddComponent<HeroCtrl>();
        ctrl->readInput = false;
        health = player->AddComponent<HeroControllerExtension>();
        // Half health, 50 of 100, leaves room for a test to see it move either way.
        health->healthLeft = 50.f;
        health->totalHealth = 100.f;
        eng::GameObject* cam = eng::GameObject::Create("CameraRig");
        orbit = cam->AddComponent<kits::OrbitCamera>();
        shake = cam->AddComponent<ShakeCamera>();
        gun = eng::GameObject::Create("MiniGun")->AddComponent<MiniGun_FireScript_Handler>();
        gun2 = eng::GameObject::Create("MiniGun2")->AddComponent<MiniGun_FireScript_Handler>();
        launcher = eng::GameObject::Create("Launcher")->AddComponent<LauncherMechanics_Handler>();
        dust = eng::GameObject::Create("Dust");
        dust->SetActive(false);
        eng::GameObject* lh = eng::GameObject::Create("LevelHandler");
        // Activate() does not touch this object, so the level handler stays inactive unless a test
        // turns it on.
        lh->SetActive(false);

        hubObject = eng::GameObject::Create("GamePlayManager");
        // Switched off before the component is added, so the hub becomes active only once the
        // references below are filled in.
        hubObject->SetActive(false);
        hub = hubObject->AddComponent<GamePlayManager>();
        hub->myPlayer = player;
        hub->playerCam = cam;
        hub->gpUiManager = ui->hud;
        hub->levelHandler = lh->AddComponent<LevelHandler>();
        hub->miniGunFireHandler = gun;
        hub->miniGunFireHandler2 = gun2;
        hub->rocketLauncherHandler = launcher;
        hub->dustParticles = dust;
        // Hub and HUD share this one Image, so a fill written through either shows in both.
        hub->healthBarFiller = ui->hud->healthBarFiller;
        hub->map = ui->map;
    }

    // The order the entry component uses: the HUD first, then the hub.
    void Activate() {
        // The optional is filled only by Build(), so calling this first would dereference an empty
        // one.
        ui->Activate();
        hubObject->SetActive(true);
    }
};
