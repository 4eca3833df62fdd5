// Builds the tutorial into "GamePlay" under its own root ("Tutorial"), which the entry component
// brings up with the city, the robot, its camera, the HUD and the hub, but no level record:
//   Tutorial/StartPosition   where the fades put the player (tutorial.json "start")
//   Tutorial/Guide           TutorialHandler and its canvas: the prompt panel, the touch hints, the
//                            tutorial's FLY button over the HUD's, the pointer to the HUD's FLY, the
//                            map with the beacon's dot, and the fade image
//   Tutorial/FirstPoint      the ring to walk to (a TutorialWalkPoint)
//   Tutorial/Beacon          the final point, tagged "TutorialBeacon" for the map (not "Target": the
//                            rockets home on that); switched on by the guide
//   Tutorial/Exit            TutorialExit and its canvas: SKIP, and the completion panel; it keeps
//                            the HUD's car conversion buttons put away
// Reads from GamePlayRefs: "myPlayer", robotControls (its "Joystick" and "FlyButton"), gpUiManager.
#include "content/Data.h"
#include "content/DataRead.h"
#include "content/GamePlayScene.h"
#include "content/gameplay/Bind.h"
#include "content/gameplay/HudAids.h"
#include "content/gameplay/HudWidgets.h"
#include "content/gameplay/LevelData.h"
#include "content/tutorial/Tutorial.h"
#include "engine/anim/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusGroup.h"
#include "game/gameplay/HeroCtrl.h"
#include "game/hud/GpUiManager.h"
#include "game/levels/TutorialExit.h"
#include "game/levels/TutorialHandler.h"
#include "game/levels/TutorialWalkPoint.h"
#include "kits/minimap/Minimap.h"

namespace content {

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
namespace c = ui::colors;

using namespace ui::anchors;
constexpr eng::Color kGold{1.f, 0.78f, 0.16f, 1.f};
constexpr eng::Color kCyan{0.3f, 0.9f, 1.f, 1.f};

// Where the HUD puts its stick and its FLY button (BuildGameplay.cpp), so the hints sit on them.
constexpr Vec2 kStickAt{270.f, 270.f};
constexpr Vec2 kFlyAt{-260.f, 470.f};

// A point by its key in `j`, which stands at the top of the file.
Vec3 PointAt(const DataFile& f, const nlohmann::json& j, const std::string& key) {
    if (!j.contains(key)) f.Fail(key, "missing");
    return ReadVec3(f, j.at(key), key);
}

}  // namespace

TutorialData ReadTutorialData(const DataFile& file) {
    TutorialData d;
    const nlohmann::json& texts = file.Array(file.root(), "texts");
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i].is_string()) file.Fail("texts[" + std::to_string(i) + "]", "expected a string");
        d.texts.push_back(texts[i].get<std::string>());
    }
    // Every stage up to the landing shows its own entry.
    if (d.texts.size() < 7) file.Fail("texts", "expected at least seven prompts");
    const nlohmann::json& fade = file.Object(file.root(), "fade");
    d.fadeAmount = file.Field<float>(fade, "fadeAmount", "fade");
    d.fadeDelay = file.Field<float>(fade, "fadeDelay", "fade");
    // A step of 0 would never reach black, and the fade would hold the tutorial for ever.
    if (d.fadeAmount <= 0.f || d.fadeAmount > 1.f)
        file.Fail("fade.fadeAmount", "expected a step above 0 and at most 1");
    if (d.fadeDelay < 0.f) file.Fail("fade.fadeDelay", "expected 0 or more");
    const nlohmann::json& start = file.Object(file.root(), "start");
    d.start.position = PointAt(file, start, "position");
    d.start.yaw = file.Field<float>(start, "yaw", "start");
    d.firstPoint = PointAt(file, file.root(), "firstPoint");
    d.finalPoint = PointAt(file, file.root(), "finalPoint");
    return d;
}

