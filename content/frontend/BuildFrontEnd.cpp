// Builds the screens around the levels into "GamePlay": the main menu with its 3D backdrop and
// overlays, the daily-reward clock, level selection and robot selection, and wires them together.
#include <algorithm>

#include "content/Data.h"
#include "content/GamePlayScene.h"
#include "content/frontend/Art.h"
#include "content/frontend/MenuBackdrop.h"
#include "content/frontend/OptionsBuilder.h"
#include "content/frontend/Screens.h"
#include "engine/anim/Animation.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Slider.h"
#include "game/frontend/AboutUsHandler.h"
#include "game/frontend/DailyAwardHandler.h"
#include "game/frontend/DailyRewardManager.h"
#include "game/frontend/LevelSelectionScript.h"
#include "game/frontend/LoadingHandler.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/MainMenuLive.h"
#include "game/frontend/RateUsHandler.h"
#include "game/frontend/RobotSelectionHandler.h"
#include "game/frontend/settings.h"
#include "game/frontend/welcomebonus.h"
#include "game/state/GameConstants.h"

namespace content {

using eng::GameObject;
using namespace widgets;

// Reads two data files: the fade step and the social links come from frontend.json, while the
// privacy link comes from links.json. All values go into one struct, which BuildFrontEnd loads
// once and hands on to both the main menu and the level selection, so the two screens fade with
// the same step.
FrontEndSettings LoadFrontEndSettings() {
    DataFile file = DataFile::Load("frontend.json");
    FrontEndSettings s;
    const auto& fade = file.Object(file.root(), "loadingFade");
    s.alphaDecreaseAmount = file.Field<float>(fade, "alphaDecreaseAmount", "loadingFade");
    // The range is open at the bottom and closed at the top: 0 and negative steps are refused, 1
    // is accepted, and so is a small step such as 0.05. The check sits right after the read so
    // that the error names the exact field.
    if (s.alphaDecreaseAmount <= 0.f || s.alphaDecreaseAmount > 1.f)
        file.Fail("loadingFade.alphaDecreaseAmount", "expected a step above 0 and at most 1");
    const auto& about = file.Object(file.root(), "aboutUs");
    s.facebook = file.Field<std::string>(about, "facebook", "aboutUs");
    s.youtube = file.Field<std::string>(about, "youtube", "aboutUs");
    s.googlePlus = file.Field<std::string>(about, "googlePlus", "aboutUs");
    s.twitter = file.Field<std::string>(about, "twitter", "aboutUs");
    s.moreApps = file.Field<std::string>(about, "moreApps", "aboutUs");
    DataFile links = DataFile::Load("links.json");
    s.privacyPolicy = links.Field<std::string>(links.root(), "privacyPolicy");
    return s;
}

// Lays a plain, fully opaque picture over the whole canvas and puts its handler on the same
// object. Children added later lie above earlier ones, so call this after everything else on the
// canvas has been built; anything added afterwards would show on top of the fade.
void AddLoadingFade(GameObject* canvas, float alphaDecreaseAmount) {
    eng::Image* fade = FullPicture(canvas, "LoadingLayer", nullptr, eng::Color(0.02f, 0.03f, 0.07f, 1.f));
    auto* handler = fade->gameObject()->AddComponent<LoadingHandler>();
    handler->LoadingLayer = fade;
    handler->alphaDecreaseAmount = alphaDecreaseAmount;
}

// Builds the slider from three parts: the track, which also carries the slider and takes the
// presses, and the fill and handle as its children. The sprites are cut from the box size, so a
// 620 by 56 box gives a track with corners of radius 28, a fill 42 high with radius 21 and a round
// handle 82 across. The caller attaches the listeners.
eng::Slider* VolumeSlider(GameObject* parent, const std::string& name, const Box& box, eng::Color color) {
    GameObject* obj = Node(parent, name, box);
    auto* track = obj->AddComponent<eng::Image>();
    track->sprite = art::RoundMask(static_cast<int>(box.size.x), static_cast<int>(box.size.y),
                                   static_cast<int>(box.size.y / 2));
    track->color = eng::Color(0.f, 0.f, 0.f, 0.5f);
    auto* slider = obj->AddComponent<eng::Slider>();
    slider->targetGraphic = track;
    GameObject* fill = GameObject::Create("Fill", obj);
    auto* fillRect = fill->AddComponent<eng::RectTransform>();
    fillRect->pivot = {0.f, 0.5f};
    // The height is relative to the track: -14 makes the fill 14 lower than it, 42 inside a track
    // of 56, which is the height its sprite is drawn for. Change this number and the two in the
    // RoundMask call together.
    fillRect->sizeDelta = {0.f, -14.f};
    auto* fillImage = fill->AddComponent<eng::Image>();
    fillImage->sprite = art::RoundMask(static_cast<int>(box.size.x), static_cast<int>(box.size.y - 14),
                                       static_cast<int>((box.size.y - 14) / 2));
    fillImage->color = color;
    // Neither the fill nor the handle takes presses, so a touch on them reaches the track
    // underneath, where the slider sits.
    fillImage->raycastTarget = false;
    GameObject* knob = GameObject::Create("Handle", obj);
    auto* knobRect = knob->AddComponent<eng::RectTransform>();
    // The width is given outright but the height is an addition to the track's own. For a 56 high
    // track that makes 82 wide and 56 + 26 = 82 high, matching the square face drawn below.
    knobRect->sizeDelta = {box.size.y + 26.f, 26.f};
    auto* knobImage = knob->AddComponent<eng::Image>();
    knobImage->sprite =
        art::ButtonFace(static_cast<int>(box.size.y + 26), static_cast<int>(box.size.y + 26),
                        static_cast<int>((box.size.y + 26) / 2), eng::Color(0.95f, 0.95f, 1.f, 1.f));
    knobImage->raycastTarget = false;
    slider->fillRect = fillRect;
    slider->handleRect = knobRect;
    return slider;
}

namespace {

TextStyle Body(int size = 40) {
    return TextStyle{size, eng::Color(0.9f, 0.94f, 1.f, 1.f), eng::TextAnchor::MiddleCenter, false, false};
}

void BuildMenuCanvas(GameObject* root, MainMenuHandler* menu, float fadeStep) {
    GameObject* canvas = Canvas(root, "MenuCanvas", 10);
    // The button column from PLAY down to TUTORIAL, clear of the coins above it, and the title
    // clear of the column.
    NeedRoom(canvas, {1720.f, 980.f});
    // A dark band behind the buttons keeps them readable over the bright city.
    Picture(canvas, "ButtonShade", art::Glow(), At(1.f, 0.5f, -330.f, -40.f, 1300.f, 1400.f),
            eng::Color(0.03f, 0.05f, 0.12f, 0.55f));
    Label(canvas, "Title", "MECHSHIFT", Box{{0.f, 1.f}, {90.f, -60.f}, {1000.f, 160.f}, {0.f, 1.f}},
          TextStyle{132, colors::Gold(), eng::TextAnchor::MiddleLeft});
    Label(canvas, "Tagline", "ROBOT  -  CAR  -  JET",
          Box{{0.f, 1.f}, {100.f, -215.f}, {1000.f, 60.f}, {0.f, 1.f}},
          TextStyle{46, eng::Color::White(), eng::TextAnchor::MiddleLeft});
    CoinPill(canvas, "Coins", At(1.f, 1.f, -230.f, -85.f, 340.f, 92.f));

    TextButton(canvas, "PlayButton", "PLAY", At(1.f, 0.5f, -330.f, 110.f, 540.f, 180.f), colors::Play(),
               "MainMenuHandler.PlayButtonClicked",
               On(menu, [](MainMenuHandler& m) { m.PlayButtonClicked(); }), 92);
    TextButton(canvas, "SettingsButton", "SETTINGS", At(1.f, 0.5f, -330.f, -95.f, 540.f, 130.f),
               colors::Info(), "MainMenuHandler.SettingsClicked",
               On(menu, [](MainMenuHandler& m) { m.SettingsClicked(); }), 54);
    TextButton(canvas, "AboutUsButton", "ABOUT US", At(1.f, 0.5f, -330.f, -250.f, 540.f, 130.f),
               art::Hex(0x8E5CF0), "MainMenuHandler.AboutUsClicked",
               On(menu, [](MainMenuHandler& m) { m.AboutUsClicked(); }), 54);
    TextButton(canvas, "TutorialButton", "TUTORIAL", At(1.f, 0.5f, -330.f, -405.f, 540.f, 130.f),
               art::Hex(0x00A7A7), "MainMenuHandler.TutorialClicked",
               On(menu, [](MainMenuHandler& m) { m.TutorialClicked(); }), 54);
    Label(canvas, "Hint", "Back key: quit", Box{{0.f, 0.f}, {90.f, 50.f}, {600.f, 50.f}, {0.f, 0.f}},
          TextStyle{30, eng::Color(1.f, 1.f, 1.f, 0.6f), eng::TextAnchor::MiddleLeft, false, true});
    AddLoadingFade(canvas, fadeStep);
}

// Builds the dialog with its script on the dialog's root and returns that root, the object the
// menu is later given to show. The amount is fixed text; nothing here links it to what Onclaim
// does, so keep the two in step by hand.
GameObject* BuildWelcomeBonus(GameObject* overlays) {
    Dialog d = MakeDialog(overlays, "WelcomeBonus", "WELCOME BONUS!", {940.f, 640.f}, colors::Play());
    auto* bonus = d.root->AddComponent<welcomebonus>();
    Picture(d.panel, "Glow", art::Glow(), At(0.5f, 0.5f, 0.f, 60.f, 560.f, 560.f),
            eng::Color(1.f, 0.85f, 0.3f, 0.6f));
    Picture(d.panel, "Coin", art::CoinIcon(), At(0.5f, 0.5f, -150.f, 60.f, 200.f, 200.f));
    Label(d.panel, "Amount", "1000", At(0.5f, 0.5f, 110.f, 60.f, 360.f, 160.f),
          TextStyle{128, colors::Gold()});
    Label(d.panel, "Text", "Free coins to start your fight for the city!",
          At(0.5f, 0.5f, 0.f, -100.f, 820.f, 70.f), Body(40));
    TextButton(d.panel, "ClaimBonusButton", "CLAIM", At(0.5f, 0.f, 0.f, 100.f, 440.f, 140.f),
               colors::Action(), "welcomebonus.Onclaim", On(bonus, [](welcomebonus& b) { b.Onclaim(); }), 64);
    return d.root;
}

GameObject* BuildRateUs(GameObject* overlays) {
    Dialog d = MakeDialog(overlays, "RateUs", "ENJOYING MECHSHIFT?", {1080.f, 640.f}, colors::Info());
    auto* rate = d.root->AddComponent<RateUsHandler>();
    // Five stars in a row centred on the panel: x runs -260, -130, 0, 130, 260, and a width of 120
    // leaves 10 between neighbours. They are pictures without buttons, so pressing one does
    // nothing; the choice is made with the three buttons below.
    for (int i = 0; i < 5; ++i)
        Picture(d.panel, "Star" + std::to_string(i), art::StarIcon(colors::Gold()),
                At(0.5f, 0.5f, -260.f + 130.f * static_cast<float>(i), 110.f, 120.f, 120.f));
    Label(d.panel, "Text", "If you like the game, give it five stars on the store.\nIt helps us a lot!",
          At(0.5f, 0.5f, 0.f, -40.f, 960.f, 130.f), Body(40));
    TextButton(d.panel, "RateButton", "RATE", At(0.5f, 0.f, -320.f, 100.f, 290.f, 130.f), colors::Play(),
               "RateUsHandler.RateUsClicked", On(rate, [](RateUsHandler& r) { r.RateUsClicked(); }), 54);
    eng::Button* notNow = TextButton(
        d.panel, "NotNowButton", "NOT NOW", At(0.5f, 0.f, 0.f, 100.f, 290.f, 130.f), colors::Info(),
        "RateUsHandler.NotNowClicked", On(rate, [](RateUsHandler& r) { r.NotNowClicked(); }), 48);
    // NOT NOW is the button handed to the focus group here, the place that BACK takes in the
    // settings and about dialogs. Keep it a button that just leaves the dialog, not RATE or NEVER.
    eng::FocusGroup::Mark(d.root, notNow);
    TextButton(d.panel, "NeverButton", "NEVER", At(0.5f, 0.f, 320.f, 100.f, 290.f, 130.f), colors::Danger(),
               "RateUsHandler.NeverClicked", On(rate, [](RateUsHandler& r) { r.NeverClicked(); }), 54);
    return d.root;
}

GameObject* BuildSettingsDialog(GameObject* overlays) {
    Dialog d = MakeDialog(overlays, "Settings", "SETTINGS", {1080.f, 680.f}, colors::Info());
    auto* dialog = d.root->AddComponent<settings>();
    struct Row {
        const char* caption;
        const char* name;
        float y;
        eng::Color color;
    };
    for (const Row& row : {Row{"MUSIC", "MusicSlider", 120.f, colors::Play()},
                           Row{"SOUND", "SoundSlider", -20.f, colors::Action()}}) {
        Label(d.panel, std::string(row.name) + "Caption", row.caption,
              Box{{0.f, 0.5f}, {90.f, row.y}, {260.f, 80.f}, {0.f, 0.5f}},
              TextStyle{50, eng::Color::White(), eng::TextAnchor::MiddleLeft});
        eng::Slider* slider =
            VolumeSlider(d.panel, row.name, At(0.5f, 0.5f, 120.f, row.y, 620.f, 56.f), row.color);
        if (row.y > 0.f) {
            dialog->musicSlider = slider;
            slider->AddListener(
                "settings.MusicSliderValueChanged",
                [ref = eng::Ref<settings>(dialog)](float) { ref->MusicSliderValueChanged(); });
            slider->AddCommitListener(
                "settings.MusicSliderCommitted",
                [ref = eng::Ref<settings>(dialog)](float) { ref->MusicSliderCommitted(); });
        } else {
            dialog->soundSlider = slider;
            slider->AddListener(
                "settings.SoundSliderValueChanged",
                [ref = eng::Ref<settings>(dialog)](float) { ref->SoundSliderValueChanged(); });
            slider->AddCommitListener(
                "settings.SoundSliderCommitted",
                [ref = eng::Ref<settings>(dialog)](float) { ref->SoundSliderCommitted(); });
        }
    }
    TextButton(d.panel, "SettingsRateButton", "RATE US", At(0.5f, 0.f, -330.f, 110.f, 300.f, 130.f),
               colors::Action(), "settings.RateUsClicked", On(dialog, [](settings& s) { s.RateUsClicked(); }),
               50);
    TextButton(d.panel, "SettingsOptionsButton", "OPTIONS", At(0.5f, 0.f, 0.f, 110.f, 300.f, 130.f),
               art::Hex(0x8E5CF0), "settings.OptionsClicked",
               On(dialog, [](settings& s) { s.OptionsClicked(); }), 50);
    eng::Button* back = TextButton(
        d.panel, "SettingsBackButton", "BACK", At(0.5f, 0.f, 330.f, 110.f, 300.f, 130.f), colors::Info(),
        "settings.BackButtonClicked", On(dialog, [](settings& s) { s.BackButtonClicked(); }), 54);
    eng::FocusGroup::Mark(d.root, back);
    return d.root;
}

// Copies the addresses from the loaded settings into the handler, then builds six link buttons
// from a table. The handler keeps the addresses, so the buttons need to know just which of its
// methods to call.
GameObject* BuildAboutUs(GameObject* overlays, const FrontEndSettings& settings) {
    Dialog d = MakeDialog(overlays, "AboutUs", "ABOUT US", {1400.f, 800.f}, art::Hex(0x8E5CF0));
    auto* about = d.root->AddComponent<AboutUsHandler>();
    about->facebookLink = settings.facebook;
    about->youtubeLink = settings.youtube;
    about->googlePlusLink = settings.googlePlus;
    about->twitterLink = settings.twitter;
    about->moreAppsLink = settings.moreApps;
    about->privacyPolicyLink = settings.privacyPolicy;
    Label(d.panel, "Text",
          "Made by a small team that loves robots, fast cars and jets.\nFollow us for news and new missions!",
          At(0.5f, 1.f, 0.f, -190.f, 1240.f, 130.f), Body(40));
    // One row per link button. The binding is the name registered for the press and op the method
    // that runs; the two are written separately, so a renamed method needs both changed.
    struct Link {
        const char* caption;
        const char* name;
        const char* binding;
        unsigned color;
        void (AboutUsHandler::*op)();
    };
    const Link links[] = {
        {"FACEBOOK", "FacebookButton", "AboutUsHandler.Fb", 0x3B5998, &AboutUsHandler::Fb},
        {"YOUTUBE", "YoutubeButton", "AboutUsHandler.Yt", 0xE62117, &AboutUsHandler::Yt},
        {"GOOGLE+", "GooglePlusButton", "AboutUsHandler.Gplus", 0xDD4B39, &AboutUsHandler::Gplus},
        {"TWITTER", "TwitterButton", "AboutUsHandler.Tw", 0x1DA1F2, &AboutUsHandler::Tw},
        {"MORE GAMES", "MoreAppsButton", "AboutUsHandler.MoreAppsButton", 0x43B02A,
         &AboutUsHandler::MoreAppsButton},
        {"PRIVACY", "PrivacyPolicyButton", "AboutUsHandler.PrivacyPolicy", 0x5C6F8E,
         &AboutUsHandler::PrivacyPolicy},
    };
    // Lays the table out three to a row. Index 4 gives x = -420 + 420 * 1 = 0 and y = 40 - 150 * 1
    // = -110, the middle of the second row. The 6 is the length of the table and must grow with
    // it; a seventh button would land at y = -260, where it runs into BACK.
    for (int i = 0; i < 6; ++i) {
        float x = -420.f + 420.f * static_cast<float>(i % 3);
        float y = 40.f - 150.f * static_cast<float>(i / 3);
        // The method pointer is copied out so that the lambda can hold it by value. The table is a
        // local array and is gone by the time a button is pressed.
        auto op = links[i].op;
        TextButton(d.panel, links[i].name, links[i].caption, At(0.5f, 0.5f, x, y, 380.f, 120.f),
                   art::Hex(links[i].color), links[i].binding,
                   On(about, [op](AboutUsHandler& a) { (a.*op)(); }), 46);
    }
    eng::Button* back = TextButton(
        d.panel, "AboutBackButton", "BACK", At(0.5f, 0.f, 0.f, 100.f, 380.f, 130.f), colors::Info(),
        "AboutUsHandler.BackButtonClicked", On(about, [](AboutUsHandler& a) { a.BackButtonClicked(); }), 54);
    eng::FocusGroup::Mark(d.root, back);
    return d.root;
}

// Builds the reward dialog and its opening animation. The handler and the animation both sit on
// the dialog's root: the clip reaches the panel and the stamp by their paths below the root, and
// its sound events look for the handler on the object they are given.
GameObject* BuildDailyAward(GameObject* overlays) {
    Dialog d = MakeDialog(overlays, "DailyAward", "DAILY REWARD", {940.f, 660.f}, colors::Action());
    auto* award = d.root->AddComponent<DailyAwardHandler>();
    Picture(d.panel, "Glow", art::Glow(), At(0.5f, 0.5f, 0.f, 60.f, 560.f, 560.f),
            eng::Color(1.f, 0.85f, 0.3f, 0.6f));
    Picture(d.panel, "Coin", art::CoinIcon(), At(0.5f, 0.5f, 0.f, 70.f, 240.f, 240.f));
    Label(d.panel, "Text", "Welcome back, commander! Here is today's reward.",
          At(0.5f, 0.5f, 0.f, -110.f, 860.f, 70.f), Body(38));
    // The stamp lands on the coin a moment after the panel opens.
    GameObject* stamp = Node(d.panel, "Stamp", At(0.5f, 0.5f, 170.f, 150.f, 260.f, 130.f));
    stamp->AddComponent<eng::Image>()->sprite = art::ButtonFace(260, 130, 40, colors::Danger());
    stamp->GetComponent<eng::Image>()->raycastTarget = false;
    // The reward on the stamp is fixed text, like the amount in the welcome dialog, and has to be
    // kept in step with what the claim grants.
    Label(stamp, "Text", "+50", Box{{0.5f, 0.5f}, {0.f, 6.f}, {260.f, 130.f}, {0.5f, 0.5f}}, TextStyle{84});
    stamp->transform().SetLocalEulerAngles({0, 0, 0});
    TextButton(d.panel, "ClaimAwardButton", "CLAIM", At(0.5f, 0.f, 0.f, 100.f, 440.f, 140.f), colors::Play(),
               "DailyAwardHandler.ClaimAwardClicked",
               On(award, [](DailyAwardHandler& a) { a.ClaimAwardClicked(); }), 64);

    // The clip is made once and shared by later builds of this dialog. For that reason its events
    // capture no pointer to a particular handler, which could be gone by the next load, but find
    // one through the object passed in.
    static const eng::AnimationClipPtr open = [] {
        auto clip = eng::AnimationClip::Create("DailyAwardOpen", 0.9f, eng::WrapMode::Once);
        // The panel pops from 0.6 past its full size to 1.05 and settles at 1 after 0.35 s. The
        // paths are object names, so renaming the panel or the stamp would leave these keys
        // without a target.
        clip->AddScaleKey("Panel", 0.f, eng::Vec3(0.6f));
        clip->AddScaleKey("Panel", 0.25f, eng::Vec3(1.05f));
        clip->AddScaleKey("Panel", 0.35f, eng::Vec3(1.f));
        clip->AddScaleKey("Panel/Stamp", 0.f, eng::Vec3(0.f));
        // This second zero key holds the stamp invisible until 0.5 s. Without it the stamp would
        // start growing at once, towards the 2.2 it reaches at 0.58 s.
        clip->AddScaleKey("Panel/Stamp", 0.5f, eng::Vec3(0.f));
        clip->AddScaleKey("Panel/Stamp", 0.58f, eng::Vec3(2.2f));
        clip->AddScaleKey("Panel/Stamp", 0.72f, eng::Vec3(1.f));
        clip->AddEvent(0.05f, "playScrollSound", [](GameObject& o) {
            if (auto* h = o.GetComponent<DailyAwardHandler>()) h->playScrollSound();
        });
        // Fired at 0.72 s, the very moment the stamp is back to scale 1, so that the sound falls
        // on the impact. Move this time together with the last stamp key.
        clip->AddEvent(0.72f, "playStampSound", [](GameObject& o) {
            if (auto* h = o.GetComponent<DailyAwardHandler>()) h->playStampSound();
        });
        return clip;
    }();
    d.root->AddComponent<eng::Animation>()->AddClip(open);
    return d.root;
}

}  // namespace

// Needs a MainMenuHandler on the root already, because it looks it up and binds the menu buttons
// to it; BuildFrontEnd adds it first. The dialogs go on a second canvas at 20, above the menu's
// 10. Their roots are returned, not wired, so that the caller sets the links on the handler.
MainMenuParts BuildMainMenuScreens(GameObject* root, const FrontEndSettings& settings) {
    auto* menu = root->GetComponent<MainMenuHandler>();
    BuildMenuCanvas(root, menu, settings.alphaDecreaseAmount);
    GameObject* overlays = Canvas(root, "MenuOverlays", 20);
    MainMenuParts parts;
    parts.dailyAward = BuildDailyAward(overlays);
    parts.welcomeBonus = BuildWelcomeBonus(overlays);
    parts.rateUs = BuildRateUs(overlays);
    parts.settingsDialog = BuildSettingsDialog(overlays);
    // The leading colons are needed: the parameter called settings hides the dialog class of the
    // same name. The options screen hangs under the menu's root, not among the overlays, and is
    // linked here because the dialog must exist first.
    parts.settingsDialog->GetComponent<::settings>()->optionsScreen = BuildOptionsScreen(root);
    parts.aboutUs = BuildAboutUs(overlays, settings);
    return parts;
}

// Entry point for all the screens. The main menu root and the first entry of ssDetails must exist
// in refs before the call; the daily reward and robot selection objects are created here and added
// to refs.named. Data is loaded first, then each screen is built, and the links between screens
// are set once both ends exist.
void BuildFrontEnd(GamePlayRefs& refs) {
    FrontEndSettings settings = LoadFrontEndSettings();
    std::vector<RobotRecord> robots = LoadRobots();

    // Always active: the clock's set-up runs at every load and its quit step at any quit, whichever
    // root is up.
    GameObject* daily = GameObject::Create("DailyReward");
    auto* dailyReward = daily->AddComponent<DailyRewardManager>();
    refs.named["dailyReward"] = daily;

    GameObject* menuRoot = refs.mainMenu;
    // Has to come before BuildMainMenuScreens, which fetches this component from the root.
    auto* menu = menuRoot->AddComponent<MainMenuHandler>();
    auto* live = menuRoot->AddComponent<MainMenuLive>();
    // The backdrop shows the robot last chosen in this run.
    int shown = std::clamp(GameConstants::currentRobot, 0, static_cast<int>(robots.size()) - 1);
    // The index has been brought into the range of the loaded list: with five robots, 7 becomes 4
    // and -1 becomes 0. The list must hold at least one robot, or the upper bound would be -1,
    // below the lower one. GameConstants::currentRobot itself is left as it was.
    MenuBackdrop backdrop = BuildMenuBackdrop(menuRoot, shown, robots[static_cast<size_t>(shown)]);
    MainMenuParts parts = BuildMainMenuScreens(menuRoot, settings);
    // The live script gets the three backdrop objects that take turns on the pad: the conversion
    // burst, the standing robot with its camera, and the flying car. The handler gets the
    // backdrop's root, which holds all of them.
    live->converter = backdrop.converter;
    live->groundcam = backdrop.groundcam;
    live->flyingcar = backdrop.flyingcar;
    live->welcome_bonus = parts.welcomeBonus;
    menu->aboutUsDialogue = parts.aboutUs;
    menu->settingsDialogue = parts.settingsDialog;
    menu->rateUsDialogue = parts.rateUs;
    menu->dummyEnvironment = backdrop.root;
    menu->dailyAwardDialogue = parts.dailyAward;
    menu->dailyReward = dailyReward;

    GameObject* levelRoot = refs.ssDetails.at(0);
    LevelSelectionScript* levels = BuildLevelSelection(levelRoot, settings);
    GameObject* robotRoot = GameObject::Create("RobotSelection");
    // Switched off before anything is added, so the robot screen is not active while it is being
    // built and does not show along with the menu.
    robotRoot->SetActive(false);
    RobotSelectionHandler* robotScreen = BuildRobotSelection(robotRoot, robots);
    // The menu leads to level selection, which leads to robot selection, which points back to
    // level selection. Because of that circle the links are set here, after both roots have been
    // made.
    menu->levelSelection = levelRoot;
    levels->robotSelection = robotRoot;
    robotScreen->levelSelection = levelRoot;
    refs.named["robotSelection"] = robotRoot;
}

}  // namespace content
