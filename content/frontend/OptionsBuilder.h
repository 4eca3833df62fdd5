// The options screen's builder, shared by the main menu (behind settings) and the pause dialog.
#pragma once

#include "engine/core/GameObject.h"

class OptionsScreen;

namespace content {

// The options screen on a canvas of its own under `parent`, closed; its opener calls Open.
OptionsScreen* BuildOptionsScreen(eng::GameObject* parent);

}  // namespace content
