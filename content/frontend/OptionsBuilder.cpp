// Builds the options screen: a dialog of the front end's style on a canvas of its own, so the same
// screen opens over the main menu and over a paused level. Three tabs (display, controls, keys),
// each row a caption with a value button or a slider, and Back at the foot.
#include "content/frontend/OptionsBuilder.h"

#include <cctype>

#include "content/frontend/Art.h"
#include "content/frontend/Screens.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Slider.h"
#include "game/frontend/OptionsScreen.h"
#include "game/state/KeyBindings.h"

namespace content {

using eng::GameObject;
using namespace widgets;

namespace {

// Row positions are worked out from the top down: row 0 sits at y 250, row 2 at 250 - 192 = 58,
// and the last controls row, 5, at 250 - 480 = -230.
constexpr float kRowTop = 250.f;
constexpr float kRowStep = 96.f;

TextStyle Caption() {
    return TextStyle{42, eng::Color::White(), eng::TextAnchor::MiddleLeft, true, true};
}

// "pauseOnFocusLoss" → "PauseOnFocusLoss", for object names scripts click.
std::string Title(std::string id) {
    // The cast to unsigned char matters because toupper is undefined for negative values, which a
    // plain char can hold. An empty id passes through unchanged.
    if (!id.empty()) id[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(id[0])));
    return id;
}

// Looks the text up by its child name, so it depends on TextButton calling that child "Caption".
// Gives null when there is no such child or it carries no text.
eng::Text* CaptionText(eng::Button* button) {
    GameObject* c = button->gameObject()->FindChild("Caption");
    return c ? c->GetComponent<eng::Text>() : nullptr;
}

// A row whose value is its button's caption: a press flips or steps it.
// The display page holds more rows, a little closer together.
constexpr float kDenseRowStep = 68.f;

void ValueRow(OptionsScreen* screen, GameObject* page, int row, const std::string& caption,
              const std::string& id, bool cycles, bool dense = false) {
    float y = kRowTop - (dense ? kDenseRowStep : kRowStep) * static_cast<float>(row);
    float h = dense ? 62.f : 84.f;
    Label(page, Title(id) + "Caption", caption, Box{{0.f, 0.5f}, {110.f, y}, {760.f, 80.f}, {0.f, 0.5f}},
          Caption());
    eng::Button* b;
    if (cycles)
        b = TextButton(page, Title(id) + "Button", "", At(0.5f, 0.5f, 400.f, y, 440.f, h), colors::Info(),
                       "OptionsScreen.CycleClicked",
                       On(screen, [id](OptionsScreen& s) { s.CycleClicked(id); }), 40);
    else
        b = TextButton(page, Title(id) + "Button", "", At(0.5f, 0.5f, 400.f, y, 440.f, h), colors::Info(),
                       "OptionsScreen.ToggleClicked",
                       On(screen, [id](OptionsScreen& s) { s.ToggleClicked(id); }), 40);
    screen->values[id] = eng::Ref<eng::Text>(CaptionText(b));
}

// Returns the slider so that the caller can keep it in the screen field its change handler belongs
// to. The member pointer lets one function serve both look sliders, each with its own change
// handler, while the commit handler is shared.
eng::Slider* SliderRow(OptionsScreen* screen, GameObject* page, int row, const std::string& caption,
                       const std::string& id, const std::string& binding, void (OptionsScreen::*changed)()) {
    float y = kRowTop - kRowStep * static_cast<float>(row);
    Label(page, Title(id) + "Caption", caption, Box{{0.f, 0.5f}, {110.f, y}, {760.f, 80.f}, {0.f, 0.5f}},
          Caption());
    eng::Slider* slider =
        VolumeSlider(page, Title(id) + "Slider", At(0.5f, 0.5f, 330.f, y, 440.f, 48.f), colors::Action());
    // The range is set before the listeners go on, so these two calls cannot reach a handler while
    // the screen's slider field is still unset. The low end is 0.1, so the slider cannot be
    // dragged down to zero.
    slider->SetMinValue(0.1f);
    slider->SetMaxValue(3.f);
    // The slider's new value is dropped here, because the screen's change handlers take no
    // argument.
    slider->AddListener(binding,
                        [ref = eng::Ref<OptionsScreen>(screen), changed](float) { ((*ref).*changed)(); });
    slider->AddCommitListener("OptionsScreen.SliderCommitted",
                              [ref = eng::Ref<OptionsScreen>(screen)](float) { ref->SliderCommitted(); });
    eng::Text* value = Label(page, Title(id) + "Value", "", At(0.5f, 0.5f, 610.f, y, 100.f, 70.f),
                             TextStyle{40, colors::Gold(), eng::TextAnchor::MiddleLeft});
    screen->values[id] = eng::Ref<eng::Text>(value);
    return slider;
}

// Lays the actions out in two columns of seven, filled top to bottom. Index 9 gives column 1, row
// 2, so x is 60 and y is 250 - 140 = 110.
void BuildKeysPage(OptionsScreen* screen, GameObject* page) {
    const auto& actions = KeyBindings::Actions();
    const int perColumn = 7;
    for (size_t i = 0; i < actions.size(); ++i) {
        const KeyBindings::Action& a = actions[i];
        int col = static_cast<int>(i) / perColumn, row = static_cast<int>(i) % perColumn;
        // There are just two x positions, so a third column would land on top of the second.
        float x = col == 0 ? -640.f : 60.f;
        float y = kRowTop - 70.f * static_cast<float>(row);
        std::string id = a.id;
        Label(page, "Key" + Title(id) + "Caption", a.caption, At(0.5f, 0.5f, x + 170.f, y, 340.f, 64.f),
              TextStyle{36, eng::Color::White(), eng::TextAnchor::MiddleLeft, true, true});
        eng::Button* b = TextButton(page, "Key" + Title(id), "", At(0.5f, 0.5f, x + 480.f, y, 260.f, 62.f),
                                    art::Hex(0x3B4A6B), "OptionsScreen.RebindClicked",
                                    On(screen, [id](OptionsScreen& s) { s.RebindClicked(id); }), 32);
        // Keyed by the action's own id, the same one RebindClicked receives, and not by the
        // capitalised form used in the object names.
        screen->keyTexts[id] = eng::Ref<eng::Text>(CaptionText(b));
    }
    // Takes the seventh slot of the second column, at y 250 - 420 = -170. That leaves room for 13
    // actions; a 14th, index 13, would be placed over this button.
    TextButton(page, "ResetKeysButton", "RESET KEYS",
               At(0.5f, 0.5f, 410.f, kRowTop - 70.f * 6.f, 380.f, 62.f), colors::Danger(),
               "OptionsScreen.ResetKeysClicked", On(screen, [](OptionsScreen& s) { s.ResetKeysClicked(); }),
               32);
}

}  // namespace

