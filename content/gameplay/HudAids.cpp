/*
 * Loads the wording of the control prompts and attaches the HUD's helper components to objects
 * that already exist. The phrases go into the table kept by ControlPrompts, while the other
 * functions add a component and hand it the objects it works on. Nothing here runs per frame; that
 * is left to the attached components.
 */
#include "content/gameplay/HudAids.h"

#include "content/gameplay/HudWidgets.h"
#include "engine/ui/Button.h"
#include "game/hud/ControlGlow.h"
#include "game/hud/ControlHold.h"
#include "game/hud/ControlNotice.h"
#include "game/hud/ControlPrompts.h"
#include "game/hud/DialogInputLock.h"
#include "game/hud/PromptText.h"

namespace content {

namespace {
struct KindName {
    InputKind kind;
    const char* name;
};
// Order matters: the first entry is the reference the others are checked against, and the error
// text below names it as phrases.touch.
constexpr KindName kKinds[] = {
    {InputKind::Touch, "touch"}, {InputKind::KeyboardMouse, "keyboard"}, {InputKind::Gamepad, "gamepad"}};
}  // namespace

// Compares the tables both ways: a token missing from a kind fails when its field is read, and an
// extra one fails in the second loop. A token found under gamepad alone is reported as
// phrases.gamepad.<token>. Phrases are stored while reading, so a failure can leave earlier ones
// set.
void ReadControlPhrases(const DataFile& file) {
    const nlohmann::json& phrases = file.Object(file.root(), "phrases");
    // The first kind fixes the tokens; the others must name the same ones.
    const nlohmann::json& first = file.Object(phrases, kKinds[0].name, "phrases");
    for (const KindName& k : kKinds) {
        const std::string where = std::string("phrases.") + k.name;
        const nlohmann::json& table = file.Object(phrases, k.name, "phrases");
        for (auto it = first.begin(); it != first.end(); ++it)
            ControlPrompts::SetPhrase(k.kind, it.key(), file.Field<std::string>(table, it.key(), where));
        for (auto it = table.begin(); it != table.end(); ++it)
            if (!first.contains(it.key())) file.Fail(where + "." + it.key(), "not a token of phrases.touch");
    }
}

void LoadControlPhrases() {
    static bool loaded = false;
    if (loaded) return;
    ReadControlPhrases(DataFile::Load("controls.json"));
    // Set after the read, so a load that threw is tried again on the next call.
    loaded = true;
}

void AddControlAids(const std::vector<eng::GameObject*>& roots) {
    for (eng::GameObject* root : roots) {
        if (!root) continue;
        // `true` includes inactive children, so buttons on hidden panels are fitted too.
        for (eng::Button* b : root->GetComponentsInChildren<eng::Button>(true)) {
            auto* face = b->GetComponent<eng::Image>();
            // An existing ControlGlow marks a button as done, which makes a second call over the
            // same roots harmless.
            if (!face || b->GetComponent<ControlGlow>()) continue;
            // A lighter copy of the button's own shape over it, so it reads as the same control lit.
            eng::GameObject* glow = eng::GameObject::Create("Glow", b->gameObject());
            ui::Fill(glow);
            auto* img = glow->AddComponent<eng::Image>();
            img->sprite = face->sprite;
            img->color = {1.f, 1.f, 1.f, 0.38f};
            // The glow covers the button, so it must not take the presses meant for it.
            img->raycastTarget = false;
            glow->SetActive(false);
            auto* lit = b->gameObject()->AddComponent<ControlGlow>();
            lit->button = b;
            lit->glow = glow;
            b->gameObject()->AddComponent<ControlHold>()->button = b;
        }
    }
}

void AddPromptText(eng::GameObject* label) {
    if (label) label->AddComponent<PromptText>();
}

void AddControlNotice(eng::GameObject* canvas) {
    using namespace ui::anchors;
    // The component sits on the canvas, not on the panel, so hiding the panel does not switch it
    // off.
    auto* notice = canvas->AddComponent<ControlNotice>();
    // Between the stick and the rocket button, clear of both.
    eng::Image* panel = ui::Panel(canvas, "ControlNotice", {0.5f, 0.f}, {0.f, 140.f}, {740.f, 104.f},
                                  ui::colors::kPanelSolid);
    notice->label = ui::Label(panel->gameObject(), "Text", "", kCentre, {0.f, 0.f}, {700.f, 96.f}, 30,
                              eng::TextAnchor::MiddleCenter, ui::colors::kAccent, true);
    notice->panel = panel->gameObject();
    panel->gameObject()->SetActive(false);
}

void AddDialogInputLock(eng::GameObject* canvas, const std::vector<eng::GameObject*>& dialogs,
                        const std::vector<eng::GameObject*>& controls) {
    auto* lock = canvas->AddComponent<DialogInputLock>();
    for (eng::GameObject* d : dialogs) lock->dialogs.emplace_back(d);
    for (eng::GameObject* c : controls) lock->controls.emplace_back(c);
}

}  // namespace content
