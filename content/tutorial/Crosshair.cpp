// The robot's aiming mark: four short strokes round a dot at the centre of the screen, where the
// miniguns turn to. It lives under the robot's controls, so it shows exactly while they do.
#include "content/gameplay/HudWidgets.h"
#include "content/tutorial/Tutorial.h"

namespace content {

void AddCrosshair(eng::GameObject* robotControls) {
    if (!robotControls) return;
    constexpr eng::Color kMark{1.f, 1.f, 1.f, 0.85f};
    constexpr eng::Color kShade{0.f, 0.f, 0.f, 0.45f};
    eng::GameObject* cross = ui::Node(robotControls, "Crosshair");
    struct Stroke {
        eng::Vec2 at, size;
    };
    const Stroke strokes[] = {{{0.f, 22.f}, {4.f, 18.f}},
                              {{0.f, -22.f}, {4.f, 18.f}},
                              {{22.f, 0.f}, {18.f, 4.f}},
                              {{-22.f, 0.f}, {18.f, 4.f}},
                              {{0.f, 0.f}, {5.f, 5.f}}};
    int i = 0;
    for (const Stroke& s : strokes) {
        // A dark outline under each stroke keeps it visible against the sky and white walls.
        ui::Panel(cross, "Shade" + std::to_string(i), {0.5f, 0.5f}, s.at, s.size + eng::Vec2(4.f), kShade);
        ui::Panel(cross, "Stroke" + std::to_string(i), {0.5f, 0.5f}, s.at, s.size, kMark);
        ++i;
    }
}

}  // namespace content
