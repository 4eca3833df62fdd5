/*
 * Builds the robot, weapon, car and wheel meshes from boxes, cylinders and spheres, and paints the
 * robots' two kinds of texture pixel by pixel. The robot part builders append to a caller's mesh
 * builder under a given matrix and tint, so the same code yields a loose part at its own pivot,
 * the whole robot and the wreck. The car functions share pieces in the same way, which keeps the
 * flying car and its separate wings and pads in line. The slot passed with each shape picks its
 * material and must match the enums in the header. Robot() and Cars() run the builders on first
 * use and then hand out the same meshes.
 */
#include "content/player/PlayerModels.h"

#include <array>
#include <cmath>

#include "content/city/Geometry.h"

namespace content::player {

using namespace geo;

namespace {

// The identity turn; the quaternion constructor takes w first, so the 1 is the real part.
const Quat kNoTurn(1, 0, 0, 0);
constexpr Color kWhite = Color::White();
constexpr Color kCyan = Rgb(90, 230, 255);
constexpr Color kFlame = Rgb(255, 150, 40);

Quat AlongX() {
    return eng::Euler(0.f, 0.f, 90.f);  // a cylinder's axis laid along X
}
// A quarter turn about X lays a cylinder along Z, the way gun barrels and jet engines point.
Quat AlongZ() {
    return eng::Euler(90.f, 0.f, 0.f);
}

// The origin is the torso pivot, so heights here count from 1.62 above the feet. The chest covers
// y 0.30 to 1.02 and the waist reaches up to 0.33, so the two overlap and leave no gap. The tint
// multiplies each colour, lights included, while alpha is forced to 1.
void Torso(eng::MeshBuilder& b, const eng::Mat4& at, Color tint) {
    auto box = [&](Vec3 c, Vec3 s, Color col, int slot, Quat r = Quat(1, 0, 0, 0)) {
        // Read right to left: the unit box is scaled to its full edge lengths, turned about its
        // own centre, moved to c, then carried along by the part's matrix. Scaling after the turn
        // would skew it.
        b.Add(*eng::Mesh::Box(Vec3(1.f)),
              at * glm::translate(eng::Mat4(1.f), c) * glm::mat4_cast(r) * glm::scale(eng::Mat4(1.f), s),
              Color(col.r * tint.r, col.g * tint.g, col.b * tint.b, 1.f), slot);
    };
    // No scale here, since radius and height are already in the cylinder's mesh.
    auto cyl = [&](Vec3 c, float r, float h, Color col, int slot, Quat q) {
        b.Add(*eng::Mesh::Cylinder(r, h, 12), at * glm::translate(eng::Mat4(1.f), c) * glm::mat4_cast(q),
              Color(col.r * tint.r, col.g * tint.g, col.b * tint.b, 1.f), slot);
    };
    box({0, 0.12f, 0}, {0.62f, 0.42f, 0.42f}, kWhite, kJoint);                 // waist
    box({0, -0.1f, 0}, {0.82f, 0.32f, 0.5f}, kWhite, kJoint);                  // pelvis
    box({0, 0.66f, 0}, {1.25f, 0.72f, 0.78f}, Scale(kWhite, 0.86f), kArmour);  // chest
    box({0, 0.7f, 0.42f}, {0.9f, 0.44f, 0.1f}, kWhite, kArmour);               // chest plate
    // The chest plate ends at z 0.47 and this box reaches 0.50, so the light stands 0.03 proud
    // instead of sharing a surface with the plate.
    box({0, 0.72f, 0.48f}, {0.26f, 0.26f, 0.04f}, kCyan, kLight);              // core light
    box({0, 1.06f, 0}, {0.5f, 0.16f, 0.5f}, kWhite, kJoint);                   // collar
    // Both sides come from one set of numbers, with s flipping x. The pads sit at x 0.86, the same
    // as the arm pivots, so they cover the shoulder joints; move them together.
    for (float s : {-1.f, 1.f}) {
        box({s * 0.86f, 0.98f, 0}, {0.56f, 0.42f, 0.72f}, kWhite, kArmour);  // shoulder pads
        box({s * 0.86f, 0.78f, 0}, {0.6f, 0.08f, 0.76f}, kWhite, kJoint);
        box({s * 0.3f, 0.34f, 0.36f}, {0.3f, 0.22f, 0.1f}, Scale(kWhite, 0.8f), kArmour);  // belly plates
        cyl({s * 0.24f, 0.2f, -0.56f}, 0.12f, 0.3f, kWhite, kJoint, kNoTurn);              // exhausts
        // The exhaust pipe ends at y 0.05 and this disc spans 0.025 to 0.055, so a thin glowing
        // edge shows below the pipe's mouth.
        cyl({s * 0.24f, 0.04f, -0.56f}, 0.08f, 0.03f, kFlame, kLight, kNoTurn);
    }
    box({0, 0.66f, -0.52f}, {0.86f, 0.78f, 0.34f}, kWhite, kJoint);  // back pack
    box({0, 0.9f, -0.7f}, {0.5f, 0.2f, 0.04f}, kCyan, kLight);
}

// The origin is the neck, with the helmet starting just above it at y 0.02. Only the kHead pieces
// take the hat texture; the face and side discs use the joint material.
void Head(eng::MeshBuilder& b, const eng::Mat4& at, Color tint) {
    auto box = [&](Vec3 c, Vec3 s, Color col, int slot) {
        b.Add(*eng::Mesh::Box(Vec3(1.f)),
              at * glm::translate(eng::Mat4(1.f), c) * glm::scale(eng::Mat4(1.f), s),
              Color(col.r * tint.r, col.g * tint.g, col.b * tint.b, 1.f), slot);
    };
    box({0, 0.24f, 0}, {0.5f, 0.44f, 0.52f}, kWhite, kHead);        // helmet
    box({0, 0.18f, 0.27f}, {0.42f, 0.22f, 0.06f}, kWhite, kJoint);  // face
    box({0, 0.26f, 0.3f}, {0.4f, 0.08f, 0.03f}, kCyan, kLight);     // visor
    box({0, 0.52f, -0.02f}, {0.08f, 0.18f, 0.48f}, kWhite, kHead);  // crest
    box({0, 0.06f, 0.22f}, {0.3f, 0.1f, 0.12f}, kWhite, kHead);     // jaw
    // The side discs reach from x 0.23 to 0.33, while the helmet's half width is 0.25, so 0.08
    // shows on each side.
    for (float s : {-1.f, 1.f})
        b.Add(*eng::Mesh::Cylinder(0.1f, 0.1f, 10),
              at * glm::translate(eng::Mat4(1.f), Vec3(s * 0.28f, 0.22f, 0.f)) * glm::mat4_cast(AlongX()),
              Color(tint.r, tint.g, tint.b, 1.f), kJoint);
}

// The origin is the shoulder and everything hangs down -Y, so turning the part swings it from its
// joint. All pieces are centred on x 0, which lets one mesh serve both arms.
void Arm(eng::MeshBuilder& b, const eng::Mat4& at, Color tint) {
    Color t(tint.r, tint.g, tint.b, 1.f);
    auto place = [&](Vec3 c, Quat q, Vec3 s) {
        return at * glm::translate(eng::Mat4(1.f), c) * glm::mat4_cast(q) * glm::scale(eng::Mat4(1.f), s);
    };
    b.Add(*eng::Mesh::Sphere(0.17f, 10, 8), place({0, 0, 0}, kNoTurn, Vec3(1.f)), t, kJoint);
    b.Add(*eng::Mesh::Box(Vec3(1.f)), place({0, -0.36f, 0}, kNoTurn, {0.26f, 0.6f, 0.26f}), t, kJoint);
    b.Add(*eng::Mesh::Cylinder(0.15f, 0.3f, 10), place({0, -0.7f, 0}, AlongX(), Vec3(1.f)), t, kJoint);
    b.Add(*eng::Mesh::Box(Vec3(1.f)), place({0, -1.0f, 0.02f}, kNoTurn, {0.4f, 0.62f, 0.42f}), t, kArmour);
    // A darker plate on the forearm's front: the forearm ends at z 0.23 and this plate at 0.26.
    b.Add(*eng::Mesh::Box(Vec3(1.f)), place({0, -1.0f, 0.24f}, kNoTurn, {0.3f, 0.4f, 0.04f}), Scale(t, 0.75f),
          kArmour);
    b.Add(*eng::Mesh::Box(Vec3(1.f)), place({0, -1.42f, 0.04f}, kNoTurn, {0.3f, 0.26f, 0.32f}), t, kJoint);
}

// The origin is the hip. The sole lies at -1.37 - 0.08 = -1.45, and the leg pivots are 1.45 high,
// so the feet rest exactly at y 0. Changing the leg's length means changing those pivots as well.
void Leg(eng::MeshBuilder& b, const eng::Mat4& at, Color tint) {
    Color t(tint.r, tint.g, tint.b, 1.f);
    auto place = [&](Vec3 c, Vec3 s) {
        return at * glm::translate(eng::Mat4(1.f), c) * glm::scale(eng::Mat4(1.f), s);
    };
    b.Add(*eng::Mesh::Sphere(0.16f, 10, 8), at, t, kJoint);
    b.Add(*eng::Mesh::Box(Vec3(1.f)), place({0, -0.38f, 0}, {0.4f, 0.62f, 0.44f}), t, kArmour);
    b.Add(*eng::Mesh::Box(Vec3(1.f)), place({0, -0.76f, 0.03f}, {0.32f, 0.2f, 0.34f}), t, kJoint);
    b.Add(*eng::Mesh::Box(Vec3(1.f)), place({0, -0.76f, 0.22f}, {0.3f, 0.24f, 0.12f}), t, kArmour);
    b.Add(*eng::Mesh::Box(Vec3(1.f)), place({0, -1.08f, 0}, {0.46f, 0.52f, 0.5f}), Scale(t, 0.9f), kArmour);
    b.Add(*eng::Mesh::Box(Vec3(1.f)), place({0, -1.36f, 0}, {0.28f, 0.12f, 0.28f}), t, kJoint);
    // The foot runs from z -0.31 to 0.47, longer in front because the robot faces +Z.
    b.Add(*eng::Mesh::Box(Vec3(1.f)), place({0, -1.37f, 0.08f}, {0.46f, 0.16f, 0.78f}), t, kJoint);
}

// Turns first and moves second, so p is where the part's pivot ends up whatever the turn.
eng::Mat4 At(Vec3 p, Quat q = Quat(1, 0, 0, 0)) {
    return glm::translate(eng::Mat4(1.f), p) * glm::mat4_cast(q);
}

// The whole robot at rest (or strewn about when `wrecked`), in the robot's space.
MeshPtr Assemble(bool wrecked) {
    eng::MeshBuilder b;
    Color tint = wrecked ? Rgb(110, 100, 95) : kWhite;
    if (!wrecked) {
        // Head and arms are placed through the torso's matrix, as their pivots are measured from
        // it: the neck ends up at 1.62 + 1.14 = 2.76. The legs are measured from the robot and
        // skip that matrix.
        eng::Mat4 torso = At(kTorsoPivot);
        Torso(b, torso, tint);
        Head(b, torso * At(kHeadPivot), tint);
        Arm(b, torso * At(kArmPivotL), tint);
        Arm(b, torso * At(kArmPivotR), tint);
        Leg(b, At(kLegPivotL), tint);
        Leg(b, At(kLegPivotR), tint);
    } else {
        // Fallen on its back, an arm and a leg torn off, the head rolled away.
        eng::Mat4 torso = At({0.f, 0.55f, 0.2f}, eng::Euler(-82.f, 12.f, 0.f));
        Torso(b, torso, tint);
        // This arm still hangs from the torso and follows it if the torso's pose is edited. The
        // other pieces have positions of their own on the ground and must be moved by hand.
        Arm(b, torso * At(kArmPivotR, eng::Euler(0, 0, 70.f)), tint);
        Head(b, At({1.3f, 0.05f, 1.9f}, eng::Euler(10.f, 40.f, 95.f)), tint);
        Arm(b, At({-1.6f, 0.25f, 0.6f}, eng::Euler(0.f, 30.f, -95.f)), tint);
        Leg(b, At({-0.5f, 0.5f, -1.5f}, eng::Euler(-85.f, -10.f, 0.f)), tint);
        Leg(b, At({1.1f, 0.25f, -1.9f}, eng::Euler(-80.f, 40.f, 90.f)), tint);
    }
    return b.Build(wrecked ? "RobotWreck" : "Robot");
}

// The identity matrix leaves the part's pivot at the mesh's origin, so an object placed at the
// matching pivot constant turns about the joint. The white tint leaves the colours as written.
MeshPtr Part(void (*fn)(eng::MeshBuilder&, const eng::Mat4&, Color), const char* name) {
    eng::MeshBuilder b;
    fn(b, eng::Mat4(1.f), kWhite);
    return b.Build(name);
}

// The body is centred on the origin and 0.56 long, so its front face is at z 0.28, where
// kBarrelsAt mounts the barrels.
MeshPtr GunBody() {
    eng::MeshBuilder b;
    AddBox(b, {0, 0, 0}, {0.3f, 0.28f, 0.56f}, kWhite, kJoint);
    AddBox(b, {0, -0.18f, -0.05f}, {0.14f, 0.12f, 0.14f}, kWhite, kJoint);
    AddBox(b, {0, 0.06f, -0.12f}, {0.34f, 0.2f, 0.3f}, kWhite, kArmour);  // ammo box in the robot's colours
    AddBox(b, {0, 0.17f, 0.1f}, {0.06f, 0.06f, 0.2f}, kCyan, kLight);     // sight
    return b.Build("MiniGun");
}

// The bundle starts at z 0 and is centred on the Z axis, so a turn about Z spins it in place. That
// is why it is a mesh apart from the gun body.
MeshPtr GunBarrels() {
    eng::MeshBuilder b;
    for (int k = 0; k < 6; ++k) {
        // Steps of 60 degrees in radians. On a ring of radius 0.085 neighbouring barrels are 0.085
        // apart and 0.07 thick, leaving gaps of 0.015.
        float a = static_cast<float>(k) * 1.0471976f;
        AddShape(b, eng::Mesh::Cylinder(0.035f, kBarrelLength, 6),
                 {0.085f * std::cos(a), 0.085f * std::sin(a), kBarrelLength * 0.5f}, AlongZ(), Vec3(1.f),
                 kWhite, kJoint);
    }
    AddShape(b, eng::Mesh::Cylinder(0.055f, kBarrelLength, 8), {0, 0, kBarrelLength * 0.5f}, AlongZ(),
             Vec3(1.f), kWhite, kJoint);
    // Two collars hold the bundle, near the root and at the muzzle. Their radius of 0.13 just
    // clears the barrels' outer edge at 0.085 + 0.035 = 0.12.
    for (float z : {0.1f, kBarrelLength - 0.04f})
        AddShape(b, eng::Mesh::Cylinder(0.13f, 0.05f, 12), {0, 0, z}, AlongZ(), Vec3(1.f),
                 Scale(kWhite, 0.8f), kJoint);
    return b.Build("MiniGunBarrels");
}

// The pod's front face is at z 0.45; the four glowing tube mouths reach 0.465 so that they show in
// front of it.
MeshPtr Launcher() {
    eng::MeshBuilder b;
    AddBox(b, {0, 0, 0}, {0.5f, 0.42f, 0.9f}, kWhite, kArmour);
    AddBox(b, {0, -0.26f, -0.1f}, {0.2f, 0.14f, 0.3f}, kWhite, kJoint);
    for (float x : {-0.12f, 0.12f})
        for (float y : {-0.09f, 0.09f})
            AddBox(b, {x, y, 0.455f}, {0.14f, 0.14f, 0.02f}, Rgb(255, 80, 40), kLight);
    AddBox(b, {0, 0.23f, 0}, {0.52f, 0.05f, 0.92f}, kWhite, kJoint);
    return b.Build("RocketLauncher");
}

// ---------------------------------------------------------------- cars

void CarBody(eng::MeshBuilder& b) {
    // Wheels are left out here, because they turn on their own and the flying car has pads in
    // their place.
    AddBox(b, {0, 0.6f, 0}, {1.9f, 0.5f, 4.4f}, kWhite, kPaint);
    AddBox(b, {0, 0.86f, 1.45f}, {1.84f, 0.2f, 1.3f}, kWhite, kPaint, eng::Euler(7.f, 0, 0));  // bonnet
    AddBox(b, {0, 1.1f, -0.35f}, {1.6f, 0.5f, 1.9f}, kWhite, kPaint);                          // cabin
    // The glass is 0.03 wider than the cabin on each side but lower, y 0.93 to 1.29 against 0.85
    // to 1.35. It therefore shows as a window band with paint above and below.
    AddBox(b, {0, 1.11f, -0.35f}, {1.66f, 0.36f, 1.96f}, kWhite, kGlass);
    AddBox(b, {0, 1.08f, 0.76f}, {1.5f, 0.05f, 0.9f}, kWhite, kGlass, eng::Euler(33.f, 0, 0));  // windscreen
    AddBox(b, {0, 1.06f, -1.45f}, {1.5f, 0.05f, 0.7f}, kWhite, kGlass,
           eng::Euler(-38.f, 0, 0));                                      // rear window
    // The spoiler's underside is at y 1.23, exactly where the two posts below it end.
    AddBox(b, {0, 1.26f, -2.05f}, {1.8f, 0.06f, 0.42f}, kWhite, kWings);  // spoiler
    for (float s : {-1.f, 1.f}) {
        AddBox(b, {s * 0.6f, 1.05f, -2.02f}, {0.08f, 0.36f, 0.1f}, kWhite, kTrim);
        AddBox(b, {s * 0.97f, 0.42f, 0}, {0.08f, 0.16f, 2.4f}, kWhite, kWings);  // skirts
        AddBox(b, {s * 0.6f, 0.8f, 2.19f}, {0.42f, 0.12f, 0.05f}, Rgb(255, 250, 230), kLamp);
        AddBox(b, {s * 0.62f, 0.76f, -2.2f}, {0.46f, 0.12f, 0.05f}, Rgb(230, 20, 20), kLamp);
        AddBox(b, {s * 0.88f, 0.9f, 0.1f}, {0.1f, 0.06f, 0.9f}, kWhite, kWings);  // side stripes
    }
    AddBox(b, {0, 0.45f, 2.18f}, {1.86f, 0.18f, 0.2f}, kWhite, kTrim);
    AddBox(b, {0, 0.7f, 2.2f}, {1.0f, 0.14f, 0.04f}, kWhite, kTrim);
    AddBox(b, {0, 0.45f, -2.2f}, {1.86f, 0.2f, 0.16f}, kWhite, kTrim);
    AddBox(b, {0, 0.34f, 0}, {1.7f, 0.1f, 3.8f}, kWhite, kTrim);
}

// Everything the flying car adds to the body except the pads. Mirroring across the car's middle
// flips turns about Y and Z, so those angles are multiplied by s along with x; a turn about X
// would keep its sign.
void JetParts(eng::MeshBuilder& b) {
    for (float s : {-1.f, 1.f}) {
        AddBox(b, {s * 1.65f, 0.72f, -0.4f}, {1.6f, 0.08f, 1.3f}, kWhite, kWings,
               eng::Euler(0, s * -14.f, s * -5.f));
        AddBox(b, {s * 2.42f, 0.8f, -0.75f}, {0.12f, 0.1f, 0.5f}, s < 0 ? Rgb(255, 40, 40) : Rgb(40, 255, 90),
               kLamp);
        AddBox(b, {s * 1.1f, 0.86f, 1.6f}, {0.6f, 0.05f, 0.4f}, kWhite, kWings, eng::Euler(0, s * -20.f, 0));
        // The engine is 1.5 long around z -2.25, so it ends at -3.0; the flame disc sits on that
        // end and shows 0.02 beyond it.
        AddShape(b, eng::Mesh::Cylinder(0.28f, 1.5f, 12), {s * 0.72f, 0.95f, -2.25f}, AlongZ(), Vec3(1.f),
                 kWhite, kTrim);
        AddShape(b, eng::Mesh::Cylinder(0.2f, 0.04f, 12), {s * 0.72f, 0.95f, -3.0f}, AlongZ(), Vec3(1.f),
                 kFlame, kLamp);
        AddBox(b, {s * 0.62f, 1.55f, -2.0f}, {0.06f, 0.62f, 0.72f}, kWhite, kWings,
               eng::Euler(0, 0, s * 16.f));
    }
}

void Pads(eng::MeshBuilder& b) {
    // One pad per wheel position, pushed 0.05 outward. The pad spans y 0.19 to 0.31 and the
    // glowing disc 0.17 to 0.19, directly beneath it.
    for (const Vec3& w : kWheelAt) {
        AddShape(b, eng::Mesh::Cylinder(0.34f, 0.12f, 12), w + Vec3(w.x > 0 ? 0.05f : -0.05f, 0.08f, 0),
                 kNoTurn, Vec3(1.f), kWhite, kTrim);
        AddShape(b, eng::Mesh::Cylinder(0.24f, 0.02f, 12), w + Vec3(w.x > 0 ? 0.05f : -0.05f, 0.01f, 0),
                 kNoTurn, Vec3(1.f), kCyan, kLamp);
    }
}

// The axle is the mesh's origin and runs along X, so the wheel rolls by turning about X. Slot 0 is
// simply its single material here, with the colours held in the vertices.
MeshPtr WheelMesh() {
    eng::MeshBuilder b;
    AddShape(b, eng::Mesh::Cylinder(kWheelRadius, 0.3f, 14), Vec3(0.f), AlongX(), Vec3(1.f), Rgb(26, 26, 28),
             0);
    // The hub is 0.01 proud of the tyre on each side and the spokes a little more, so both stay
    // visible. Three bars through the centre, 60 degrees apart, give six spokes.
    AddShape(b, eng::Mesh::Cylinder(0.2f, 0.32f, 10), Vec3(0.f), AlongX(), Vec3(1.f), Rgb(200, 202, 208), 0);
    // Spokes, so a turning wheel is seen to turn.
    for (int k = 0; k < 3; ++k)
        AddBox(b, Vec3(0.f), {0.33f, 0.05f, 0.5f}, Rgb(150, 152, 158), 0,
               eng::Euler(static_cast<float>(k) * 60.f, 0, 0));
    return b.Build("Wheel");
}

// ---------------------------------------------------------------- textures

struct Look {
    Color base, accent;
};
// Indexed by robot number; the length must agree with the upper bound in Clamp3.
constexpr std::array<Look, 4> kLooks{{
    {Rgb(52, 176, 72), Rgb(236, 240, 236)},  // green with white bands
    {Rgb(242, 200, 28), Rgb(36, 36, 38)},    // yellow with black hazard stripes
    {Rgb(206, 38, 38), Rgb(206, 208, 216)},  // red with a silver spine
    {Rgb(38, 92, 210), Rgb(246, 146, 40)},   // blue with orange chevrons
}};

// Keeps kLooks from being indexed out of range: -1 gives 0 and 7 gives 3.
int Clamp3(int robot) {
    return robot < 0 ? 0 : (robot > 3 ? 3 : robot);
}

}  // namespace

const RobotMeshes& Robot() {
    // A function-local static is set up once, on the first call, even if threads race for it.
    // Callers share the returned meshes, so a change to one shows wherever it is used.
    static const RobotMeshes m = [] {
        RobotMeshes r;
        r.torso = Part(Torso, "RobotTorso");
        r.head = Part(Head, "RobotHead");
        r.arm = Part(Arm, "RobotArm");
        r.leg = Part(Leg, "RobotLeg");
        // The whole robot and the wreck run the part builders again under other matrices, giving
        // one merged mesh each.
        r.whole = Assemble(false);
        r.wreck = Assemble(true);
        r.gunBody = GunBody();
        r.gunBarrels = GunBarrels();
        r.launcher = Launcher();
        return r;
    }();
    return m;
}

const CarMeshes& Cars() {
    static const CarMeshes m = [] {
        CarMeshes c;
        eng::MeshBuilder body;
        CarBody(body);
        c.body = body.Build("GroundCar");
        // The jet is one mesh of body, wings and pads. The wings and pads built below use the same
        // functions and origin, so they coincide with the jet's own when placed at the same spot.
        eng::MeshBuilder jet;
        CarBody(jet);
        JetParts(jet);
        Pads(jet);
        c.jet = jet.Build("FlyingCar");
        eng::MeshBuilder wings;
        JetParts(wings);
        c.wings = wings.Build("FlyingCarWings");
        eng::MeshBuilder pads;
        Pads(pads);
        c.pads = pads.Build("HoverPads");
        c.wheel = WheelMesh();
        return c;
    }();
    return m;
}

// Paints in layers, each over the last: base, the robot's marks, seams, rivets. The number is
// clamped first, so the name, the colours and the switch agree.
eng::TexturePtr RobotBodyTexture(int robot) {
    robot = Clamp3(robot);
    const Look& l = kLooks[static_cast<size_t>(robot)];
    const int n = 64;
    auto t = MakeTexture("RobotBody" + std::to_string(robot), n, n);
    FillRect(*t, 0, 0, n, n, l.base);
    switch (robot) {
        case 0:  // two bands across the plate
            FillRect(*t, 0, 22, n, 28, l.accent);
            FillRect(*t, 0, 36, n, 42, l.accent);
            break;
        case 1:  // hazard stripes along the lower edge
            // The integer division cuts x + y into runs of 6 and every second run is painted. On
            // row 44 the accent covers x 4 to 9; each row down shifts it one pixel left, which
            // makes the slant.
            for (int y = 44; y < 58; ++y)
                for (int x = 0; x < n; ++x)
                    if (((x + y) / 6) % 2 == 0) SetPixel(*t, x, y, l.accent);
            break;
        case 2:  // a spine down the middle
            FillRect(*t, 26, 0, 38, n, l.accent);
            FillRect(*t, 30, 0, 34, n, Scale(l.accent, 0.8f));
            break;
        default:  // a chevron
            for (int x = 0; x < n; ++x) {
                // The tip is at x 32 with y 18, and the arms drop one pixel for every two across,
                // reaching y 34 at x 0.
                int y = 18 + std::abs(x - n / 2) / 2;
                FillRect(*t, x, y, x + 1, y + 7, l.accent);
            }
            break;
    }
    // Panel seams and rivets at the edges of every face.
    Color seam = Scale(l.base, 0.45f);
    // Drawn after the marks, so the seam cuts off bands and stripes that run to the edge.
    FillRect(*t, 0, 0, n, 3, seam);
    FillRect(*t, 0, n - 3, n, n, seam);
    FillRect(*t, 0, 0, 3, n, seam);
    FillRect(*t, n - 3, 0, n, n, seam);
    // Rivets start at 8, 20, 32, 44 and 56, two pixels inside the seam along the top and bottom
    // edges.
    for (int k = 8; k < n - 4; k += 12) {
        FillRect(*t, k, 5, k + 2, 7, Scale(l.base, 1.4f));
        FillRect(*t, k, n - 7, k + 2, n - 5, Scale(l.base, 1.4f));
    }
    return t;
}

eng::TexturePtr RobotHatTexture(int robot) {
    robot = Clamp3(robot);
    const Look& l = kLooks[static_cast<size_t>(robot)];
    const int n = 32;
    auto t = MakeTexture("RobotHat" + std::to_string(robot), n, n);
    FillRect(*t, 0, 0, n, n, Scale(l.base, 1.12f));
    // Eight pixels wide with 12 left on either side, so the stripe is centred. The dark border
    // comes after it and covers its ends.
    FillRect(*t, 12, 0, 20, n, l.accent);  // the crest stripe over the top
    FillRect(*t, 0, 0, n, 2, Scale(l.base, 0.5f));
    FillRect(*t, 0, n - 2, n, n, Scale(l.base, 0.5f));
    FillRect(*t, 0, 0, 2, n, Scale(l.base, 0.5f));
    FillRect(*t, n - 2, 0, n, n, Scale(l.base, 0.5f));
    return t;
}

}  // namespace content::player