namespace {

eng::MaterialPtr Glow(const char* name, eng::Color color) {
    eng::MaterialPtr m = eng::Material::Create(name, color);
    m->unlit = true;
    m->transparent = color.a < 1.f;
    m->doubleSided = true;
    return m;
}

// A marker that reads from far away: a flat ring on the ground and a light column over it.
void Marker(GameObject* parent, float radius, float height, eng::Color color) {
    static eng::MaterialPtr ringCyan = Glow("tutorial-ring-cyan", kCyan);
    static eng::MaterialPtr columnCyan = Glow("tutorial-column-cyan", {kCyan.r, kCyan.g, kCyan.b, 0.28f});
    static eng::MaterialPtr ringGold = Glow("tutorial-ring-gold", kGold);
    static eng::MaterialPtr columnGold = Glow("tutorial-column-gold", {kGold.r, kGold.g, kGold.b, 0.32f});
    bool gold = color.r > color.b;
    GameObject* ring = GameObject::Create("Ring", parent);
    ring->transform().SetLocalPosition({0.f, 0.05f, 0.f});
    ring->AddComponent<eng::MeshRenderer>(eng::Mesh::Cylinder(radius, 0.1f, 40), gold ? ringGold : ringCyan);
    GameObject* column = GameObject::Create("Column", parent);
    column->transform().SetLocalPosition({0.f, height * 0.5f, 0.f});
    auto* r = column->AddComponent<eng::MeshRenderer>(eng::Mesh::Cylinder(radius * 0.8f, height, 40),
                                                      gold ? columnGold : columnCyan);
    r->castShadows = false;
}

TutorialWalkPoint* WalkPoint(GameObject* parent, const std::string& name, Vec3 at, Vec3 size,
                             TutorialHandler* handler) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetPosition(at);
    auto* trigger = o->AddComponent<eng::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = size;
    trigger->center = {0.f, size.y * 0.5f, 0.f};
    auto* point = o->AddComponent<TutorialWalkPoint>();
    point->tutorialHandler = handler;
    return point;
}

// A slow pulse between rest size and a little larger, so the eye goes to the control.
void Pulse(GameObject* o) {
    static const eng::AnimationClipPtr clip = [] {
        auto cl = eng::AnimationClip::Create("TutorialPulse", 1.f, eng::WrapMode::Loop);
        cl->AddScaleKey("", 0.f, Vec3(1.f));
        cl->AddScaleKey("", 0.5f, Vec3(1.12f));
        cl->AddScaleKey("", 1.f, Vec3(1.f));
        return cl;
    }();
    auto* anim = o->AddComponent<eng::Animation>();
    anim->clip = clip;
    anim->AddClip(clip);
    anim->playAutomatically = true;
}

