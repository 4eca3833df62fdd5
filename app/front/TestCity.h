// A city-sized test scene for the renderer: a grid of box buildings on a ground plane, a sun with
// shadows, fog, a smoke plume and a tracer line, and a small HUD. Used by the front's tests and its
// frame-time benchmark; the game's own scenes come from content/.
#pragma once

namespace eng {
class Scene;
}

namespace front {

inline constexpr const char* kTestCityScene = "FrontTestCity";

// Registers the scene; `blocks` × `blocks` buildings (20 gives 400).
void RegisterTestCity(int blocks = 20);

}  // namespace front
