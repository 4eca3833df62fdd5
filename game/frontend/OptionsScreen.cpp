#include "game/frontend/OptionsScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFocus.h"
#include "game/frontend/SoundManager.h"
#include "game/state/KeyBindings.h"

namespace {

const char* OnOff(bool on) {
    return on ? "ON" : "OFF";
}

// A label drawn with a shadow is two texts, the shadow and the face above it: both change.
void SetText(eng::Text* t, const std::string& text) {
    if (!t) return;
    t->text = text;
    for (eng::Text* copy : t->gameObject()->GetComponentsInChildren<eng::Text>(true)) copy->text = text;
}

// An id without a label is skipped, so Refresh can push every value without knowing which labels
// the scene has.
void Put(std::map<std::string, eng::Ref<eng::Text>>& texts, const std::string& id, const std::string& text) {
    auto it = texts.find(id);
    if (it != texts.end()) SetText(it->second.get(), text);
}

std::string Fixed1(float v) {
    char buf[16];
    // Text beyond 15 characters is cut off rather than written past the buffer.
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

// The next preset after `now` in a list, wrapping; a value between presets goes to the next above it.
template <class T, class Less>
T Next(const std::vector<T>& list, const T& now, Less less) {
    // The list must not be empty and must ascend by `less`, or the first match would not be the
    // nearest preset above. For UI scales, 1.0 gives 1.15, and 1.5 finds nothing larger and wraps
    // to 0.75.
    for (const T& v : list)
        if (less(now, v)) return v;
    return list.front();
}

}  // namespace

const std::vector<std::pair<int, int>>& OptionsScreen::WindowSizes() {
    // Kept in order of rising area, which is what CycleClicked compares.
    static const std::vector<std::pair<int, int>> sizes = {
        {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}};
    return sizes;
}

const std::vector<int>& OptionsScreen::FrameCaps() {
    // 0 (no cap) last: the list climbs to it.
    static const std::vector<int> caps = {30, 60, 120, 144, 240, 0};
    return caps;
}

const std::vector<int>& OptionsScreen::GraphicsLevels() {
    static const std::vector<int> levels = {GameOptions::kGraphicsAuto, 0, 1, 2};
    return levels;
}

const std::vector<int>& OptionsScreen::RenderScales() {
    // 0 (AUTO) first, then full resolution and down.
    static const std::vector<int> scales = {0, 100, 85, 70, 50};
    return scales;
}

const std::vector<float>& OptionsScreen::UiScales() {
    static const std::vector<float> scales = {0.75f, 0.9f, 1.f, 1.15f, 1.3f, 1.5f};
    return scales;
}

void OptionsScreen::Click() {
    // Without a sound manager the click is silent and the screen still works.
    if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonClickSound();
}

void OptionsScreen::Awake() {
    // The list is shared and can hold screens that no longer exist; they are dropped before this
    // one joins.
    std::erase_if(screens_, [](const eng::Ref<OptionsScreen>& r) { return !r.get(); });
    screens_.emplace_back(this);
}

bool OptionsScreen::AnyOpen() {
    for (const eng::Ref<OptionsScreen>& r : screens_)
        if (OptionsScreen* s = r.get(); s && s->gameObject()->activeInHierarchy()) return true;
    return false;
}

void OptionsScreen::OnEnable() {
    options_ = GameOptions::Load();
    shownRevision_ = GameOptions::revision();
    waitingFor_.clear();
    TabClicked(page_);
}

void OptionsScreen::Open(eng::GameObject* from) {
    // Kept for BackClicked, which shows the opener again if it still exists. With a null opener
    // nothing is hidden here and Back just closes this screen.
    returnTo_ = eng::Ref<eng::GameObject>(from);
    if (from) from->SetActive(false);
    gameObject()->SetActive(true);
}

void OptionsScreen::BackClicked() {
    Click();
    // Escape while a key is awaited cancels the wait, not the screen.
    if (!waitingFor_.empty()) {
        waitingFor_.clear();
        Refresh();
        return;
    }
    gameObject()->SetActive(false);
    if (eng::GameObject* from = returnTo_.get()) from->SetActive(true);
}

// The tabs lead down into the page on show (its first row, not the button nearest below, which is
// BACK on a page whose rows sit to the right), the first row leads back up to its tab, and left and
// right go along the tabs without dropping into a page.
void OptionsScreen::RouteTabs() {
    std::vector<eng::Selectable*> row;
    for (const auto& t : tabs)
        if (eng::GameObject* o = t.get()) row.push_back(o->GetComponent<eng::Selectable>());
    eng::Selectable* first = nullptr;
    if (page_ < static_cast<int>(pages.size()))
        if (eng::GameObject* p = pages[static_cast<size_t>(page_)].get()) {
            std::function<eng::Selectable*(eng::GameObject*)> find =
                [&](eng::GameObject* o) -> eng::Selectable* {
                if (auto* s = o->GetComponent<eng::Selectable>()) return s;
                for (auto& ch : o->children())
                    if (eng::Selectable* s = find(ch.get())) return s;
                return nullptr;
            };
            first = find(p);
        }
    for (size_t i = 0; i < row.size(); ++i) {
        if (!row[i]) continue;
        row[i]->navDown = eng::Ref<eng::Selectable>(first);
        row[i]->navLeft = eng::Ref<eng::Selectable>(i > 0 ? row[i - 1] : nullptr);
        row[i]->navRight = eng::Ref<eng::Selectable>(i + 1 < row.size() ? row[i + 1] : nullptr);
    }
    if (first && page_ < static_cast<int>(row.size()))
        first->navUp = eng::Ref<eng::Selectable>(row[static_cast<size_t>(page_)]);
}

void OptionsScreen::TabClicked(int page) {
    if (page < 0 || page >= static_cast<int>(pages.size())) page = 0;
    if (page != page_ && gameObject()->activeInHierarchy()) Click();
    page_ = page;
    waitingFor_.clear();
    for (size_t i = 0; i < pages.size(); ++i)
        if (eng::GameObject* p = pages[i].get()) p->SetActive(static_cast<int>(i) == page_);
    // The tab of the page on show stands out; the others are dimmed.
    for (size_t i = 0; i < tabs.size(); ++i)
        if (eng::GameObject* t = tabs[i].get()) {
            float s = static_cast<int>(i) == page_ ? 1.f : 0.86f;
            t->transform().SetLocalScale(eng::Vec3(s, s, 1.f));
        }
    RouteTabs();
    Refresh();
}

void OptionsScreen::ToggleClicked(const std::string& option) {
    Click();
    if (option == "fullscreen") options_.fullscreen = !options_.fullscreen;
    if (option == "vsync") options_.vsync = !options_.vsync;
    if (option == "invertY") options_.invertY = !options_.invertY;
    if (option == "padInvertY") options_.padInvertY = !options_.padInvertY;
    if (option == "mouseLook") options_.mouseLookAlways = !options_.mouseLookAlways;
    if (option == "pauseOnFocusLoss") options_.pauseOnFocusLoss = !options_.pauseOnFocusLoss;
    if (option == "gles" && !glesOnly) options_.gles = !options_.gles;
    Store();
}

void OptionsScreen::CycleClicked(const std::string& option) {
    Click();
    if (option == "windowSize") {
        auto size = Next(WindowSizes(), {options_.windowWidth, options_.windowHeight},
                         [](auto a, auto b) { return a.first * a.second < b.first * b.second; });
        options_.windowWidth = size.first;
        options_.windowHeight = size.second;
    }
    if (option == "frameCap") {
        // "None" counts as the highest cap.
        auto rank = [](int cap) { return cap == 0 ? 1 << 30 : cap; };
        options_.frameCap =
            Next(FrameCaps(), options_.frameCap, [&](int a, int b) { return rank(a) < rank(b); });
    }
    if (option == "graphics") {
        const auto& l = GraphicsLevels();
        auto it = std::find(l.begin(), l.end(), options_.graphics);
        options_.graphics = it == l.end() || it + 1 == l.end() ? l.front() : *(it + 1);
    }
    if (option == "renderScale") {
        const auto& l = RenderScales();
        auto it = std::find(l.begin(), l.end(), options_.renderScale);
        options_.renderScale = it == l.end() || it + 1 == l.end() ? l.front() : *(it + 1);
    }
    if (option == "uiScale")
        options_.uiScale = Next(UiScales(), options_.uiScale, [](float a, float b) { return a + 1e-3f < b; });
    Store();
}

// While the mouse drags a slider the value follows it on screen; it is stored when the slider is let
// go (its commit runs this again), not once per motion event.
void OptionsScreen::LookSliderChanged() {
    if (eng::Slider* s = lookSlider.get()) options_.lookSensitivity = s->value();
    Refresh();
}

void OptionsScreen::PadLookSliderChanged() {
    if (eng::Slider* s = padLookSlider.get()) options_.padLookSensitivity = s->value();
    Refresh();
}

void OptionsScreen::SliderCommitted() {
    Store();
}

void OptionsScreen::RebindClicked(const std::string& action) {
    Click();
    // Unknown actions must stop here: Refresh uses the result of Find for the awaited action
    // without a null test.
    if (!KeyBindings::Find(action)) return;
    waitingFor_ = action;
    Refresh();
}

void OptionsScreen::ResetKeysClicked() {
    Click();
    waitingFor_.clear();
    KeyBindings::ResetToDefaults();
    Refresh();
}

void OptionsScreen::Update() {
    if (GameOptions::revision() != shownRevision_) {
        // Stored elsewhere while the screen is open (F11 switches full screen): the window mode is
        // the one option that can change so, and a slider being dragged keeps its place.
        shownRevision_ = GameOptions::revision();
        options_.fullscreen = GameOptions::Load().fullscreen;
        Refresh();
    }
    // While a key is awaited the arrows and Enter are candidates too, not menu moves.
    eng::UiFocus::CaptureKeys(waitingFor_.empty() ? nullptr : this);
    if (waitingFor_.empty()) return;
    for (const std::string& key : eng::Input::KeysDown()) {
        // Escape comes back through the Back button's binding and cancels there.
        if (key == "escape") return;
        if (KeyBindings::Reserved(key)) {
            SetText(hint.get(), KeyBindings::Label(key) + " IS KEPT FOR THE GAME: PICK ANOTHER KEY");
            return;
        }
        KeyBindings::Rebind(waitingFor_, key);
        waitingFor_.clear();
        Refresh();
        return;
    }
}

void OptionsScreen::Store() {
    options_.Save();
    shownRevision_ = GameOptions::revision();
    Refresh();
}

void OptionsScreen::Refresh() {
    Put(values, "fullscreen", options_.fullscreen ? "FULL SCREEN" : "WINDOW");
    Put(values, "windowSize",
        std::to_string(options_.windowWidth) + " x " + std::to_string(options_.windowHeight));
    Put(values, "vsync", OnOff(options_.vsync));
    Put(values, "frameCap",
        options_.frameCap == 0 ? std::string("NONE") : std::to_string(options_.frameCap) + " FPS");
    Put(values, "uiScale", std::to_string(static_cast<int>(std::lround(options_.uiScale * 100))) + "%");
    Put(values, "lookSensitivity", Fixed1(options_.lookSensitivity));
    Put(values, "padLookSensitivity", Fixed1(options_.padLookSensitivity));
    Put(values, "invertY", OnOff(options_.invertY));
    Put(values, "padInvertY", OnOff(options_.padInvertY));
    Put(values, "mouseLook", options_.mouseLookAlways ? "ALWAYS" : "RIGHT BUTTON");
    Put(values, "pauseOnFocusLoss", OnOff(options_.pauseOnFocusLoss));
    static const char* const kLevels[] = {"LOW", "MEDIUM", "HIGH"};
    Put(values, "graphics",
        options_.graphics < 0 ? std::string("AUTO") : kLevels[std::min(options_.graphics, 2)]);
    Put(values, "renderScale",
        options_.renderScale <= 0 ? std::string("AUTO") : std::to_string(options_.renderScale) + "%");
    const bool es = options_.gles || glesOnly;
    Put(values, "gles", es ? "OPENGL ES" : "OPENGL");
    if (eng::Slider* s = lookSlider.get()) s->SetValueWithoutNotify(options_.lookSensitivity);
    if (eng::Slider* s = padLookSlider.get()) s->SetValueWithoutNotify(options_.padLookSensitivity);
    for (auto& [id, key] : KeyBindings::Current())
        Put(keyTexts, id, id == waitingFor_ ? std::string("PRESS A KEY") : KeyBindings::Label(key));
    if (!waitingFor_.empty())
        SetText(hint.get(), std::string("PRESS THE KEY FOR ") + KeyBindings::Find(waitingFor_)->caption +
                                "  -  ESCAPE CANCELS");
    else if (page_ == 2)
        SetText(hint.get(), "CLICK A KEY TO CHANGE IT. KEYS GO BY THEIR PLACE ON THE KEYBOARD.");
    else if (page_ == 0 && runningGles >= 0 && es != (runningGles == 1))
        SetText(hint.get(), "THE RENDERER CHANGES AT THE NEXT START.");
    else
        SetText(hint.get(), "CHANGES TAKE EFFECT AT ONCE.");
}
