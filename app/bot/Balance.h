// The balance run: every level asked for, with each skill of the player bot and an idle player, over
// seeds 1 to N, each a headless game of its own in a child process, several at once; then one table.
#pragma once

#include <ostream>
#include <string>

#include "app/AppOptions.h"

namespace bot {

// `self` is this executable. Returns the exit status (0, or 1 when a child could not be started).
int RunBalance(const app::AppOptions& options, const std::string& self, std::ostream& out, std::ostream& err);

}  // namespace bot
