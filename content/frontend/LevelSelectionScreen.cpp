// Level selection: twelve story cards on the first page (locked ones under a lock with a watch-video
// button), six robot-battle contracts on the page underneath, a back button and the coin counter.
#include "content/frontend/Art.h"
#include "content/frontend/Screens.h"
#include "content/gameplay/LevelData.h"
#include "content/tutorial/Tutorial.h"
#include "engine/ui/FocusGroup.h"
#include "game/frontend/LevelSelectionScript.h"
#include "game/state/GameConstants.h"

namespace content {

using eng::GameObject;
using namespace widgets;

namespace {

// Levels count from 0 and TotalLevels is the index of the last story level, hence the one extra.
// Twelve cards mean indexes 0 to 11, and the contracts carry on from 12.
constexpr int kStoryCards = GameConstants::TotalLevels + 1;
constexpr int kBattleCards = 6;

// Repeats six colours: level 7 takes the second one, 7 % 6 = 1. With six cards to a row, the cards
// above and below each other share a colour. The level must not be negative.
eng::Color CardColor(int level) {
    static const unsigned hues[] = {0x2F8CF0, 0x43B02A, 0xFF8F1F, 0x8E5CF0, 0xE5394A, 0x00A7A7};
    return art::Hex(hues[level % 6]);
}

// A card: its face, its caption and number as texts of the card itself (so the lock overlay, its
// first child, covers them), the lock overlay, then the watch-video button.
GameObject* StoryCard(GameObject* parent, LevelSelectionScript* screen, int level, const Box& box) {
    // The object names carry the index from 0 while the texts show it from 1: LevelCard3 reads
    // LEVEL 4. The lock and the video button below use the same index in their names.
    GameObject* card = Node(parent, "LevelCard" + std::to_string(level), box);
    eng::Color color = CardColor(level);
    auto* face = card->AddComponent<eng::Image>();
    face->sprite = art::Panel(static_cast<int>(box.size.x), static_cast<int>(box.size.y), 34,
                              art::Shade(color, 1.15f), art::Shade(color, 0.7f), art::Shade(color, 0.35f), 8);
    auto* caption = card->AddComponent<eng::Text>();
    // The empty first line pushes the word one line down from the card's top edge, since the text
    // is aligned to the top.
    caption->text = "\nLEVEL";
    caption->fontSize = 38;
    caption->bold = true;
    caption->color = eng::Color(1.f, 1.f, 1.f, 0.9f);
    caption->alignment = eng::TextAnchor::UpperCenter;
    caption->raycastTarget = false;
    auto* number = card->AddComponent<eng::Text>();
    number->text = std::to_string(level + 1);
    number->fontSize = 120;
    number->bold = true;
    number->color = eng::Color::White();
    number->alignment = eng::TextAnchor::MiddleCenter;
    number->raycastTarget = false;
    auto* button = card->AddComponent<eng::Button>();
    button->targetGraphic = face;
    // The index is captured by value, so each card reports its own level. The card's two texts
    // ignore presses, which lets them through to the face.
    button->AddListener("LevelSelectionScript.LevelCardClicked",
                        On(screen, [level](LevelSelectionScript& s) { s.LevelCardClicked(level); }));

    // The lock covers the card completely: a see-through shade let the big number show round the
    // padlock in fragments. The card's number goes on the lock itself, beside "LEVEL", where it reads.
    GameObject* lock = Node(card, "Lock" + std::to_string(level));
    auto* shade = lock->AddComponent<eng::Image>();
    // The same size and corner value of 34 as the card's face, so the lock's outline matches it
    // and no edge of the card shows round it.
    shade->sprite = art::RoundMask(static_cast<int>(box.size.x), static_cast<int>(box.size.y), 34);
    shade->color = art::Shade(color, 0.28f);
    shade->color.a = 1.f;
    auto* lockButton = lock->AddComponent<eng::Button>();
    lockButton->targetGraphic = shade;
    // The lock has a button of its own above the card's, so a press on a locked card ends here and
    // does not start the level. The callback takes no level: all locks react alike.
    lockButton->AddListener("LevelSelectionScript.LockClicked",
                            On(screen, [](LevelSelectionScript& s) { s.LockClicked(); }));
    Picture(lock, "Padlock", art::LockIcon(), At(0.5f, 0.5f, 0.f, 10.f, 140.f, 140.f));
    Label(lock, "Caption", "LEVEL " + std::to_string(level + 1), At(0.5f, 1.f, 0.f, -42.f, box.size.x, 50.f),
          TextStyle{34, eng::Color(1.f, 1.f, 1.f, 0.55f)});

    // Added after the lock so that it lies above it and can still be pressed on a locked card. It
    // is 30 narrower than the card, 240 on a card of 270, leaving 15 on each side.
    GameObject* video =
        Node(card, "WatchVideo" + std::to_string(level), At(0.5f, 0.f, 0.f, 48.f, box.size.x - 30.f, 80.f));
    auto* videoFace = video->AddComponent<eng::Image>();
    videoFace->sprite = art::ButtonFace(static_cast<int>(box.size.x - 30.f), 80, 30, colors::Action());
    auto* videoButton = video->AddComponent<eng::Button>();
    videoButton->targetGraphic = videoFace;
    videoButton->AddListener("LevelSelectionScript.watchVideoToPlay",
                             On(screen, [level](LevelSelectionScript& s) { s.watchVideoToPlay(level); }));
    Picture(video, "Play", art::PlayIcon(), Box{{0.f, 0.5f}, {14.f, 4.f}, {52.f, 52.f}, {0.f, 0.5f}});
    Label(video, "Caption", "UNLOCK", Box{{1.f, 0.5f}, {-12.f, 6.f}, {box.size.x - 100.f, 70.f}, {1.f, 0.5f}},
          TextStyle{32, eng::Color::White()});
    return card;
}

// Takes two numbers: level is the game's index, passed on when the card is pressed, and number is
// what the player reads. The first contract has level 12 and shows 1. There is no lock or video
// button, as contracts are open from the start.
GameObject* BattleCard(GameObject* parent, LevelSelectionScript* screen, int level, int number,
                       const Box& box) {
    GameObject* card = Node(parent, "BattleCard" + std::to_string(level), box);
    auto* face = card->AddComponent<eng::Image>();
    face->sprite = art::Panel(static_cast<int>(box.size.x), static_cast<int>(box.size.y), 34,
                              art::Hex(0x9C2C3C), art::Hex(0x4A1020), art::Hex(0x22060E), 8);
    auto* button = card->AddComponent<eng::Button>();
    button->targetGraphic = face;
    button->AddListener("LevelSelectionScript.LevelCardClicked",
                        On(screen, [level](LevelSelectionScript& s) { s.LevelCardClicked(level); }));
    Picture(card, "Star", art::StarIcon(colors::Gold()), At(0.5f, 1.f, 0.f, -66.f, 100.f, 100.f));
    Label(card, "Caption", "CONTRACT", At(0.5f, 0.5f, 0.f, -8.f, box.size.x, 60.f), TextStyle{40});
    Label(card, "Number", std::to_string(number), At(0.5f, 0.f, 0.f, 60.f, box.size.x, 100.f), TextStyle{88});
    return card;
}

}  // namespace

LevelSelectionScript* BuildLevelSelection(GameObject* root, const FrontEndSettings& settings) {
    auto* screen = root->AddComponent<LevelSelectionScript>();
    GameObject* canvas = Canvas(root, "LevelCanvas", 10);
    // Two rows of six cards between the title and the buttons at the foot: no room to spare.
    NeedRoom(canvas, {1790.f, 1080.f});

    // The contracts page lies under the story page and shows when the story page is hidden.
    GameObject* contracts = Node(canvas, "ContractsPage");
    FullPicture(contracts, "Background", art::Backdrop(art::Hex(0x5A1630), art::Hex(0x14060E), true));
    Label(contracts, "Title", "ROBOT BATTLES", At(0.5f, 1.f, 0.f, -95.f, 1000.f, 120.f),
          TextStyle{84, colors::Gold()});
    Label(contracts, "Subtitle", "Fight enemy robots wave after wave. Always open.",
          At(0.5f, 1.f, 0.f, -175.f, 1200.f, 60.f),
          TextStyle{38, eng::Color(1.f, 0.9f, 0.9f, 1.f), eng::TextAnchor::MiddleCenter, false, false});
    // The battles' level numbers are their records' (after the story levels, as saved progress counts).
    std::vector<int> battles;
    for (const LevelRecord& r : LoadLevelRecords())
        if (r.battle) battles.push_back(r.level);
    for (int i = 0; i < kBattleCards && i < static_cast<int>(battles.size()); ++i) {
        float x = -440.f + 440.f * static_cast<float>(i % 3);
        float y = 120.f - 290.f * static_cast<float>(i / 3);
        BattleCard(contracts, screen, battles[static_cast<size_t>(i)], i + 1,
                   At(0.5f, 0.5f, x, y, 360.f, 260.f));
    }
    TextButton(contracts, "StoryLevelsButton", "STORY LEVELS", At(1.f, 0.f, -260.f, 185.f, 420.f, 110.f),
               colors::Info(), "LevelSelectionScript.BackToSimpleLevelsPressed",
               On(screen, [](LevelSelectionScript& s) { s.BackToSimpleLevelsPressed(); }), 46);

    GameObject* simple = Node(canvas, "SimpleLevels");
    eng::Image* page =
        FullPicture(simple, "Background", art::Backdrop(art::Hex(0x1E4FA8), art::Hex(0x0A1838), true));
    // The page takes presses, so the contracts underneath cannot be pressed through it.
    page->raycastTarget = true;
    Label(simple, "Title", "SELECT LEVEL", At(0.5f, 1.f, 0.f, -95.f, 1000.f, 120.f),
          TextStyle{84, colors::Gold()});
    GameObject* cards = Node(simple, "LevelCards");
    for (int i = 0; i < kStoryCards; ++i) {
        float x = -750.f + 300.f * static_cast<float>(i % 6);
        float y = 175.f - 320.f * static_cast<float>(i / 6);
        StoryCard(cards, screen, i, At(0.5f, 0.5f, x, y, 270.f, 290.f));
    }
    eng::Button* contractsButton =
        TextButton(simple, "ContractsButton", "ROBOT BATTLES", At(1.f, 0.f, -260.f, 185.f, 420.f, 110.f),
                   colors::Danger(), "", nullptr, 44);
    // The page changes on release, as the finger lifts.
    contractsButton->AddPointerDown("LevelSelectionScript.ContractsButtonDown",
                                    On(screen, [](LevelSelectionScript& s) { s.ContractsButtonDown(); }));
    contractsButton->AddPointerUp("LevelSelectionScript.ContractsButtonUp",
                                  On(screen, [](LevelSelectionScript& s) { s.ContractsButtonUp(); }));

    eng::Button* back =
        IconButton(canvas, "LevelBackButton", art::ArrowIcon(true), At(0.f, 1.f, 110.f, -95.f, 140.f, 130.f),
                   colors::Info(), "LevelSelectionScript.backButtonPressed",
                   On(screen, [](LevelSelectionScript& s) { s.backButtonPressed(); }));
    eng::FocusGroup::Mark(canvas, back);
    CoinPill(canvas, "Coins", At(1.f, 1.f, -230.f, -95.f, 340.f, 92.f));
    TextButton(simple, "TutorialButton", "TUTORIAL", At(0.f, 0.f, 260.f, 185.f, 420.f, 110.f),
               art::Hex(0x00A7A7), "LevelSelectionScript.TutorialClicked",
               On(screen, [](LevelSelectionScript& s) { s.TutorialClicked(); }), 44);
    BuildTutorialOffer(root, canvas);
    AddLoadingFade(canvas, settings.alphaDecreaseAmount);

    screen->levelCards = cards;
    screen->simpleLevels = simple;
    return screen;
}

}  // namespace content
