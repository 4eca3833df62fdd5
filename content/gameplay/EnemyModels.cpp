#include "content/gameplay/EnemyModels.h"

#include <array>
#include <cmath>

#include "content/city/Geometry.h"
#include "content/player/PlayerModels.h"

namespace content::enemy {

namespace {

using eng::Color;
using eng::Mat4;
using eng::Quat;
using namespace geo;

const Quat kNoTurn(1, 0, 0, 0);

Quat AlongZ() {
    return eng::Euler(90.f, 0.f, 0.f);
}

// Places the pieces of one part under `at`. In a wreck every light is dead and every colour scorched.
struct Kit {
    eng::MeshBuilder& b;
    Mat4 at;
    bool wreck = false;

    Color Shade(float k) const {
        const float s = wreck ? k * 0.42f : k;
        return Color(s, s * (wreck ? 0.93f : 1.f), s * (wreck ? 0.88f : 1.f), 1.f);
    }
    int SlotOf(int slot) const { return wreck && slot == kLight ? kJoint : slot; }
    void Put(const eng::MeshPtr& m, Vec3 c, Quat r, Vec3 s, int slot, float shade) {
        b.Add(*m, at * glm::translate(Mat4(1.f), c) * glm::mat4_cast(r) * glm::scale(Mat4(1.f), s),
              Shade(slot == kLight && !wreck ? 1.f : shade), SlotOf(slot));
    }
    void Box(Vec3 c, Vec3 s, int slot, float shade = 1.f, Quat r = Quat(1, 0, 0, 0)) {
        Put(eng::Mesh::Box(Vec3(1.f)), c, r, s, slot, shade);
    }
    void Cyl(Vec3 c, float radius, float h, int slot, Quat r = Quat(1, 0, 0, 0), float shade = 1.f) {
        Put(eng::Mesh::Cylinder(radius, h, 10), c, r, Vec3(1.f), slot, shade);
    }
    void Spike(Vec3 c, float radius, float h, int slot, Quat r, float shade = 1.f) {
        Put(eng::Mesh::Cone(radius, h, 8), c, r, Vec3(1.f), slot, shade);
    }
    void Ball(Vec3 c, float radius, int slot, Vec3 s = Vec3(1.f), float shade = 1.f) {
        Put(eng::Mesh::Sphere(radius, 10, 8), c, kNoTurn, s, slot, shade);
    }
    // A box of cross-section `w` x `d` from `from` down (or across) to `to`.
    void Segment(Vec3 from, Vec3 to, float w, float d, int slot, float shade = 1.f) {
        const Vec3 dir = to - from;
        const float len = glm::length(dir);
        if (len < 1e-4f) return;
        const Vec3 down(0.f, -1.f, 0.f), n = dir / len;
        const Vec3 axis = glm::cross(down, n);
        const float sinA = glm::length(axis), cosA = glm::dot(down, n);
        const Quat r = sinA < 1e-5f ? (cosA > 0.f ? kNoTurn : eng::Euler(180.f, 0.f, 0.f))
                                    : glm::angleAxis(std::atan2(sinA, cosA), axis / sinA);
        Box(0.5f * (from + to), {w, len, d}, slot, shade, r);
    }
};

Quat Tilt(float x, float z = 0.f) {
    return eng::Euler(x, 0.f, z);
}

// ---------------------------------------------------------------- the scout: lean, hunched, one eye

void ScoutTorso(Kit k) {
    k.Box({0, 0, 0}, {0.6f, 0.25f, 0.45f}, kJoint);                             // pelvis
    k.Cyl({0, 0.22f, -0.05f}, 0.11f, 0.4f, kJoint);                             // spine
    k.Box({0, 0.56f, 0.08f}, {0.95f, 0.55f, 0.75f}, kArmour, 1.f, Tilt(14.f));  // chest
    k.Box({0, 0.56f, 0.46f}, {0.66f, 0.3f, 0.08f}, kTrim, 1.f, Tilt(14.f));     // chest plate
    k.Box({0, 0.6f, -0.36f}, {0.62f, 0.42f, 0.3f}, kJoint);                     // pack
    k.Box({0, 0.66f, -0.52f}, {0.4f, 0.06f, 0.03f}, kLight);                    // pack lamp
    k.Cyl({0.24f, 1.2f, -0.34f}, 0.025f, 0.9f, kJoint);                         // antenna
    k.Ball({0.24f, 1.66f, -0.34f}, 0.06f, kLight);
    for (float s : {-1.f, 1.f}) {
        k.Box({s * 0.56f, 0.8f, 0.05f}, {0.36f, 0.22f, 0.52f}, kArmour, 0.9f);  // shoulder pads
        k.Box({s * 0.56f, 0.92f, 0.05f}, {0.37f, 0.03f, 0.53f}, kStripes);      // their stripes
        k.Cyl({s * 0.2f, 0.28f, -0.5f}, 0.07f, 0.26f, kJoint, kNoTurn, 0.7f);   // exhausts
    }
}

void ScoutHead(Kit k) {
    k.Box({0, 0.1f, 0.1f}, {0.42f, 0.28f, 0.6f}, kTrim);                       // wedge
    k.Box({0, 0.02f, 0.42f}, {0.34f, 0.14f, 0.3f}, kArmour, 1.f, Tilt(20.f));  // snout
    k.Cyl({0, 0.14f, 0.4f}, 0.17f, 0.06f, kJoint, AlongZ());                   // eye ring
    k.Cyl({0, 0.14f, 0.44f}, 0.12f, 0.05f, kLight, AlongZ());                  // the one eye
    for (float s : {-1.f, 1.f})
        k.Box({s * 0.19f, 0.32f, -0.08f}, {0.04f, 0.22f, 0.34f}, kArmour, 0.8f, Tilt(-10.f, s * -22.f));
}

void ScoutArm(Kit k) {
    k.Ball({0, 0, 0}, 0.13f, kJoint);
    k.Segment({0, 0, 0}, {0, -0.5f, 0.05f}, 0.15f, 0.15f, kJoint);
    k.Ball({0, -0.52f, 0.05f}, 0.11f, kJoint);
    k.Box({0, -0.78f, 0.06f}, {0.22f, 0.48f, 0.24f}, kArmour);
    k.Box({0, -1.26f, 0.1f}, {0.04f, 0.7f, 0.18f}, kTrim, 1.2f);  // the blade it has for a hand
}

// Bent back like a bird's: the knee forward, the ankle behind it, long toes.
void ScoutLeg(Kit k) {
    const Vec3 knee{0, -0.55f, 0.3f}, ankle{0, -1.1f, -0.14f};
    k.Ball({0, 0, 0}, 0.15f, kJoint);
    k.Segment({0, 0, 0}, knee, 0.22f, 0.28f, kArmour);
    k.Ball(knee, 0.13f, kJoint);
    k.Segment(knee, ankle, 0.18f, 0.2f, kArmour, 0.85f);
    k.Segment(ankle, {0, -1.3f, 0.02f}, 0.12f, 0.12f, kJoint);
    k.Box({0, -1.32f, 0.12f}, {0.3f, 0.12f, 0.62f}, kJoint);
    for (float s : {-1.f, 1.f}) k.Box({s * 0.1f, -1.34f, 0.5f}, {0.07f, 0.08f, 0.24f}, kTrim);  // toes
}

// ---------------------------------------------------------------- the gunner: square, heavy guns

void GunnerTorso(Kit k) {
    k.Box({0, 0.12f, 0}, {0.7f, 0.4f, 0.46f}, kJoint);
    k.Box({0, -0.08f, 0}, {0.9f, 0.3f, 0.56f}, kJoint);
    k.Box({0, 0.66f, 0}, {1.55f, 0.8f, 0.9f}, kArmour);
    k.Box({0, 0.84f, 0.46f}, {1.2f, 0.38f, 0.12f}, kTrim, 1.f, Tilt(-12.f));
    k.Box({0, 0.42f, 0.46f}, {1.2f, 0.14f, 0.06f}, kStripes);
    for (float s : {-1.f, 1.f}) k.Box({s * 0.3f, 0.6f, 0.47f}, {0.18f, 0.1f, 0.04f}, kLight);
    k.Box({0, 1.08f, 0}, {0.56f, 0.16f, 0.56f}, kJoint);
    for (float s : {-1.f, 1.f}) {
        k.Box({s * 0.96f, 1.0f, 0}, {0.72f, 0.5f, 0.86f}, kArmour, 0.9f);
        k.Box({s * 0.96f, 1.26f, 0}, {0.73f, 0.03f, 0.87f}, kStripes);
    }
    for (int i = 0; i < 4; ++i)  // radiator fins
        k.Box({-0.3f + 0.2f * static_cast<float>(i), 0.7f, -0.56f}, {0.06f, 0.6f, 0.26f}, kJoint, 0.8f);
}

void GunnerHead(Kit k) {
    k.Box({0, 0.2f, 0}, {0.56f, 0.4f, 0.56f}, kTrim);
    k.Box({0, 0.36f, 0.2f}, {0.62f, 0.1f, 0.24f}, kArmour);
    k.Box({0, 0.23f, 0.285f}, {0.46f, 0.07f, 0.03f}, kLight);  // the visor's slit
    k.Box({0, 0.05f, 0.25f}, {0.36f, 0.14f, 0.1f}, kJoint);
    for (float s : {-1.f, 1.f}) k.Box({s * 0.3f, 0.18f, 0}, {0.06f, 0.26f, 0.3f}, kArmour, 0.8f);
}

void GunnerArm(Kit k) {
    k.Ball({0, 0, 0}, 0.18f, kJoint);
    k.Box({0, -0.34f, 0}, {0.3f, 0.55f, 0.3f}, kJoint);
    k.Cyl({0, -0.68f, 0}, 0.16f, 0.3f, kJoint, eng::Euler(0.f, 0.f, 90.f));
    k.Box({0, -0.98f, 0.04f}, {0.46f, 0.66f, 0.48f}, kArmour);
    k.Box({0, -1.42f, 0.05f}, {0.34f, 0.28f, 0.36f}, kJoint);
}

void GunnerLeg(Kit k) {
    k.Ball({0, 0, 0}, 0.17f, kJoint);
    k.Box({0, -0.36f, 0}, {0.46f, 0.62f, 0.5f}, kArmour);
    k.Box({0, -0.72f, 0.22f}, {0.36f, 0.28f, 0.18f}, kStripes);  // knee guard
    k.Box({0, -1.02f, 0}, {0.52f, 0.6f, 0.56f}, kArmour, 0.85f);
    k.Box({0, -1.34f, 0}, {0.3f, 0.14f, 0.3f}, kJoint);
    k.Box({0, -1.37f, 0.1f}, {0.56f, 0.16f, 0.86f}, kJoint);
}

// ---------------------------------------------------------------- the rocketeer: tall, narrow, racks

void RocketeerTorso(Kit k) {
    k.Box({0, 0, 0}, {0.6f, 0.26f, 0.44f}, kJoint);
    k.Cyl({0, 0.22f, 0}, 0.16f, 0.4f, kJoint);
    k.Box({0, 0.62f, 0}, {1.0f, 0.8f, 0.7f}, kArmour);
    k.Box({0, 0.66f, 0.38f}, {0.56f, 0.5f, 0.1f}, kTrim);
    k.Box({0, 0.66f, 0.44f}, {0.14f, 0.3f, 0.03f}, kLight);
    k.Box({0, 0.7f, -0.45f}, {0.8f, 0.9f, 0.2f}, kJoint);  // the racks' frame
    for (float s : {-1.f, 1.f}) k.Box({s * 0.64f, 0.94f, 0}, {0.34f, 0.3f, 0.5f}, kArmour, 0.9f);
}

void RocketeerHead(Kit k) {
    k.Box({0, 0.25f, 0}, {0.34f, 0.5f, 0.42f}, kTrim);
    k.Box({0, 0.28f, 0.215f}, {0.07f, 0.3f, 0.03f}, kLight);  // an upright slit of an eye
    k.Box({0, 0.46f, 0.02f}, {0.38f, 0.06f, 0.46f}, kArmour);
    for (float s : {-1.f, 1.f}) {
        k.Cyl({s * 0.2f, 0.6f, -0.1f}, 0.022f, 0.6f, kJoint);
        k.Ball({s * 0.2f, 0.92f, -0.1f}, 0.045f, kLight);
    }
}

void RocketeerArm(Kit k) {
    k.Ball({0, 0, 0}, 0.14f, kJoint);
    k.Box({0, -0.32f, 0}, {0.2f, 0.52f, 0.22f}, kJoint);
    k.Ball({0, -0.62f, 0}, 0.12f, kJoint);
    k.Box({0, -0.92f, 0.03f}, {0.3f, 0.56f, 0.32f}, kArmour);
    k.Box({0, -1.28f, 0.04f}, {0.24f, 0.2f, 0.26f}, kJoint);
}

void RocketeerLeg(Kit k) {
    k.Ball({0, 0, 0}, 0.14f, kJoint);
    k.Box({0, -0.38f, 0}, {0.3f, 0.7f, 0.34f}, kArmour);
    k.Cyl({0, -0.72f, -0.22f}, 0.045f, 0.7f, kJoint, kNoTurn, 1.2f);  // piston
    k.Ball({0, -0.78f, 0}, 0.14f, kJoint);
    k.Box({0, -1.15f, 0.02f}, {0.34f, 0.7f, 0.4f}, kArmour, 0.85f);
    k.Box({0, -0.96f, 0.02f}, {0.35f, 0.1f, 0.41f}, kStripes);
    k.Box({0, -1.53f, 0.08f}, {0.44f, 0.14f, 0.76f}, kJoint);
}

// ---------------------------------------------------------------- the brute: a hunched wall, fists

void BruteTorso(Kit k) {
    k.Box({0, 0, 0}, {1.1f, 0.35f, 0.7f}, kJoint);
    k.Box({0, 0.3f, 0.05f}, {1.3f, 0.45f, 0.9f}, kJoint, 0.9f);
    k.Box({0, 0.9f, 0.1f}, {2.1f, 1.0f, 1.25f}, kArmour, 1.f, Tilt(10.f));
    k.Box({0, 0.62f, 0.7f}, {1.7f, 0.18f, 0.06f}, kStripes, 1.f, Tilt(10.f));
    k.Box({0, 0.9f, 0.76f}, {0.8f, 0.3f, 0.06f}, kJoint, 0.7f, Tilt(10.f));  // grille
    for (float s : {-1.f, 1.f}) {
        k.Box({s * 1.2f, 1.25f, 0}, {0.9f, 0.7f, 1.1f}, kArmour, 0.9f);  // shoulder humps
        k.Box({s * 1.2f, 1.61f, 0}, {0.91f, 0.03f, 1.11f}, kStripes);
        k.Cyl({s * 0.45f, 1.55f, -0.5f}, 0.14f, 0.7f, kJoint);  // exhaust stacks
        k.Cyl({s * 0.45f, 1.91f, -0.5f}, 0.1f, 0.03f, kLight);
    }
}

void BruteHead(Kit k) {
    k.Box({0, 0.1f, 0.1f}, {0.5f, 0.34f, 0.44f}, kTrim);
    for (float s : {-1.f, 1.f}) k.Box({s * 0.12f, 0.15f, 0.325f}, {0.11f, 0.06f, 0.03f}, kLight);
    k.Box({0, -0.04f, 0.3f}, {0.44f, 0.14f, 0.1f}, kJoint);
}

void BruteArm(Kit k) {
    k.Ball({0, 0, 0}, 0.25f, kJoint);
    k.Box({0, -0.4f, 0}, {0.45f, 0.7f, 0.45f}, kJoint);
    k.Box({0, -1.05f, 0.05f}, {0.7f, 0.75f, 0.72f}, kArmour);
    k.Box({0, -1.6f, 0.08f}, {0.7f, 0.5f, 0.7f}, kJoint);
    k.Box({0, -1.58f, 0.44f}, {0.72f, 0.12f, 0.06f}, kStripes);  // knuckles
}

void BruteLeg(Kit k) {
    k.Ball({0, 0, 0}, 0.22f, kJoint);
    k.Box({0, -0.28f, 0}, {0.62f, 0.5f, 0.66f}, kArmour);
    k.Box({0, -0.6f, 0.25f}, {0.5f, 0.3f, 0.3f}, kJoint);
    k.Box({0, -0.86f, 0}, {0.7f, 0.55f, 0.75f}, kArmour, 0.85f);
    k.Box({0, -1.1f, 0.1f}, {0.85f, 0.2f, 1.05f}, kJoint);
}

// ---------------------------------------------------------------- the warlord: crowned, spiked, tall

void WarlordTorso(Kit k) {
    k.Box({0, 0, 0}, {0.9f, 0.3f, 0.55f}, kJoint);
    k.Box({0, 0.2f, 0}, {0.6f, 0.4f, 0.45f}, kJoint);
    k.Box({0, 0.5f, 0}, {1.1f, 0.4f, 0.7f}, kArmour);
    k.Box({0, 0.95f, 0}, {1.8f, 0.6f, 0.9f}, kArmour);
    k.Cyl({0, 0.78f, 0.4f}, 0.24f, 0.06f, kJoint, AlongZ());
    k.Ball({0, 0.78f, 0.43f}, 0.17f, kLight, {1.f, 1.f, 0.4f});  // the burning core
    for (float s : {-1.f, 1.f}) {
        k.Box({s * 0.4f, 0.7f, 0.455f}, {0.5f, 0.035f, 0.02f}, kLight, 1.f, Tilt(0.f, s * 30.f));  // seams
        k.Box({s * 1.12f, 1.22f, 0}, {0.9f, 0.55f, 1.0f}, kTrim);  // pauldrons
        k.Box({s * 1.12f, 1.0f, 0}, {0.94f, 0.1f, 1.04f}, kStripes);
        k.Spike({s * 1.3f, 1.72f, -0.2f}, 0.12f, 0.6f, kJoint, Tilt(0.f, s * -20.f));
        k.Spike({s * 0.95f, 1.66f, -0.25f}, 0.09f, 0.45f, kJoint, Tilt(0.f, s * -8.f));
        k.Box({s * 0.5f, 1.5f, -0.56f}, {0.08f, 1.5f, 0.6f}, kJoint, 0.8f, Tilt(-8.f, s * -16.f));  // vanes
        k.Box({s * 0.72f, 2.2f, -0.65f}, {0.05f, 0.3f, 0.05f}, kLight, 1.f, Tilt(-8.f, s * -16.f));
    }
    k.Box({0, 1.32f, -0.05f}, {0.7f, 0.22f, 0.6f}, kJoint);  // high collar
}

void WarlordHead(Kit k) {
    k.Box({0, 0.24f, 0}, {0.52f, 0.46f, 0.56f}, kTrim);
    k.Box({0, 0.5f, 0}, {0.06f, 0.16f, 0.5f}, kArmour);       // crest
    k.Box({0, 0.3f, 0.285f}, {0.42f, 0.07f, 0.03f}, kLight);  // the visor's bar
    k.Box({0, 0.17f, 0.285f}, {0.07f, 0.2f, 0.03f}, kLight);  // and its stem
    for (float s : {-1.f, 1.f})
        k.Spike({s * 0.36f, 0.6f, -0.02f}, 0.08f, 0.6f, kArmour, Tilt(0.f, s * -38.f));
}

void WarlordArm(Kit k) {
    k.Ball({0, 0, 0}, 0.2f, kJoint);
    k.Box({0, -0.36f, 0}, {0.36f, 0.6f, 0.36f}, kJoint);
    k.Box({0, -1.0f, 0.04f}, {0.5f, 0.72f, 0.54f}, kArmour);
    k.Spike({0, -0.95f, -0.36f}, 0.08f, 0.4f, kJoint, eng::Euler(-90.f, 0.f, 0.f));  // elbow spike
    k.Box({0, -1.46f, 0.05f}, {0.38f, 0.3f, 0.4f}, kJoint);
}

void WarlordLeg(Kit k) {
    k.Ball({0, 0, 0}, 0.18f, kJoint);
    k.Box({0, -0.38f, 0}, {0.48f, 0.7f, 0.54f}, kArmour);
    k.Spike({0, -0.76f, 0.36f}, 0.1f, 0.4f, kJoint, eng::Euler(90.f, 0.f, 0.f));  // knee spike
    k.Box({0, -1.1f, 0}, {0.54f, 0.7f, 0.58f}, kArmour, 0.85f);
    k.Box({0, -1.1f, 0.295f}, {0.04f, 0.5f, 0.02f}, kLight);
    k.Box({0, -1.49f, 0.12f}, {0.58f, 0.18f, 0.9f}, kJoint);
}

// ---------------------------------------------------------------- weapons

void GunBody(Kit k) {
    k.Box({0, 0, 0}, {0.3f, 0.28f, 0.56f}, kJoint);
    k.Box({0, -0.18f, -0.05f}, {0.14f, 0.12f, 0.14f}, kJoint, 0.8f);
    k.Box({0, 0.06f, -0.14f}, {0.34f, 0.22f, 0.3f}, kTrim);  // the ammunition drum in the kind's colour
    k.Box({0, 0.06f, -0.14f}, {0.35f, 0.05f, 0.31f}, kStripes);
    k.Box({0, 0.17f, 0.12f}, {0.06f, 0.05f, 0.16f}, kLight);  // sight
}

void Rack(Kit k, Vec3 c, Vec3 size, int rows, int cols) {
    k.Box(c, size, kArmour, 0.9f);
    k.Box(c + Vec3(0, size.y * 0.5f + 0.02f, 0), {size.x + 0.01f, 0.04f, size.z + 0.01f}, kStripes);
    for (int r = 0; r < rows; ++r)
        for (int q = 0; q < cols; ++q) {
            const float x = c.x + (static_cast<float>(q) - 0.5f * static_cast<float>(cols - 1)) * size.x /
                                      static_cast<float>(cols);
            const float y = c.y + (static_cast<float>(r) - 0.5f * static_cast<float>(rows - 1)) * size.y /
                                      static_cast<float>(rows);
            k.Cyl({x, y, c.z + size.z * 0.5f + 0.01f}, 0.06f, 0.03f, kLight, AlongZ());
        }
}

void Pod(Kit k, Frame f) {
    switch (f) {
        case Frame::Rocketeer:  // a rack over each shoulder on one beam
            k.Box({0, 0, 0}, {1.2f, 0.14f, 0.3f}, kJoint);
            for (float s : {-1.f, 1.f}) Rack(k, {s * 0.72f, 0.2f, 0.1f}, {0.56f, 0.56f, 0.95f}, 3, 3);
            break;
        case Frame::Brute:  // a mortar on its back
            k.Box({0, 0, 0}, {0.8f, 0.46f, 0.8f}, kArmour, 0.9f);
            for (float s : {-1.f, 1.f}) {
                k.Cyl({s * 0.2f, 0.3f, 0.15f}, 0.16f, 0.7f, kJoint, Tilt(35.f));
                k.Cyl({s * 0.2f, 0.58f, 0.35f}, 0.11f, 0.03f, kLight, Tilt(35.f));
            }
            k.Box({0, 0.25f, 0}, {0.81f, 0.04f, 0.81f}, kStripes);
            break;
        case Frame::Warlord:  // twin tubes over the shoulders
            k.Box({0, 0, -0.1f}, {0.9f, 0.2f, 0.4f}, kJoint);
            for (float s : {-1.f, 1.f}) {
                k.Cyl({s * 0.42f, 0.2f, 0.2f}, 0.2f, 1.1f, kArmour, AlongZ(), 0.9f);
                k.Cyl({s * 0.42f, 0.2f, 0.76f}, 0.15f, 0.03f, kLight, AlongZ());
                k.Box({s * 0.42f, 0.2f, 0.2f}, {0.42f, 0.06f, 0.3f}, kStripes);
            }
            break;
        default:
            Rack(k, {0, 0, 0}, {0.5f, 0.42f, 0.9f}, 2, 2);
            break;
    }
}

// ---------------------------------------------------------------- frames

struct Shape {
    void (*torso)(Kit);
    void (*head)(Kit);
    void (*armPart)(Kit);
    void (*legPart)(Kit);
    Vec3 torsoPivot, headPivot, arm, leg, gun, pod;  // arm, leg and gun on the right (+x)
    float gunScale;
};

const Shape& ShapeOf(Frame f) {
    static const std::array<Shape, kFrameCount> shapes{{
        {ScoutTorso,
         ScoutHead,
         ScoutArm,
         ScoutLeg,
         {0, 1.45f, 0},
         {0, 0.86f, 0.36f},
         {0.64f, 0.66f, 0.05f},
         {0.3f, 1.38f, 0},
         {0.62f, 1.0f, 0.18f},
         {0, 0.95f, -0.5f},
         0.75f},
        {GunnerTorso,
         GunnerHead,
         GunnerArm,
         GunnerLeg,
         {0, 1.62f, 0},
         {0, 1.14f, 0.04f},
         {0.98f, 0.78f, 0},
         {0.34f, 1.45f, 0},
         {0.98f, 1.38f, 0.2f},
         {-0.4f, 1.3f, -0.55f},
         1.3f},
        {RocketeerTorso,
         RocketeerHead,
         RocketeerArm,
         RocketeerLeg,
         {0, 1.75f, 0},
         {0, 1.06f, 0.04f},
         {0.72f, 0.8f, 0},
         {0.26f, 1.6f, 0},
         {0.66f, 1.18f, 0.22f},
         {0, 1.12f, -0.42f},
         0.9f},
        {BruteTorso,
         BruteHead,
         BruteArm,
         BruteLeg,
         {0, 1.3f, 0},
         {0, 1.02f, 0.66f},
         {1.32f, 1.0f, 0.1f},
         {0.5f, 1.2f, 0},
         {0.85f, 1.74f, 0.3f},
         {0, 1.5f, -0.75f},
         1.1f},
        {WarlordTorso,
         WarlordHead,
         WarlordArm,
         WarlordLeg,
         {0, 1.7f, 0},
         {0, 1.36f, 0.04f},
         {1.18f, 0.85f, 0},
         {0.36f, 1.58f, 0},
         {1.12f, 1.62f, 0.3f},
         {0, 1.62f, -0.55f},
         1.2f},
    }};
    return shapes[static_cast<size_t>(f)];
}

Vec3 Left(Vec3 v) {
    return {-v.x, v.y, v.z};
}

MeshPtr Part(void (*fn)(Kit), const std::string& name, bool wreck = false) {
    eng::MeshBuilder b;
    fn(Kit{b, Mat4(1.f), wreck});
    return b.Build(name);
}

Mat4 At(Vec3 p, Quat q = Quat(1, 0, 0, 0)) {
    return glm::translate(Mat4(1.f), p) * glm::mat4_cast(q);
}

// Fallen forwards on its chest, an arm and a leg torn away, the head rolled off, the guns thrown.
MeshPtr Wreck(Frame f, const std::string& name) {
    const Shape& s = ShapeOf(f);
    eng::MeshBuilder b;
    const Mat4 torso = At({0.f, 0.5f, 0.3f}, eng::Euler(80.f, 14.f, 0.f));
    s.torso(Kit{b, torso, true});
    s.armPart(Kit{b, torso * At(s.arm, eng::Euler(0.f, 0.f, 75.f)), true});
    s.head(Kit{b, At({-1.2f, 0.15f, 2.2f}, eng::Euler(-10.f, -30.f, 95.f)), true});
    s.armPart(Kit{b, At({1.7f, 0.28f, 0.7f}, eng::Euler(0.f, 25.f, 92.f)), true});
    s.legPart(Kit{b, At({0.5f, 0.4f, -1.6f}, eng::Euler(-84.f, 12.f, 0.f)), true});
    s.legPart(Kit{b, At({-1.2f, 0.3f, -1.8f}, eng::Euler(-80.f, -40.f, -90.f)), true});
    GunBody(Kit{b, At({2.1f, 0.16f, -0.6f}, eng::Euler(0.f, 70.f, 90.f)), true});
    return b.Build(name);
}

}  // namespace

bool FrameNamed(const std::string& name, Frame& out) {
    for (int i = 0; i < kFrameCount; ++i)
        if (name == FrameName(static_cast<Frame>(i))) {
            out = static_cast<Frame>(i);
            return true;
        }
    return false;
}

const char* FrameName(Frame f) {
    static const char* names[kFrameCount] = {"scout", "gunner", "rocketeer", "brute", "warlord"};
    return names[static_cast<size_t>(f)];
}

const FrameMeshes& MeshesOf(Frame f) {
    static const std::array<FrameMeshes, kFrameCount> all = [] {
        std::array<FrameMeshes, kFrameCount> r;
        for (int i = 0; i < kFrameCount; ++i) {
            const Frame fr = static_cast<Frame>(i);
            const Shape& s = ShapeOf(fr);
            const std::string n = std::string("Enemy_") + FrameName(fr);
            FrameMeshes& m = r[static_cast<size_t>(i)];
            m.torso = Part(s.torso, n + "_torso");
            m.head = Part(s.head, n + "_head");
            m.arm = Part(s.armPart, n + "_arm");
            m.leg = Part(s.legPart, n + "_leg");
            m.gunBody = Part(GunBody, n + "_gun");
            m.gunBarrels = player::Robot().gunBarrels;
            eng::MeshBuilder pod;
            Pod(Kit{pod, Mat4(1.f)}, fr);
            m.pod = pod.Build(n + "_pod");
            m.wreck = Wreck(fr, n + "_wreck");
            m.torsoPivot = s.torsoPivot;
            m.headPivot = s.headPivot;
            m.armPivotR = s.arm;
            m.armPivotL = Left(s.arm);
            m.legPivotR = s.leg;
            m.legPivotL = Left(s.leg);
            m.gunMountR = s.gun;
            m.gunMountL = Left(s.gun);
            m.podMount = s.pod;
            m.gunScale = s.gunScale;
            m.barrelLength = player::kBarrelLength;
        }
        return r;
    }();
    return all[static_cast<size_t>(f)];
}

eng::TexturePtr StripesTexture() {
    static const eng::TexturePtr t = [] {
        const int n = 32;
        auto tex = MakeTexture("enemy-stripes", n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                SetPixel(*tex, x, y, ((x + y) / 8) % 2 == 0 ? Rgb(236, 178, 20) : Rgb(22, 20, 18));
        return tex;
    }();
    return t;
}

eng::TexturePtr ArmourTexture() {
    static const eng::TexturePtr t = [] {
        const int n = 64;
        auto tex = MakeTexture("enemy-armour", n, n);
        FillRect(*tex, 0, 0, n, n, Rgb(240, 240, 240));
        const Color seam = Rgb(150, 150, 150);
        FillRect(*tex, 0, 0, n, 2, seam);
        FillRect(*tex, 0, n - 2, n, n, seam);
        FillRect(*tex, 0, 0, 2, n, seam);
        FillRect(*tex, n - 2, 0, n, n, seam);
        for (int k = 8; k < n - 4; k += 12) {
            FillRect(*tex, k, 6, k + 2, 8, Rgb(255, 255, 255));
            FillRect(*tex, k, n - 8, k + 2, n - 6, Rgb(255, 255, 255));
        }
        return tex;
    }();
    return t;
}

}  // namespace content::enemy
