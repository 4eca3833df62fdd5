// The city's people: low-poly figures of civilians, officers, firefighters, paramedics, workers and
// guards, built from shared meshes, posed standing, walking, running, lying injured or carried, with
// the clips the missions play on them.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace content {

enum class PersonPose { Standing, Walking, Running, Lying, Carried };

enum class Headwear { None, Cap, Helmet, HardHat };

enum class Hair { Short, Long, Bald, Bun, Curly };

struct PersonLook {
    eng::Color skin, hair, shirt, trousers;
    eng::Color shoes{0.1f, 0.08f, 0.07f, 1.f};
    eng::Color accent{0.95f, 0.95f, 0.95f, 1.f};  // hat, badge, the reflective stripes
    Headwear hat = Headwear::None;
    bool stripes = false;  // reflective bands across the chest
    Hair hairStyle = Hair::Short;
    bool glasses = false;  // drawn in the shoes' colour
};

// A few everyday looks, picked by index (any int; it wraps).
PersonLook CivilianLook(int index);
// The police: the same uniform on different people (index 0 is the look of OfficerLook()).
PersonLook OfficerLook(int index);
PersonLook OfficerLook();
PersonLook FirefighterLook();
PersonLook ParamedicLook();
PersonLook WorkerLook();
PersonLook GuardLook();
PersonLook DriverLook();
// Hoodie and jeans with a black balaclava, like the armed criminals the robot fights; other indices
// dress the rest of the gang (a leather jacket, a tracksuit, a field jacket).
PersonLook CriminalLook(int index);
PersonLook CriminalLook();

// A person with its root at `feet` facing `yawDeg` (0 faces +z). Lying and carried people have the
// root at the hips instead. The figure's parts are under "Body" ("Body/Hips/Torso/Head", ".../ArmL",
// "Body/Hips/LegL", ...).
//
// Walking people get an eng::Animator with the bools "Walk" (on: walk cycle, off: stand) and
// "Stumble" (staggers and falls to the ground, then stays down). Everyone else gets an
// eng::Animation with the clips "idle", "Walk", "run", "GotShot" (falls backwards and stays down),
// "Stumble" and "lying" (breathing on the ground), playing the clip of its pose.
// A lying person also has a dark red patch under the body and a bandage round the head.
eng::GameObject* AddPerson(eng::GameObject* parent, const std::string& name, const PersonLook& look,
                           PersonPose pose, eng::Vec3 feet, float yawDeg);

// Puts a rifle in the person's right hand (criminals, officers).
void ArmPerson(eng::GameObject* person);

}  // namespace content
