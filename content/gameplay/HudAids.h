// What helps a newcomer read the HUD: controls that light up while held and let go when hidden, prompts that
// name the controls of the input in use (content/data/controls.json), the notice that says why a key did
// nothing, and the lock that keeps the controls off the robot under the level's dialogs.
#pragma once

#include <vector>

#include "content/Data.h"
#include "engine/core/GameObject.h"

namespace content {

// Reads content/data/controls.json into the HUD's phrase table (once a process; a bad file throws
// DataError naming the file and the field).
void LoadControlPhrases();
void ReadControlPhrases(const DataFile& file);

// For every button under `roots` that has none yet: a glow shown while it is held, and the release
// of a hold its hiding would otherwise swallow.
void AddControlAids(const std::vector<eng::GameObject*>& roots);
// The label's text names the controls of the input in use from now on.
void AddPromptText(eng::GameObject* label);
// The notice line at the bottom centre of the HUD canvas.
void AddControlNotice(eng::GameObject* canvas);
// The input lock on the HUD canvas: any of `dialogs` open locks `controls`.
void AddDialogInputLock(eng::GameObject* canvas, const std::vector<eng::GameObject*>& dialogs,
                        const std::vector<eng::GameObject*>& controls);

}  // namespace content