OptionsScreen* BuildOptionsScreen(GameObject* parent) {
    GameObject* canvas = Canvas(parent, "OptionsCanvas", 40);
    Dialog d = MakeDialog(canvas, "Options", "OPTIONS", {1560.f, 960.f}, colors::Info());
    auto* screen = d.root->AddComponent<OptionsScreen>();

    const char* tabNames[] = {"DISPLAY", "CONTROLS", "KEYS"};
    const char* tabObjects[] = {"OptionsDisplayTab", "OptionsControlsTab", "OptionsKeysTab"};
    for (int i = 0; i < 3; ++i) {
        eng::Button* tab = TextButton(
            d.panel, tabObjects[i], tabNames[i],
            At(0.5f, 0.5f, -420.f + 420.f * static_cast<float>(i), 355.f, 380.f, 96.f), art::Hex(0x2F6FD6),
            "OptionsScreen.TabClicked", On(screen, [i](OptionsScreen& s) { s.TabClicked(i); }), 42);
        screen->tabs.emplace_back(tab->gameObject());
    }

    GameObject* display = Node(d.panel, "DisplayPage");
    ValueRow(screen, display, 0, "WINDOW MODE", "fullscreen", false, true);
    ValueRow(screen, display, 1, "WINDOW SIZE", "windowSize", true, true);
    ValueRow(screen, display, 2, "VSYNC", "vsync", false, true);
    ValueRow(screen, display, 3, "FRAME CAP", "frameCap", true, true);
    ValueRow(screen, display, 4, "UI SCALE", "uiScale", true, true);
    ValueRow(screen, display, 5, "GRAPHICS", "graphics", true, true);
    ValueRow(screen, display, 6, "SCENE RESOLUTION", "renderScale", true, true);
    ValueRow(screen, display, 7, "RENDERER", "gles", false, true);

    GameObject* controls = Node(d.panel, "ControlsPage");
    ValueRow(screen, controls, 0, "MOUSE LOOK IN LEVELS", "mouseLook", false);
    screen->lookSlider = SliderRow(screen, controls, 1, "MOUSE SPEED", "lookSensitivity",
                                   "OptionsScreen.LookSliderChanged", &OptionsScreen::LookSliderChanged);
    ValueRow(screen, controls, 2, "MOUSE INVERT Y", "invertY", false);
    screen->padLookSlider =
        SliderRow(screen, controls, 3, "PAD LOOK SPEED", "padLookSensitivity",
                  "OptionsScreen.PadLookSliderChanged", &OptionsScreen::PadLookSliderChanged);
    ValueRow(screen, controls, 4, "PAD INVERT Y", "padInvertY", false);
    ValueRow(screen, controls, 5, "PAUSE ON FOCUS LOSS", "pauseOnFocusLoss", false);

    GameObject* keys = Node(d.panel, "KeysPage");
    BuildKeysPage(screen, keys);

    for (GameObject* p : {display, controls, keys}) screen->pages.emplace_back(p);
    screen->hint =
        Label(d.panel, "Hint", "", At(0.5f, 0.f, 0.f, 190.f, 1400.f, 60.f),
              TextStyle{32, eng::Color(0.85f, 0.9f, 1.f, 0.9f), eng::TextAnchor::MiddleCenter, false, true});
    eng::Button* back = TextButton(
        d.panel, "OptionsBackButton", "BACK", At(0.5f, 0.f, 0.f, 90.f, 360.f, 120.f), colors::Play(),
        "OptionsScreen.BackClicked", On(screen, [](OptionsScreen& s) { s.BackClicked(); }), 54);
    eng::FocusGroup::Mark(d.root, back);  // Escape and B go back (or cancel a key being awaited)
    return screen;
}

}  // namespace content