// The prompt panel across the top: a caption and the stage's text.
GameObject* PromptPanel(GameObject* canvas, TutorialHandler* handler, const std::string& first) {
    eng::Image* panel =
        ui::Panel(canvas, "Prompt", {0.44f, 1.f}, {0.f, -140.f}, {1400.f, 230.f}, c::kPanelSolid);
    ui::Panel(panel->gameObject(), "Edge", {0.5f, 0.f}, {0.f, 3.f}, {1400.f, 6.f}, kGold);
    ui::Label(panel->gameObject(), "Caption", "TUTORIAL", kTopCentre, {0.f, -30.f}, {600.f, 44.f}, 30,
              eng::TextAnchor::MiddleCenter, kGold, true);
    handler->tutorialTextField = ui::Label(panel->gameObject(), "Text", first, kCentre, {0.f, -18.f},
                                           {1340.f, 170.f}, 38, eng::TextAnchor::MiddleCenter, c::kText);
    AddPromptText(handler->tutorialTextField->gameObject());
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

// The touch hints: the look pad (right side) and the stick (bottom left).
std::vector<GameObject*> TouchHints(GameObject* canvas) {
    // Small and clear of the buttons: once the flying starts it stays up to the end.
    GameObject* look = ui::Node(canvas, "LookHint");
    eng::Image* pill = ui::Panel(look, "Pill", {0.64f, 0.6f}, {0.f, 0.f}, {720.f, 130.f}, c::kPanel);
    ui::Panel(pill->gameObject(), "Edge", {0.5f, 0.f}, {0.f, 2.f}, {720.f, 4.f}, kCyan);
    ui::Label(pill->gameObject(), "Text", "<<   DRAG HERE TO LOOK   >>", kCentre, {0.f, 22.f}, {700.f, 60.f},
              42, eng::TextAnchor::MiddleCenter, kCyan, true);
    ui::Label(pill->gameObject(), "Keys", "Mouse: hold the right button     Gamepad: right stick", kCentre,
              {0.f, -32.f}, {700.f, 44.f}, 28, eng::TextAnchor::MiddleCenter, c::kText);
    look->SetActive(false);

    GameObject* stick = ui::Node(canvas, "StickHint");
    eng::Image* ring =
        ui::Panel(stick, "Ring", kBottomLeft, kStickAt, {420.f, 420.f}, {kCyan.r, kCyan.g, kCyan.b, 0.3f});
    ring->sprite = ui::Disc();
    ui::Label(stick, "Text", "MOVE", kBottomLeft, {kStickAt.x, kStickAt.y + 250.f}, {400.f, 60.f}, 46,
              eng::TextAnchor::MiddleCenter, kCyan, true);
    ui::Label(stick, "Keys", "W A S D  /  left stick", kBottomLeft, {kStickAt.x + 60.f, kStickAt.y + 200.f},
              {520.f, 44.f}, 30, eng::TextAnchor::MiddleCenter, c::kText);
    stick->SetActive(false);
    return {look, stick};
}

// The tutorial's FLY: over the HUD's own, bigger and pulsing. Its first press takes off and its
// second lands, as the stage's prompt says; a player who already is where the press would take them
// is left there, so the landing press never throws the robot back into the air.
GameObject* FlyButton(GameObject* canvas, TutorialHandler* handler, GamePlayRefs& refs) {
    eng::Button* fly = ui::RoundButton(canvas, "TutorialFlyButton", "FLY", "", kBottomRight, kFlyAt, 210.f,
                                       {kGold.r * 0.85f, kGold.g * 0.7f, 0.05f, 0.97f});
    eng::Ref<TutorialHandler> tutorial(handler);
    eng::Ref<GpUiManager> hud(refs.gpUiManager->GetComponent<GpUiManager>());
    GameObject* player = refs.Named("myPlayer");
    eng::Ref<HeroCtrl> hero(player ? player->GetComponent<HeroCtrl>() : nullptr);
    fly->AddListener("TutorialHandler.FlyButtonClicked", [tutorial, hud, hero] {
        TutorialHandler* t = tutorial.get();
        if (!t) return;
        bool wantAir = !t->isFlying;
        HeroCtrl* h = hero.get();
        GpUiManager* u = hud.get();
        if (h && u && h->PlayerState() != wantAir) u->flyButtonPressed();
        t->FlyButtonClicked();
    });
    ui::Label(fly->gameObject(), "Keys", "Space / A", {0.5f, 1.f}, {0.f, 30.f}, {260.f, 44.f}, 30,
              eng::TextAnchor::MiddleCenter, c::kText, true);
    Pulse(fly->gameObject());
    fly->gameObject()->SetActive(false);
    return fly->gameObject();
}

// An arrow pointing at the HUD's FLY, with its keys.
GameObject* PointerToFly(GameObject* canvas) {
    GameObject* o = ui::Node(canvas, "PointerToFly");
    eng::Image* back =
        ui::Panel(o, "Back", kBottomRight, {kFlyAt.x - 380.f, kFlyAt.y}, {500.f, 120.f}, c::kPanelSolid);
    ui::Label(back->gameObject(), "Text", "YOUR FLY BUTTON  >>", kCentre, {0.f, 16.f}, {490.f, 56.f}, 36,
              eng::TextAnchor::MiddleCenter, kGold, true);
    ui::Label(back->gameObject(), "Keys", "Space   /   gamepad A", kCentre, {0.f, -30.f}, {490.f, 40.f}, 28,
              eng::TextAnchor::MiddleCenter, c::kText);
    eng::Image* ring =
        ui::Panel(o, "Ring", kBottomRight, kFlyAt, {200.f, 200.f}, {kGold.r, kGold.g, kGold.b, 0.4f});
    ring->sprite = ui::Disc();
    Pulse(ring->gameObject());
    o->SetActive(false);
    return o;
}

// The map of the city with the beacon as a gold dot, top left.
GameObject* MapHint(GameObject* canvas) {
    eng::Image* panel = ui::Panel(canvas, "MapHint", kTopLeft, {210.f, -460.f}, {360.f, 360.f}, c::kPanel);
    ui::Label(panel->gameObject(), "North", "N", kTopCentre, {0.f, -24.f}, {60.f, 40.f}, 28,
              eng::TextAnchor::MiddleCenter, c::kTextDim, true);
    ui::Label(panel->gameObject(), "Legend", "GOLD DOT: BEACON", {0.5f, 0.f}, {0.f, -30.f}, {360.f, 44.f}, 30,
              eng::TextAnchor::MiddleCenter, kGold, true);
    auto* map = panel->gameObject()->AddComponent<kits::Minimap>();
    map->blipTags = {"TutorialBeacon"};
    map->blipColor = kGold;
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

void BuildExit(GameObject* root, GamePlayRefs& refs) {
    GameObject* exit = GameObject::Create("Exit", root);
    auto* exitCanvas = exit->AddComponent<eng::Canvas>();
    exitCanvas->sortOrder = 22;
    exitCanvas->screenMatchMode = eng::Canvas::ScreenMatchMode::Expand;
    eng::FocusGroup::Exclude(exit);  // SKIP stays on screen in play; Escape is its key
    auto* handler = exit->AddComponent<TutorialExit>();
    handler->controls = refs.robotControls;
    if (refs.gpUiManager)
        if (GameObject* conversion = refs.gpUiManager->FindChild("RobocarConversionButtons"))
            handler->keptAway.emplace_back(conversion);

    eng::Button* skip = ui::TextButton(exit, "SkipTutorialButton", "SKIP  (Esc)", kTopRight, {-160.f, -80.f},
                                       {270.f, 90.f}, c::kAction);
    OnClick<TutorialExit>(skip, "TutorialExit.SkipClicked", handler,
                          [](TutorialExit& e) { e.SkipClicked(); });
    handler->skipButton = skip->gameObject();

    ui::Dialog done = ui::MakeDialog(exit, "TutorialDone", "TUTORIAL COMPLETE", {1400.f, 780.f});
    ui::Label(done.panel, "Lead",
              "You can walk, look and fly. In the missions you will also use:", kTopCentre, {0.f, -150.f},
              {1300.f, 60.f}, 38, eng::TextAnchor::MiddleCenter, kGold, true);
    AddPromptText(ui::Label(done.panel, "Controls",
                            "FIRE: hold {fire}        ROCKET: {rocket}\n"
                            "ARM: {arm}        PICK UP: {pickup}        BOOST: {boost}\n"
                            "ROBOT / CAR / TAKE OFF: {robot} / {car} / {takeoff}\n"
                            "PAUSE: {pause}",
                            kCentre, {0.f, 10.f}, {1300.f, 300.f}, 38, eng::TextAnchor::MiddleCenter,
                            c::kText)
                      ->gameObject());
    eng::Button* next = ui::TextButton(done.panel, "TutorialContinueButton", "TO THE MISSIONS", {0.5f, 0.f},
                                       {0.f, 100.f}, {560.f, 110.f});
    OnClick<TutorialExit>(next, "TutorialExit.ContinueClicked", handler,
                          [](TutorialExit& e) { e.ContinueClicked(); });
    handler->donePanel = done.root;
}

}  // namespace

void BuildTutorial(GamePlayRefs& refs) {
    GameObject* root = refs.tutorial;
    if (!root) return;
    TutorialData data = ReadTutorialData(DataFile::Load("tutorial.json"));

    GameObject* start = GameObject::Create("StartPosition", root);
    start->transform().SetPosition(data.start.position);
    start->transform().SetEulerAngles({0.f, data.start.yaw, 0.f});

    GameObject* guide = GameObject::Create("Guide", root);
    auto* guideCanvas = guide->AddComponent<eng::Canvas>();
    guideCanvas->sortOrder = 20;
    guideCanvas->screenMatchMode = eng::Canvas::ScreenMatchMode::Expand;  // over the HUD, laid out as it is
    eng::FocusGroup::Exclude(guide);  // its FLY is Space's and A's, as the HUD's is
    auto* handler = guide->AddComponent<TutorialHandler>();
    handler->tutorialTexts = data.texts;
    handler->fadeAmount = data.fadeAmount;
    handler->fadeDelay = data.fadeDelay;
    handler->StartPosition = start;
    handler->myPlayer = refs.Named("myPlayer");
    if (refs.robotControls) handler->joyStickButton = refs.robotControls->FindChild("Joystick");

    // Drawn in this order: hints under the prompt, the fade over everything.
    for (GameObject* hint : TouchHints(guide)) handler->touchDetails.emplace_back(hint);
    handler->mapData = MapHint(guide);
    handler->pointerToFly = PointerToFly(guide);
    handler->FlyButton = FlyButton(guide, handler, refs);
    handler->tutorialHeading = PromptPanel(guide, handler, data.texts.front());
    eng::Image* black = ui::Panel(guide, "Fade", kCentre, {0.f, 0.f}, {0.f, 0.f}, eng::Color::Black(), true);
    ui::Fill(black->gameObject());
    black->gameObject()->SetActive(false);
    handler->blackImage = black;

    TutorialWalkPoint* first = WalkPoint(root, "FirstPoint", data.firstPoint, {10.f, 6.f, 3.f}, handler);
    Marker(first->gameObject(), 2.2f, 7.f, kCyan);
    handler->playerPoint = first->gameObject();
    // Tall, so that flying in over it counts as arriving.
    TutorialWalkPoint* beacon = WalkPoint(root, "Beacon", data.finalPoint, {14.f, 60.f, 14.f}, handler);
    beacon->isLevelComplete = true;
    beacon->gameObject()->SetTag("TutorialBeacon");
    Marker(beacon->gameObject(), 3.f, 60.f, kGold);
    beacon->gameObject()->SetActive(false);
    handler->secondPosition = beacon->gameObject();

    BuildExit(root, refs);
}

}  // namespace content
