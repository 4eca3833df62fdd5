#include "content/gameplay/GuideHud.h"

#include "content/gameplay/HudWidgets.h"
#include "game/hud/GoalGuide.h"
#include "game/hud/PlayerTrace.h"
#include "kits/minimap/Pointers.h"

namespace content {

using eng::GameObject;
using namespace ui::anchors;

void BuildGoalGuide(GamePlayRefs& refs, GameObject* status) {
    GameObject* root = ui::Node(status, "Guide");
    auto* guide = root->AddComponent<GoalGuide>();
    guide->robot = refs.Named("myPlayer");
    guide->car = refs.Named("groundCar");
    guide->craft = refs.Named("jet");
    // The city's street grid (content/city/BuildCity.cpp): centre lines every 60 m, 12 m of road.
    guide->streets = {-120.f, -60.f, 0.f, 60.f, 120.f};
    guide->streetHalfWidth = 6.f;

    eng::Image* ring = ui::Panel(root, "Ring", kCentre, {0.f, 0.f}, {116.f, 116.f}, eng::Color::White());
    ring->sprite = kits::RingSprite();
    eng::Image* arrow = ui::Panel(root, "Arrow", kCentre, {0.f, 0.f}, {124.f, 124.f}, eng::Color::White());
    arrow->sprite = kits::ArrowSprite(0);
    // A dark plate so the name and distance read over sky, street and walls alike.
    eng::Image* plate = ui::Panel(root, "Plate", kCentre, {0.f, 0.f}, {360.f, 62.f}, {0.f, 0.f, 0.f, 0.55f});
    eng::Text* text = ui::Label(plate->gameObject(), "Text", "", kCentre, {0.f, 0.f}, {350.f, 60.f}, 38,
                                eng::TextAnchor::MiddleCenter, ui::colors::kText, true);
    for (eng::Graphic* g : std::initializer_list<eng::Graphic*>{ring, arrow, plate, text})
        g->SetEnabled(false);
    guide->ring = ring;
    guide->arrow = arrow;
    guide->badge = plate;
    guide->text = text;

    root->AddComponent<PlayerTrace>()->guide = guide;
}

}  // namespace content
