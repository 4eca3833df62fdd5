#include "game/hud/PlayerTrace.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "game/gameplay/HeroControllerExtension.h"
#include "kits/car/CarCamera.h"
#include "kits/flight/DamageManager.h"
#include "kits/flight/FlightCamera.h"
#include "kits/hero/OrbitCamera.h"

namespace {

// Degrees about the world's up axis, 0 facing +z, 90 facing +x: the frame of the level records' yaw.
float YawOf(eng::Vec3 f) {
    return glm::degrees(std::atan2(f.x, f.z));
}

float Round(float v, float step) {
    return std::round(v / step) * step;
}

}  // namespace

void PlayerTrace::OnEnable() {
    sinceLast_ = 0.f;
    written_ = false;
}

void PlayerTrace::LateUpdate() {
    GoalGuide* g = guide.get();
    if (!g || !eng::Trace::Enabled() || !g->Player()) return;
    sinceLast_ += eng::Time::deltaTime();
    if (!written_ || g->mode() != lastMode_ || sinceLast_ >= every) Write();
}

void PlayerTrace::Write() {
    GoalGuide* g = guide.get();
    eng::GameObject* player = g ? g->Player() : nullptr;
    if (!player) return;
    written_ = true;
    sinceLast_ = 0.f;
    lastMode_ = g->mode();
    using Json = eng::Trace::Json;
    const eng::Vec3 p = player->transform().position();
    Json row{{"mode", GoalGuide::ModeName(g->mode())},
             {"position", Json::array({Round(p.x, 0.01f), Round(p.y, 0.01f), Round(p.z, 0.01f)})},
             {"yaw", Round(YawOf(player->transform().forward()), 0.1f)}};
    if (eng::Camera* view = eng::Camera::Top()) {
        const eng::Vec3 f = view->transform().forward();
        row["cameraYaw"] = Round(YawOf(f), 0.1f);
        row["cameraPitch"] = Round(glm::degrees(std::asin(std::clamp(f.y, -1.f, 1.f))), 0.1f);
        // The follow camera's own account when the view is one; a cut-scene's camera is measured.
        float distance = glm::length(view->transform().position() - p);
        bool pulledIn = false;
        if (auto* orbit = view->GetComponent<kits::OrbitCamera>()) {
            distance = orbit->FollowDistance();
            pulledIn = orbit->PulledIn();
        } else if (auto* chase = view->GetComponent<kits::CarCamera>()) {
            distance = chase->FollowDistance();
            pulledIn = chase->PulledIn();
        } else if (auto* flight = view->GetComponent<kits::FlightCamera>()) {
            distance = flight->FollowDistance();
            pulledIn = flight->PulledIn();
        }
        row["cameraDistance"] = Round(distance, 0.01f);
        row["cameraPulledIn"] = pulledIn;
    }
    float armour = 0.f;
    if (eng::GameObject* robot = g->robot.get())
        if (auto* ext = robot->GetComponent<HeroControllerExtension>()) armour = ext->normalizeHealth();
    row["armour"] = Round(std::clamp(armour, 0.f, 1.f), 0.001f);
    if (g->mode() == GoalGuide::Mode::FlyingCar)
        if (auto* dm = player->GetComponent<kits::DamageManager>()) {
            craftFull_ = std::max(craftFull_, dm->HP);
            row["craftArmour"] =
                Round(craftFull_ > 0.f ? std::clamp(dm->HP / craftFull_, 0.f, 1.f) : 0.f, 0.001f);
        }
    if (g->shown())
        row["guide"] = Json{{"goal", GoalGuide::GoalName(g->goal())},
                            {"label", g->goalLabel()},
                            {"distance", Round(g->distance(), 0.1f)}};
    else
        row["guide"] = nullptr;
    eng::Trace::Emit("player", std::move(row));
}
