// A small HUD for tests: the objects GpUiManager reaches, named so the assertions read like the HUD
// (rocket button with its cooldown overlay, pick-up button, three common controls, the three control
// sets, the bars, the minimap, the objective and pause dialogs). Built inactive; Activate() brings it up.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/GpUiManager.h"
#include "game/hud/LevelEndHandler.h"
#include "game/hud/ObjectiveDialogueHandler.h"
#include "game/hud/PauseHandler.h"

// Constructing the rig creates the whole object tree, so it has to happen while the target scene
// is being built. The pointers give tests direct access to objects that the HUD components also
// reference; the rig deletes nothing itself.
struct HudRig {
    eng::GameObject* root = nullptr;
    GpUiManager* hud = nullptr;
    eng::Button* rocket = nullptr;
    eng::Image* overlay = nullptr;
    eng::GameObject* pickUp = nullptr;
    eng::GameObject* common[3] = {};
    ObjectiveDialogueHandler* objective = nullptr;
    PauseHandler* pause = nullptr;
    eng::GameObject* map = nullptr;
    eng::GameObject* tutorial = nullptr;
    eng::GameObject* tutorial1 = nullptr;
    LevelEndHandler* end = nullptr;
    eng::GameObject* reviveDialog = nullptr;
    eng::GameObject* coins = nullptr;
    eng::GameObject* reasons[2] = {};

    // The active argument sets only the child's own flag. While root is off nothing below it is
    // active; once root is on, children made with true appear and those made with false wait to be
    // switched on.
    static eng::GameObject* Child(eng::GameObject* parent, const std::string& name, bool active = true) {
        eng::GameObject* o = eng::GameObject::Create(name, parent);
        o->SetActive(active);
        return o;
    }

    HudRig() {
        root = eng::GameObject::Create("HUD");
        // Root goes inactive before any component is added, so the HUD does not come up with half
        // of its references still empty.
        root->SetActive(false);
        hud = root->AddComponent<GpUiManager>();
        rocket = Child(root, "RocketButton")->AddComponent<eng::Button>();
        // The overlay is a child of the button, so hiding the button hides it too, while its own
        // flag keeps it off at first.
        overlay = Child(rocket->gameObject(), "Cooldown", false)->AddComponent<eng::Image>();
        overlay->SetFillAmount(0.f);
        hud->rocketLauncherButton = rocket;
        pickUp = Child(root, "PickUpButton", false);
        hud->rescueControls.emplace_back(pickUp);
        for (int i = 0; i < 3; ++i) {
            common[i] = Child(root, "Common" + std::to_string(i), false);
            hud->commonControls.emplace_back(common[i]);
        }
        hud->criminalCount = Child(root, "KillCounter")->AddComponent<eng::Text>();
        hud->robotCanvas = Child(root, "RobotControls", false);
        hud->jetCanvas = Child(root, "JetControls", false);
        hud->drivoCanvas = Child(root, "DrivoControls", false);
        hud->healthBarFiller = Child(root, "Health")->AddComponent<eng::Image>();
        hud->timerFiller = Child(root, "Timer")->AddComponent<eng::Image>();
        hud->staminaFiller = Child(root, "Stamina")->AddComponent<eng::Image>();
        hud->GlowImage = Child(root, "Glow", false);
        hud->dummyLoading = Child(root, "Loading", false);
        hud->levelCompleteDialogue = Child(root, "LevelComplete", false);
        hud->levelFailDialogue = Child(root, "LevelFail", false);
        // One minimap object serves both the HUD and the pause handler, so a test can check
        // through map what either did to it.
        map = Child(root, "Minimap");
        hud->jetmap = map;
        tutorial = Child(root, "Hint0", false);
        tutorial1 = Child(root, "Hint1", false);

        eng::GameObject* od = Child(root, "ObjectiveDialog", false);
        objective = od->AddComponent<ObjectiveDialogueHandler>();
        objective->objectiveTextField = Child(od, "Text")->AddComponent<eng::Text>();
        // This control belongs to the dialog's own list and is separate from the HUD's three
        // common controls, so the two lists can be checked apart.
        objective->commoncontrols.emplace_back(Child(root, "Status", false));
        objective->tutorial = tutorial;
        objective->tutorial1 = tutorial1;
        hud->objectiveDialogue = od;

        // The parent is read back from the HUD field, so the level-complete dialog must already be
        // assigned. The coins show only when both the dialog and this object are active.
        coins = Child(hud->levelCompleteDialogue.get(), "Coins", false);
        // Both fields name the same object, so switching either one switches coins.
        hud->coinField = hud->coinField2 = coins;
        hud->coinText = Child(coins, "Total")->AddComponent<eng::Text>();
        for (int i = 0; i < 2; ++i) {
            // Each reason hangs under the fail dialog and starts hidden, so a test can tell which
            // one was chosen by its own active flag.
            reasons[i] = Child(hud->levelFailDialogue.get(), "Reason" + std::to_string(i), false);
            hud->reasonsOfLevelFail.emplace_back(reasons[i]);
        }
        reviveDialog = Child(root, "ReviveDialog", false);
        hud->revive_dilog = reviveDialog;
        hud->revive_filler = Child(reviveDialog, "Countdown")->AddComponent<eng::Image>();
        // Unlike the dialogs, this object's own flag is on, so it comes up together with the HUD.
        // Its references are the HUD's own dialogs and fillers, not copies, and they are set while
        // root is still off.
        end = Child(root, "LevelEnd")->AddComponent<LevelEndHandler>();
        end->revive_dilog = reviveDialog;
        end->levelFailDialogue = hud->levelFailDialogue;
        end->timeFiller = hud->timerFiller;
        end->reviveFiller = hud->revive_filler;

        eng::GameObject* pd = Child(root, "PauseDialog", false);
        pause = pd->AddComponent<PauseHandler>();
        pause->jetmap = map;
        hud->pauseDialogue = pd;
    }

    void Activate() { root->SetActive(true); }
};
