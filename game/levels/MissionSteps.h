// Small steps the rescue points and mission handlers share: showing and hiding authored objects
// (an empty reference is skipped), hiding a point's figure, and playing a named clip on an actor.
#pragma once

#include <string>

#include "engine/core/GameObject.h"

namespace missions {

// Activates or deactivates the object; nothing happens for an empty reference.
void Show(const eng::Ref<eng::GameObject>& object, bool on);

// Hides the figure a point carries on its second child by switching off the renderers of that child
// and everything under it (a figure may be built from several parts). A point with fewer than two
// children is left alone.
void HideFigure(eng::GameObject* point);

// Plays the clip `clip` on the actor's clip player. An actor animated by an Animator instead jumps to
// the state of that name, or has a trigger of that name set when its animation set has no such state.
// The player is looked for on the actor first, then below it. False when nothing could play it.
bool PlayClip(eng::GameObject* actor, const std::string& clip);

}  // namespace missions
