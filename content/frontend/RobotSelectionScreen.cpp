// Robot selection: the robot on its stage between the browse arrows, its attribute bars and price,
// buy or select, coins by video, and the three purchase dialogs.
#include "content/frontend/Art.h"
#include "content/frontend/Screens.h"
#include "engine/ui/FocusGroup.h"
#include "game/frontend/RobotSelectionHandler.h"

namespace content {

using eng::GameObject;
using namespace widgets;

namespace {

// Buttons the first-time walk-through pulses rest at 0.8 of their size, so they are authored larger.
constexpr float kPulsed = 1.f / 0.8f;

// Builds a button that ends up at the size asked for once the pulse has it at rest. The box is
// taken by value so it can be enlarged here without touching the caller's copy.
eng::Button* PulsedButton(GameObject* parent, const std::string& name, const std::string& caption, Box box,
                          eng::Color color, const std::string& binding, std::function<void()> fn,
                          int fontSize) {
    // The factor is 1.25, so a 440 by 140 box is authored as 550 by 175 and rests at 440 by 140
    // again. The position is left alone, and the font grows by the same factor: 64 becomes 80.
    box.size *= kPulsed;
    eng::Button* b = TextButton(parent, name, caption, box, color, binding, std::move(fn),
                                static_cast<int>(static_cast<float>(fontSize) * kPulsed));
    AddAttentionPulse(b->gameObject());
    return b;
}

TextStyle Body(int size) {
    return TextStyle{size, eng::Color(0.9f, 0.94f, 1.f, 1.f), eng::TextAnchor::MiddleCenter, false, false};
}

// The stage: the robots' portraits on their platform between the browse arrows.
void BuildStage(GameObject* canvas, RobotSelectionHandler* screen, const std::vector<RobotRecord>& robots) {
    GameObject* stage = Node(canvas, "Stage", At(0.28f, 0.5f, 0.f, -20.f, 900.f, 900.f));
    Picture(stage, "Light", art::Glow(), At(0.5f, 0.5f, 0.f, 40.f, 900.f, 900.f),
            eng::Color(0.4f, 0.9f, 1.f, 0.45f));
    Picture(stage, "Platform", art::RoundMask(640, 120, 60), At(0.5f, 0.5f, 0.f, -300.f, 640.f, 120.f),
            eng::Color(0.f, 0.f, 0.f, 0.45f));
    Picture(stage, "PlatformRim", art::RoundMask(600, 90, 45), At(0.5f, 0.5f, 0.f, -296.f, 600.f, 90.f),
            eng::Color(0.3f, 0.85f, 1.f, 0.35f));
    for (size_t i = 0; i < robots.size(); ++i) {
        eng::Image* sprite = Picture(stage, "Robot" + std::to_string(i), art::RobotPortrait(robots[i].look),
                                     At(0.5f, 0.5f, 0.f, -20.f, 480.f, 600.f));
        Label(sprite->gameObject(), "Name", robots[i].name,
              Box{{0.5f, 1.f}, {0.f, 60.f}, {560.f, 100.f}, {0.5f, 0.5f}}, TextStyle{76, colors::Gold()});
        screen->robotSprites.push_back(sprite->gameObject());
    }
    screen->leftArrow =
        IconButton(stage, "LeftArrow", art::ArrowIcon(true), At(0.5f, 0.5f, -350.f, -20.f, 130.f, 150.f),
                   colors::Info(), "RobotSelectionHandler.ArrowClicked",
                   On(screen, [](RobotSelectionHandler& s) { s.ArrowClicked(true); }))
            ->gameObject();
    screen->rightArrow =
        IconButton(stage, "RightArrow", art::ArrowIcon(false), At(0.5f, 0.5f, 350.f, -20.f, 130.f, 150.f),
                   colors::Info(), "RobotSelectionHandler.ArrowClicked",
                   On(screen, [](RobotSelectionHandler& s) { s.ArrowClicked(false); }))
            ->gameObject();
}

// Attributes, price and the buy or select button.
void BuildInfoPanel(GameObject* canvas, RobotSelectionHandler* screen) {
    GameObject* info = Panel(canvas, "Info", At(0.745f, 0.5f, 0.f, -45.f, 860.f, 740.f), 44);
    Label(info, "Heading", "ATTRIBUTES", At(0.5f, 1.f, 0.f, -70.f, 700.f, 80.f), TextStyle{54});
    struct BarRow {
        const char* caption;
        eng::Ref<eng::Image>* field;
        unsigned color;
    };
    const BarRow rows[] = {{"STAMINA", &screen->stamina, 0x43B02A},
                           {"HEALTH", &screen->health, 0xE5394A},
                           {"ENERGY", &screen->energy, 0x2FC4F0},
                           {"POWER", &screen->power, 0xFF8F1F}};
    for (int i = 0; i < 4; ++i)
        *rows[i].field = Bar(info, rows[i].caption, rows[i].caption,
                             At(0.5f, 0.5f, 0.f, 200.f - 78.f * static_cast<float>(i), 740.f, 60.f),
                             art::Hex(rows[i].color));
    Label(info, "PriceCaption", "PRICE", Box{{0.5f, 0.5f}, {-370.f, -125.f}, {260.f, 80.f}, {0.f, 0.5f}},
          TextStyle{50, eng::Color::White(), eng::TextAnchor::MiddleLeft});
    Picture(info, "PriceCoin", art::CoinIcon(), At(0.5f, 0.5f, -60.f, -125.f, 90.f, 90.f));
    screen->cost = Label(info, "Price", "0", Box{{0.5f, 0.5f}, {0.f, -125.f}, {360.f, 90.f}, {0.f, 0.5f}},
                         TextStyle{76, colors::Gold(), eng::TextAnchor::MiddleLeft, true, false});
    screen->buyButton = PulsedButton(info, "BuyButton", "BUY", At(0.5f, 0.f, 0.f, 95.f, 440.f, 140.f),
                                     colors::Action(), "RobotSelectionHandler.BuyClicked",
                                     On(screen, [](RobotSelectionHandler& s) { s.BuyClicked(); }), 64)
                            ->gameObject();
    screen->selectButton = TextButton(info, "SelectButton", "SELECT", At(0.5f, 0.f, 0.f, 95.f, 440.f, 140.f),
                                      colors::Play(), "RobotSelectionHandler.SelectClicked",
                                      On(screen, [](RobotSelectionHandler& s) { s.SelectClicked(); }), 64)
                               ->gameObject();
    GameObject* owned = Node(info, "SelectedImage", At(1.f, 1.f, -80.f, -70.f, 120.f, 120.f));
    Picture(owned, "Check", art::CheckBadge(), At(0.5f, 0.5f, 0.f, 0.f, 110.f, 110.f));
    Label(owned, "Caption", "OWNED", At(0.5f, 0.f, 0.f, -24.f, 200.f, 50.f), TextStyle{34});
    screen->selectedImage = owned;
}

// The top bar: back, the title, the coins and the coin video.
void BuildTopBar(GameObject* canvas, RobotSelectionHandler* screen) {
    eng::Button* back =
        IconButton(canvas, "RobotBackButton", art::ArrowIcon(true), At(0.f, 1.f, 110.f, -95.f, 140.f, 130.f),
                   colors::Info(), "RobotSelectionHandler.BackClicked",
                   On(screen, [](RobotSelectionHandler& s) { s.BackClicked(); }));
    screen->backButton = back->gameObject();
    eng::FocusGroup::Mark(canvas, back);
    Label(canvas, "Title", "SELECT ROBOT", At(0.5f, 1.f, 0.f, -95.f, 1000.f, 120.f),
          TextStyle{84, colors::Gold()});
    screen->totalCoinsText = CoinPill(canvas, "Coins", At(1.f, 1.f, -230.f, -95.f, 340.f, 92.f), false);
    screen->watchVideoButton =
        IconButton(canvas, "CoinsVideoButton", art::PlayIcon(), At(1.f, 1.f, -500.f, -95.f, 150.f, 130.f),
                   colors::Action(), "RobotSelectionHandler.watchVideoToGetCoins",
                   On(screen, [](RobotSelectionHandler& s) { s.watchVideoToGetCoins(); }), "+100")
            ->gameObject();
}

// The purchase dialogs: the question, the purchase made, and not enough coins.
void BuildPurchaseDialogs(GameObject* dialogs, RobotSelectionHandler* screen) {
    Dialog confirm = MakeDialog(dialogs, "ConfirmationDialogue", "BUY ROBOT", {920.f, 580.f});
    Picture(confirm.panel, "Coin", art::CoinIcon(), At(0.5f, 0.5f, 0.f, 100.f, 130.f, 130.f));
    screen->confirmationText = Label(confirm.panel, "Text", "Buy this robot with your coins?",
                                     At(0.5f, 0.5f, 0.f, -30.f, 840.f, 80.f), Body(44));
    screen->yesButton =
        PulsedButton(confirm.panel, "YesButton", "YES", At(0.5f, 0.f, -200.f, 100.f, 300.f, 130.f),
                     colors::Play(), "RobotSelectionHandler.YesClicked",
                     On(screen, [](RobotSelectionHandler& s) { s.YesClicked(); }), 56)
            ->gameObject();
    eng::Button* no = TextButton(confirm.panel, "NoButton", "NO", At(0.5f, 0.f, 200.f, 100.f, 300.f, 130.f),
                                 colors::Danger(), "RobotSelectionHandler.NoClicked",
                                 On(screen, [](RobotSelectionHandler& s) { s.NoClicked(); }), 56);
    screen->noButton = no->gameObject();
    eng::FocusGroup::Mark(confirm.root, no);
    screen->confirmationDialogue = confirm.root;

    Dialog success =
        MakeDialog(dialogs, "PurchaseSuccessfulDialogue", "PURCHASED!", {920.f, 580.f}, colors::Play());
    Picture(success.panel, "Check", art::CheckBadge(), At(0.5f, 0.5f, 0.f, 100.f, 130.f, 130.f));
    Label(success.panel, "Text", "The robot is yours!\nPress SELECT to take it into battle.",
          At(0.5f, 0.5f, 0.f, -40.f, 840.f, 120.f), Body(42));
    screen->okButton =
        PulsedButton(success.panel, "PurchaseOkButton", "OK", At(0.5f, 0.f, 0.f, 100.f, 300.f, 130.f),
                     colors::Play(), "RobotSelectionHandler.OkButtonClicked",
                     On(screen, [](RobotSelectionHandler& s) { s.OkButtonClicked(false); }), 56)
            ->gameObject();
    screen->purchaseSuccessfulDialogue = success.root;

    Dialog poor =
        MakeDialog(dialogs, "NotEnoughCoinsDialogue", "NOT ENOUGH COINS", {960.f, 580.f}, colors::Danger());
    Picture(poor.panel, "Coin", art::CoinIcon(), At(0.5f, 0.5f, 0.f, 100.f, 130.f, 130.f));
    Label(poor.panel, "Text", "Complete levels or watch a video\nto earn more coins.",
          At(0.5f, 0.5f, 0.f, -40.f, 840.f, 120.f), Body(42));
    TextButton(poor.panel, "NotEnoughOkButton", "OK", At(0.5f, 0.f, 0.f, 100.f, 300.f, 130.f), colors::Info(),
               "RobotSelectionHandler.OkButtonClicked",
               On(screen, [](RobotSelectionHandler& s) { s.OkButtonClicked(true); }), 56);
    screen->notEnoughCoinsDialogue = poor.root;
}

}  // namespace

RobotSelectionHandler* BuildRobotSelection(GameObject* root, const std::vector<RobotRecord>& robots) {
    auto* screen = root->AddComponent<RobotSelectionHandler>();
    for (const RobotRecord& r : robots) {
        screen->staminaDetails.push_back(r.stamina);
        screen->healthDetails.push_back(r.health);
        screen->energyDetails.push_back(r.energy);
        screen->powerDetails.push_back(r.power);
        screen->costDetails.push_back(r.cost);
    }

    GameObject* canvas = Canvas(root, "RobotCanvas", 10);
    // The stage and the attribute panel side by side, under the coins.
    NeedRoom(canvas, {1830.f, 960.f});
    FullPicture(canvas, "Background", art::Backdrop(art::Hex(0x17506E), art::Hex(0x07141F), true));
    BuildStage(canvas, screen, robots);
    BuildInfoPanel(canvas, screen);
    BuildTopBar(canvas, screen);
    BuildPurchaseDialogs(Canvas(root, "RobotDialogs", 20), screen);
    return screen;
}

}  // namespace content
