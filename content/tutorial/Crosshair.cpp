// The robot's aiming mark: four short strokes round a dot at the centre of the screen, where the
// miniguns shoot. It lives under the robot's controls, so it shows exactly while they do.
#include "game/hud/Crosshair.h"

#include "content/gameplay/HudWidgets.h"
#include "content/tutorial/Tutorial.h"

namespace content {

Crosshair* AddCrosshair(eng::GameObject* robotControls) {
    if (!robotControls) return nullptr;
    constexpr eng::Color kShade{0.f, 0.f, 0.f, 0.5f};
    eng::GameObject* cross = ui::Node(robotControls, "Crosshair");
    auto* crosshair = cross->AddComponent<Crosshair>();
    eng::GameObject* mark = ui::Node(cross, "Mark");
    crosshair->mark = mark;
    struct Stroke {
        eng::Vec2 at, size;
    };
    const Stroke strokes[] = {{{0.f, 30.f}, {6.f, 26.f}},
                              {{0.f, -30.f}, {6.f, 26.f}},
                              {{30.f, 0.f}, {26.f, 6.f}},
                              {{-30.f, 0.f}, {26.f, 6.f}},
                              {{0.f, 0.f}, {7.f, 7.f}}};
    int i = 0;
    for (const Stroke& s : strokes) {
        // A dark outline under each stroke keeps it visible against the sky and white walls.
        ui::Panel(mark, "Shade" + std::to_string(i), {0.5f, 0.5f}, s.at, s.size + eng::Vec2(4.f), kShade);
        crosshair->strokes.emplace_back(
            ui::Panel(mark, "Stroke" + std::to_string(i), {0.5f, 0.5f}, s.at, s.size, crosshair->idle));
        ++i;
    }
    return crosshair;
}

}  // namespace content
