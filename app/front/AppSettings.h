// The windowed app's settings are the player's options (game/state/GameOptions.h): the options
// screen edits them in the game, the front applies them.
#pragma once

#include "game/state/GameOptions.h"

namespace front {

using AppSettings = ::GameOptions;

}  // namespace front
