// Keys by where they sit, not by what they print: a scan code is named as a US keyboard names that
// place ("w" is the key right of Tab's neighbour on any layout), lower case, which is how the game's
// bindings and eng::Input name keys. The layout's own character is only for showing to the player.
#pragma once

#include <string>

namespace front {

// "w", "left shift", "space", "escape", "f11"; "" for a scan code SDL does not know.
std::string PhysicalKeyName(int sdlScancode);
// What the active layout prints on that key, for the options screen ("z" for "w" on AZERTY);
// the physical name when SDL cannot say.
std::string LayoutKeyLabel(const std::string& physicalName);

}  // namespace front
