// Small pieces the gameplay builders share: placed child objects, switched-off templates, plain
// materials, world-space particles that fade, and an enemy on foot's controller, brain and health.
#pragma once

#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/levels/CharacterDamage.h"
#include "kits/npc/NpcAi.h"

namespace content {

// A child of `parent` at `at`, turned by `rot`, both in the parent's space.
eng::GameObject* Node(const std::string& name, eng::GameObject* parent, eng::Vec3 at = eng::Vec3(0.f),
                      eng::Quat rot = eng::Quat(1, 0, 0, 0));

// Switches `o` off and hands it back: templates wait switched off until they are copied.
eng::GameObject* Inactive(eng::GameObject* o);

// A material of one colour, lit unless `unlit`.
eng::MaterialPtr Plain(const std::string& name, eng::Color c, bool unlit = false);

// A world-space particle system on `o` drawn with `look`, its colour and size changing over a
// particle's life (the caller sets the ends).
eng::ParticleSystem* Particles(eng::GameObject* o, const eng::MaterialPtr& look);

// The controller the enemy AI steers by its "Idle", "Run" and "Attacking" bools, starting in Idle;
// Attacking wins over Run, Run over Idle.
eng::AnimatorControllerPtr IdleRunAttackController(const std::string& name, eng::AnimationClipPtr idle,
                                                   eng::AnimationClipPtr run, eng::AnimationClipPtr attack);

// An enemy on foot's brain: an animator on `o` running `controller` from Idle, and the AI that walks
// and shoots through it, seeing round the city's ground, buildings and props.
kits::NpcAi* AddEnemyAi(eng::GameObject* o, const eng::AnimatorControllerPtr& controller);

// An enemy's health, full at `hitPoints`, leaving `deadReplacement` where it falls.
CharacterDamage* AddEnemyHealth(eng::GameObject* o, float hitPoints, eng::GameObject* deadReplacement);

}  // namespace content
