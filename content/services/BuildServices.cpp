// Builds the services root of "GamePlay": the sound manager with every source and its clip, the
// consent dialog, and the overlays of the outside services (ads, exit dialog, toasts). Settings of the
// services come from content/data/links.json and ads.json.
#include <string>

#include "content/Data.h"
#include "content/GamePlayScene.h"
#include "content/gameplay/AirBattle.h"
#include "content/gameplay/LevelData.h"
#include "content/services/ClipSynth.h"
#include "content/services/LevelMusic.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/SoundManager.h"
#include "game/services/AdBannerSlots.h"
#include "game/services/AdPanel.h"
#include "game/services/AdsUtility.h"
#include "game/services/BannerClearance.h"
#include "game/services/BigBannerAd.h"
#include "game/services/ConsentDialog.h"
#include "game/services/ConsentScript.h"
#include "game/services/ExitDialogView.h"
#include "game/services/SaveFailureNotice.h"
#include "game/services/ToastView.h"
#include "sdk/AdMediation.h"
#include "sdk/AndroidUtility.h"

namespace content {

namespace {

// Sources in the sound manager's declaration order.
using Source = eng::Ref<eng::AudioSource> SoundManager::*;
// The string does three jobs: it names the child object, picks the clip in ClipSynth::Get and
// decides looping in ClipSynth::Loops. Get throws for a name it has no maker for, so a new row
// needs a maker of the same name, or BuildSound fails while the scene is being built.
const std::pair<const char*, Source> kSources[] = {
    {"gp", &SoundManager::gp},
    {"mm", &SoundManager::mm},
    {"ss", &SoundManager::ss},
    {"rocketFireSound", &SoundManager::rocketFireSound},
    {"miniGunFireSound", &SoundManager::miniGunFireSound},
    {"blastSound", &SoundManager::blastSound},
    {"enemyDieSound", &SoundManager::enemyDieSound},
    {"enemyFireSound", &SoundManager::enemyFireSound},
    {"buttonClickSound", &SoundManager::buttonClickSound},
    {"robotDeath", &SoundManager::robotDeath},
    {"ignitionFailure", &SoundManager::ignitionFailure},
    {"carEngine", &SoundManager::carEngine},
    {"carCrash", &SoundManager::carCrash},
    {"dialogueBox", &SoundManager::dialogueBox},
    {"levelComplete", &SoundManager::levelComplete},
    {"levelFail", &SoundManager::levelFail},
    {"ouch", &SoundManager::ouch},
    {"flyTakeOff", &SoundManager::flyTakeOff},
    {"flying", &SoundManager::flying},
    {"coinSound", &SoundManager::coinSound},
    {"stampSound", &SoundManager::stampSound},
    {"warningBeep", &SoundManager::warningBeep},
    {"robotOff", &SoundManager::robotOff},
    {"spark", &SoundManager::spark},
    {"claimReward", &SoundManager::claimReward},
    {"scrollSound", &SoundManager::scrollSound},
    {"metalSound", &SoundManager::metalSound},
};

// Each kind of level plays its own loop on the gameplay source: picked by the level handler as a
// level starts, and by the tutorial's root.
void BuildLevelMusic(GamePlayRefs& refs, const eng::Ref<eng::AudioSource>& gp) {
    std::vector<bool> air;
    for (const AirLevel& l : ReadAirData(DataFile::Load("air.json")).levels) {
        if (l.level < 0) continue;
        if (static_cast<size_t>(l.level) >= air.size()) air.resize(static_cast<size_t>(l.level) + 1);
        air[static_cast<size_t>(l.level)] = true;
    }
    if (refs.levelHandler) {
        auto* music = refs.levelHandler->AddComponent<LevelMusic>();
        music->source = gp;
        for (const LevelRecord& r : LoadLevelRecords()) {
            const size_t at = static_cast<size_t>(r.level);
            if (music->clipByLevel.size() <= at) music->clipByLevel.resize(at + 1, "gp");
            music->clipByLevel[at] = MusicForLevel(r.battle, at < air.size() && air[at]);
        }
    }
    if (refs.tutorial) {
        auto* music = refs.tutorial->AddComponent<LevelMusic>();
        music->source = gp;
        music->byLevel = false;
        music->fallback = "gpTutorial";
    }
}

void BuildSound(GamePlayRefs& refs) {
    eng::GameObject* obj = eng::GameObject::Create("SoundManager", refs.services);
    auto* sound = obj->AddComponent<SoundManager>();
    for (auto& [name, member] : kSources) {
        auto* src = eng::GameObject::Create(name, obj)->AddComponent<eng::AudioSource>();
        src->SetClip(ClipSynth::Get(name));
        src->SetLoop(ClipSynth::Loops(name));
        sound->*member = src;
    }
    BuildLevelMusic(refs, sound->gp);
}

// UI building blocks.
eng::RectTransform* Rect(eng::GameObject* o, eng::Vec2 size, eng::Vec2 pos = {0, 0}) {
    auto* r = o->AddComponent<eng::RectTransform>();
    r->sizeDelta = size;
    r->anchoredPosition = pos;
    return r;
}

// Every overlay has its own canvas, stacked by sortOrder. The callers use 150 for consent, 200 for
// ads, 300 for the exit dialog and 400 for toasts, so a new overlay has to choose its number
// against these.
eng::GameObject* Overlay(const char* name, eng::GameObject* parent, int sortOrder) {
    eng::GameObject* o = eng::GameObject::Create(name, parent);
    auto* canvas = o->AddComponent<eng::Canvas>();
    canvas->sortOrder = sortOrder;
    canvas->screenMatchMode = eng::Canvas::ScreenMatchMode::Expand;  // the ad's Close stays on screen
    o->AddComponent<eng::RectTransform>()->Stretch();
    return o;
}

// A full-screen panel ignores `size` and `pos`; otherwise they set its rectangle. The panel comes
// back inactive in both cases, so whoever builds one decides when it is shown.
eng::GameObject* Panel(const char* name, eng::GameObject* parent, eng::Color color, bool fullScreen,
                       eng::Vec2 size = {0, 0}, eng::Vec2 pos = {0, 0}) {
    eng::GameObject* o = eng::GameObject::Create(name, parent);
    if (fullScreen) {
        o->AddComponent<eng::RectTransform>()->Stretch();
    } else {
        Rect(o, size, pos);
    }
    o->AddComponent<eng::Image>()->color = color;
    // Hidden from the start, so no dialog or ad flashes up while the scene is built. A card nested
    // in a dialog has to be switched on again by its builder, as it would otherwise stay hidden
    // when the dialog opens.
    o->SetActive(false);
    return o;
}

eng::Text* Label(const char* name, eng::GameObject* parent, const std::string& text, int fontSize,
                 eng::Vec2 size, eng::Vec2 pos = {0, 0}) {
    eng::GameObject* o = eng::GameObject::Create(name, parent);
    Rect(o, size, pos);
    auto* t = o->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->color = eng::Color::White();
    // A caption lies over its button at the same size, so as a raycast target it could take the
    // press meant for the button.
    t->raycastTarget = false;
    return t;
}

// The Image gives the button its colour and a surface to press. No action is attached here: the
// caller adds the listener to the returned button.
eng::Button* ButtonAt(const char* name, eng::GameObject* parent, const std::string& caption, eng::Vec2 size,
                      eng::Vec2 pos, eng::Color color) {
    eng::GameObject* o = eng::GameObject::Create(name, parent);
    Rect(o, size, pos);
    o->AddComponent<eng::Image>()->color = color;
    auto* b = o->AddComponent<eng::Button>();
    Label("Text", o, caption, 36, size);
    return b;
}

// An alpha of 0.85 lets a little of the scene show through behind the dialogs that use this as
// their full-screen backdrop.
const eng::Color kDim{0.f, 0.f, 0.f, 0.85f};
const eng::Color kCard{0.12f, 0.14f, 0.18f, 0.97f};
const eng::Color kGo{0.18f, 0.55f, 0.25f, 1.f};
const eng::Color kStop{0.55f, 0.2f, 0.18f, 1.f};
const eng::Color kNeutral{0.3f, 0.32f, 0.38f, 1.f};

void BuildConsent(eng::GameObject* parent, const DataFile& links) {
    eng::GameObject* obj = Overlay("Consent", parent, 150);
    obj->GetComponent<eng::Canvas>()->fitSize = {1150.f, 700.f};  // the card, with a margin
    // The dialog must be the first child: ConsentScript takes it by index.
    eng::GameObject* dialog = Panel("ConsentDialog", obj, kDim, true);
    auto* consent = obj->AddComponent<ConsentScript>();
    consent->TempPrivacyPolicyLink = links.Field<std::string>(links.root(), "privacyPolicy");
    consent->TermConditionsLink = links.Field<std::string>(links.root(), "termsAndConditions");

    eng::GameObject* card = Panel("Card", dialog, kCard, false, {1100, 640});
    card->AddComponent<BannerClearance>();
    card->SetActive(true);
    Label("Title", card, "Your privacy", 52, {1000, 80}, {0, 230});
    Label("Body", card, "We show ads to keep Mechshift free. May our ad partners personalise them for you?",
          32, {1000, 120}, {0, 120});
    auto* view = dialog->AddComponent<ConsentDialog>();
    view->consent = consent;
    view->linkText = Label("Link", card, "", 26, {1000, 50}, {0, 30});
    ButtonAt("PrivacyPolicy", card, "Privacy policy", {420, 80}, {-230, -80}, kNeutral)
        ->AddListener("ConsentScript.openPrivacyPolicy", [consent] { consent->openPrivacyPolicy(); });
    ButtonAt("Terms", card, "Terms", {420, 80}, {230, -80}, kNeutral)
        ->AddListener("ConsentScript.openTermPolicy", [consent] { consent->openTermPolicy(); });
    eng::Button* yes = ButtonAt("Yes", card, "Yes", {420, 100}, {-230, -220}, kGo);
    yes->AddListener("ConsentScript.YesClicked", [consent] { consent->YesClicked(); });
    eng::FocusGroup::Mark(dialog, nullptr, yes);  // an answer is needed: no back button
    ButtonAt("No", card, "No", {420, 100}, {230, -220}, kStop)
        ->AddListener("ConsentScript.NoClicked", [consent] { consent->NoClicked(); });
}

void BuildAdOverlay(eng::GameObject* parent) {
    eng::GameObject* obj = Overlay("AdOverlay", parent, 200);
    obj->GetComponent<eng::Canvas>()->fitSize = {1850.f, 1000.f};  // the ads' Close, near a corner
    auto* panel = obj->AddComponent<AdPanel>();

    // Banners first, so a full-screen ad draws over them. A press on a banner is the ad's, as on a
    // phone: it never goes through to a control below (dialogs keep clear of them).
    auto* slots = obj->AddComponent<AdBannerSlots>();
    for (const char* name : {"Banner", "BigBanner"}) {
        eng::GameObject* slot = Panel(name, obj, eng::Color{0.85f, 0.8f, 0.3f, 0.95f}, true);
        Label("Text", slot, "Ad", 28, {0, 0})->gameObject()->GetComponent<eng::RectTransform>()->Stretch();
        (std::string(name) == "Banner" ? slots->banner : slots->bigBanner) =
            slot->GetComponent<eng::RectTransform>();
    }

    eng::GameObject* inter = Panel("Interstitial", obj, eng::Color{0.05f, 0.05f, 0.08f, 1.f}, true);
    Label("Title", inter, "Advertisement", 96, {1200, 160}, {0, 60});
    panel->interstitialPanel = inter;
    panel->interstitialClose = ButtonAt("Close", inter, "Close", {240, 90}, {780, 430}, kNeutral);
    panel->interstitialClose->AddListener("AdPanel.CloseClicked", [panel] { panel->CloseClicked(); });
    eng::FocusGroup::Mark(inter, panel->interstitialClose.get());

    eng::GameObject* rewarded = Panel("RewardedVideo", obj, eng::Color{0.04f, 0.06f, 0.1f, 1.f}, true);
    Label("Title", rewarded, "Rewarded video", 80, {1200, 140}, {0, 100});
    panel->countdownText = Label("Countdown", rewarded, "Reward in 5", 56, {800, 100}, {0, -60});
    panel->rewardedPanel = rewarded;
    panel->rewardedClose = ButtonAt("Close", rewarded, "Close", {240, 90}, {780, 430}, kNeutral);
    panel->rewardedClose->AddListener("AdPanel.CloseClicked", [panel] { panel->CloseClicked(); });
    eng::FocusGroup::Mark(rewarded, panel->rewardedClose.get());
}

void BuildExitDialog(eng::GameObject* parent) {
    eng::GameObject* obj = Overlay("ExitDialog", parent, 300);
    obj->GetComponent<eng::Canvas>()->fitSize = {950.f, 480.f};
    auto* view = obj->AddComponent<ExitDialogView>();
    eng::GameObject* dialog = Panel("Dialog", obj, kDim, true);
    view->dialog = dialog;
    eng::GameObject* card = Panel("Card", dialog, kCard, false, {900, 420});
    card->AddComponent<BannerClearance>();
    card->SetActive(true);
    Label("Title", card, "Quit Mechshift?", 60, {800, 120}, {0, 90});
    ButtonAt("Yes", card, "Yes", {340, 100}, {-190, -100}, kStop)
        ->AddListener("ExitDialogView.YesClicked", [view] { view->YesClicked(); });
    eng::Button* no = ButtonAt("No", card, "No", {340, 100}, {190, -100}, kNeutral);
    no->AddListener("ExitDialogView.NoClicked", [view] { view->NoClicked(); });
    eng::FocusGroup::Mark(dialog, no, no);  // Escape closes it; a stray Enter does not quit
}

// ToastView and SaveFailureNotice share one object. The panel starts hidden and its label empty,
// so there is nothing to see until the view has a message.
void BuildToast(eng::GameObject* parent) {
    eng::GameObject* obj = Overlay("Toast", parent, 400);
    auto* view = obj->AddComponent<ToastView>();
    obj->AddComponent<SaveFailureNotice>();
    eng::GameObject* panel =
        Panel("Panel", obj, eng::Color{0.1f, 0.1f, 0.1f, 0.9f}, false, {1200, 110}, {0, -380});
    // Label has already turned this off for the text, so with the image off too, neither part of
    // the toast takes a press.
    panel->GetComponent<eng::Image>()->raycastTarget = false;  // a toast never blocks a press
    view->panel = panel;
    view->label = Label("Text", panel, "", 36, {1160, 100});
}

// Copies the settings into static fields and singletons, which outlive the two data files.
void ApplySettings(const DataFile& links, const DataFile& ads) {
    AdsUtility::storeAppDetailsLink = links.Field<std::string>(links.root(), "storeAppDetails");
    AdsUtility::packageIdentifier = links.Field<std::string>(links.root(), "packageIdentifier");
    AdsUtility::fullClassName = ads.Field<std::string>(ads.root(), "androidUtilityClass");
    // Copied from the field set just above, so both hold the same class name. Moving this line up
    // would copy the earlier value.
    sdk::AndroidUtility::className = AdsUtility::fullClassName;
    BigBannerAd::instance().Configure(ads.Field<std::string>(ads.root(), "bigBannerAdUnit"),
                                      ads.Field<bool>(ads.root(), "bigBannerConsent"));
    sdk::AdMediation::RegisterCommands();
}

}  // namespace

void BuildServices(GamePlayRefs& refs) {
    DataFile links = DataFile::Load("links.json");
    DataFile ads = DataFile::Load("ads.json");
    ApplySettings(links, ads);
    BuildSound(refs);
    BuildConsent(refs.services, links);
    BuildAdOverlay(refs.services);
    BuildExitDialog(refs.services);
    BuildToast(refs.services);
}

}  // namespace content
