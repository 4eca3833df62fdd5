#include "content/gameplay/RescueHud.h"

#include "content/gameplay/HudWidgets.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/GpUiManager.h"
#include "game/hud/HintTimeout.h"
#include "game/hud/RescueStatus.h"

namespace content {

namespace {
// A missing parent, child or RectTransform gives null instead of a crash, so callers may pass it
// any path.
eng::RectTransform* RectOf(eng::GameObject* parent, const char* path) {
    eng::GameObject* o = parent ? parent->FindChild(path) : nullptr;
    return o ? o->GetComponent<eng::RectTransform>() : nullptr;
}
}  // namespace

RescueStatus* BuildRescueHud(GamePlayRefs& refs) {
    eng::GameObject* canvas = refs.gpUiManager;
    eng::GameObject* status = canvas ? canvas->FindChild("Status") : nullptr;
    if (!status) return nullptr;
    // The first levels' one-time hints sit over the middle of the view: they go once read.
    for (const char* hint : {"TutorialHint", "TutorialHint1", "LevelHint"})
        if (eng::GameObject* o = canvas->FindChild(hint)) o->AddComponent<HintTimeout>();
    namespace c = ui::colors;
    const eng::Vec2 topCentre{0.5f, 1.f}, centre{0.5f, 0.5f};

    // Where the kill counter sits, wide enough for "CARRY TO THE HOSPITAL  999 m" on one line.
    eng::Image* panel = ui::Panel(status, "RescueStatus", topCentre, {0.f, -75.f}, {640.f, 96.f}, c::kPanel);
    ui::Label(panel->gameObject(), "Caption", "RESCUE", centre, {0.f, 26.f}, {620.f, 36.f}, 26,
              eng::TextAnchor::MiddleCenter, c::kTextDim, true);
    eng::Text* line = ui::Label(panel->gameObject(), "Line", "", centre, {0.f, -14.f}, {620.f, 54.f}, 38,
                                eng::TextAnchor::MiddleCenter, c::kGo, true);
    panel->gameObject()->SetActive(false);

    auto* rescue = status->AddComponent<RescueStatus>();
    rescue->killCounter = status->FindChild("KillCounter");
    rescue->rescuePanel = panel->gameObject();
    rescue->rescueLine = line;
    rescue->hud = canvas->GetComponent<GpUiManager>();
    rescue->bars = RectOf(status, "Bars");
    rescue->timerRow = status->FindChild("Bars/Timer");
    rescue->rowsAbove.emplace_back(RectOf(status, "Bars/Health"));
    rescue->rowsBelow.emplace_back(RectOf(status, "Bars/Stamina"));
    rescue->underBars.emplace_back(RectOf(status, "Minimap"));
    rescue->robot = refs.Named("myPlayer");
    rescue->flyingCar = refs.Named("jet");
    rescue->groundCar = refs.Named("groundCar");
    rescue->tutorialRoot = refs.tutorial;
    return rescue;
}

}  // namespace content
