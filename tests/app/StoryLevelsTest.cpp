// Every story level (but the air battle of level 8) played headless to its end by a small driver
// that reads where the player, the enemies and the beacons are and answers only with what a player
// has: the movement and look axes and the HUD's buttons by label. Each level must end in the
// level-complete event, 50 coins and the next level unlocked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/headless/Script.h"
#include "app/headless/Session.h"
#include "engine/core/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "sdk/AdMediation.h"

namespace fs = std::filesystem;
using eng::GameObject;
using eng::Vec3;

namespace {

// How a level is played: the kills first (shooting and dual levels), then, on rescue levels, the way
// to the pick-up point (driven on car levels, walked or flown otherwise) and from there to the
// hospital.
struct Leg {
    enum Kind { Walk, Drive, Fly, Land, TakeOff, PickUp, Wait, Tap, Jet } kind;
    Vec3 to{0.f};
    float seconds = 0.f;
    std::string button;  // Tap: the HUD button's label
};

struct StoryCase {
    std::string name;
    int level;
    bool kills;
    std::vector<Leg> legs;
    double limit;  // seconds of game time the level may take
};

Leg Walk(float x, float y, float z) {
    return {Leg::Walk, {x, y, z}};
}
Leg Drive(float x, float z) {
    return {Leg::Drive, {x, 0.f, z}};
}
Leg FlyTo(float x, float y, float z) {
    return {Leg::Fly, {x, y, z}};
}
Leg Land() {
    return {Leg::Land};
}
Leg TakeOff() {
    return {Leg::TakeOff};
}
Leg PickUp() {
    return {Leg::PickUp};
}
Leg Rest(float s) {
    return {Leg::Wait, Vec3(0.f), s};
}
Leg TapWhenUp(const std::string& label) {
    return {Leg::Tap, Vec3(0.f), 0.f, label};
}
// Flies the flying car towards the point until the landing zone there offers LAND HERE.
Leg JetTo(float x, float y, float z) {
    return {Leg::Jet, {x, y, z}};
}

// The way from a pick-up to the hospital's door: flown above the streets, clear of the walls, with a
// stop on the ground on the long ways to fill the thrust again; down in the street before the door and
// in under the entrance canopy on foot.
std::vector<Leg> ToHospital(std::vector<Leg> legs, std::vector<Vec3> over, int restAfter = -1) {
    legs.push_back(TakeOff());
    for (size_t i = 0; i < over.size(); ++i) {
        legs.push_back(FlyTo(over[i].x, over[i].y, over[i].z));
        if (static_cast<int>(i) == restAfter)
            for (Leg l : {Land(), Rest(6.f), TakeOff()}) legs.push_back(l);
    }
    for (Leg l : {FlyTo(92.f, 12.f, 61.f), Land(), Walk(92.f, 0.15f, 49.f)}) legs.push_back(l);
    return legs;
}

const StoryCase kCases[] = {
    {"Level0", 0, true, {}, 90},
    {"Level1",
     1,
     false,
     // On foot all the way, round the wrecks.
     {Walk(-5, 0, -8), PickUp(), Walk(-6, 0, 3), Walk(57, 0, 3), Walk(57, 0, 57), Walk(92, 0, 57),
      Walk(92, 0.15f, 49)},
     120},
    {"Level2", 2, false, ToHospital({Drive(2.5f, -60), Drive(2.5f, 57.5f), Drive(12, 57.5f), PickUp()}, {}),
     120},
    {"Level3", 3, true, {}, 90},
    {"Level4", 4, false,
     ToHospital({Drive(2.5f, -60), Drive(2.5f, -57.5f), Drive(24, -57.5f), PickUp()},
                {{60, 14, -62}, {60, 14, 0}, {60, 14, 61}}, 1),
     150},
    {"Level5", 5, true, ToHospital({Walk(32.2f, 0.15f, 39.4f), PickUp()}, {{31.5f, 14, 61}}), 150},
    {"Level6", 6, false,
     ToHospital({Drive(3, -100), Drive(9, -95), Walk(14, 0.15f, -93.8f), PickUp()},
                {{2, 14, -94}, {2, 14, 0}, {2, 14, 61}}, 1),
     150},
    {"Level7", 7, false,
     // Up the street and back to gain height clear of the walls, over the roof's edge; down the same way.
     ToHospital({TakeOff(), FlyTo(-90, 36, 62), FlyTo(-30, 66, 70), FlyTo(-30, 62, 88.2f), PickUp(), Rest(6)},
                {{-30, 40, 61}}),
     150},
    {"Level9", 9, false, ToHospital({Walk(17.8f, 0, 230), PickUp()}, {{60, 14, 121}, {60, 14, 61}}, 0), 150},
    // The way the objective tells it: the flying car to the landing zone by the worker, then on foot.
    {"Level9ByFlyingCar", 9, false,
     ToHospital({TapWhenUp("GpUiManager.SwitchJetModePressed"), TapWhenUp("GpUiManager.FlyingCarPressed"),
                 JetTo(6, 30, 226), TapWhenUp("LandHereButton"),
                 TapWhenUp("GpUiManager.SwitchRobotModePressed"), Walk(17.8f, 0, 230), PickUp()},
                {{60, 14, 121}, {60, 14, 61}}, 0),
     180},
    {"Level10", 10, true, {}, 120},
    {"Level11", 11, true,
     ToHospital({Walk(64.9f, 0, -87.2f), PickUp()}, {{60, 14, -66}, {60, 14, 0}, {60, 14, 61}}, 1), 150},
};

void PrintTo(const StoryCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

class StoryLevels : public testing::TestWithParam<StoryCase> {
  protected:
    fs::path dir;
    app::Session session;
    std::vector<std::string> lines;
    int sink = 0;
    Vec3 lastAt_{0.f};
    double lastMove_ = 0.0, sidestepUntil_ = 0.0;
    float sidestepSide_ = 1.f;

    void SetUp() override {
        const StoryCase& c = GetParam();
        eng::Engine::ResetForTests();
        eng::Input::Reset();
        // Other runs of the suite may share the machine: a directory of this process's own.
        dir = fs::path(testing::TempDir()) /
              ("story-" + c.name + "-" + std::to_string(static_cast<long>(getpid())));
        fs::remove_all(dir);
        fs::create_directories(dir);
        app::AppOptions options;
        options.headless = true;
        options.seed = 7;
        options.seedSet = true;
        options.dataDir = (dir / "data").string();
        options.level = c.level;
        options.traceFile = (dir / "run.jsonl").string();
        sink = eng::Trace::AddSink([this](const eng::Trace::Json& j) { lines.push_back(j.dump()); });
        std::string error;
        ASSERT_EQ(session.Begin(options, error), 0) << error;
    }
    void TearDown() override {
        session.End();
        eng::Trace::RemoveSink(sink);
        eng::Engine::ResetForTests();
        eng::Input::Reset();
        eng::Commands::Unregister("ad");
        sdk::AdMediation::ResetForTests();
        fs::remove_all(dir);
    }

    int Count(const std::string& what) const {
        int n = 0;
        for (const std::string& line : lines)
            if (line.find(what) != std::string::npos) ++n;
        return n;
    }

    static eng::Button* Button(const std::string& label) {
        std::string why;
        eng::Button* b = app::FindScriptButton(label, why);
        return b && b->IsInteractable() ? b : nullptr;
    }
    static bool Press(const std::string& label) {
        eng::Button* b = Button(label);
        return b && b->Click();
    }
    static void Axis(const char* name, float v) { eng::Input::SetAxis(name, v); }
    static void Still() {
        for (const char* a : {"Horizontal", "Vertical", "Horizontal_Touch", "Vertical_Touch",
                              "PlaneHorizontal", "PlaneVertical"})
            Axis(a, 0.f);
    }
    static float YawOf(Vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); }
    static float Flat(Vec3 v) { return std::hypot(v.x, v.z); }

    // The robot, the ground car or the flying car, whichever the player has now.
    static GameObject* Robot() {
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Player"))
            if (o->name == "Robot") return o;
        return nullptr;
    }
    static GameObject* View() { return GameObject::Find("PlayerCamera"); }

    // Turns the view towards `to` with the look axis; the error left, in degrees.
    static float Look(Vec3 to) {
        GameObject* cam = View();
        if (!cam) return 180.f;
        Vec3 p = cam->transform().position(), f = cam->transform().forward();
        float err = std::remainder(YawOf(to - p) - YawOf(f), 360.f);
        Axis("Horizontal_Touch", std::abs(err) < 2.f ? 0.f : std::clamp(err / 25.f, -1.f, 1.f));
        return err;
    }
    // Walks towards `to` relative to the view, as the stick does; true when there. Held up by
    // something in the way, it steps aside for a moment, as a player would.
    bool WalkTowards(Vec3 to, float within = 1.2f) {
        GameObject* robot = Robot();
        GameObject* cam = View();
        if (!robot || !cam) return false;
        const Vec3 at = robot->transform().position();
        Vec3 d = to - at;
        d.y = 0.f;
        if (Flat(d) < within) {
            Axis("Horizontal", 0.f);
            Axis("Vertical", 0.f);
            return true;
        }
        const double now = eng::Time::unscaledTimeD();
        if (Flat(at - lastAt_) > 0.6f) {
            lastAt_ = at;
            lastMove_ = now;
        } else if (now - lastMove_ > 1.2 && now > sidestepUntil_) {
            sidestepUntil_ = now + 1.0;
            sidestepSide_ = -sidestepSide_;  // the other way round next time
            lastMove_ = now;
        }
        Vec3 f = cam->transform().forward(), r = cam->transform().right();
        f.y = r.y = 0.f;
        f = glm::normalize(f);
        r = glm::normalize(r);
        d = glm::normalize(d);
        if (now < sidestepUntil_) d = glm::normalize(Vec3(d.z, 0.f, -d.x) * sidestepSide_ + d * 0.3f);
        float h = glm::dot(d, r), v = glm::dot(d, f);
        float m = std::max(std::abs(h), std::abs(v));
        Axis("Horizontal", h / m);
        Axis("Vertical", v / m);
        Look(to);
        return false;
    }

    // Where the player is, for a failure's message.
    static std::string Where() {
        std::string out;
        for (const char* tag : {"Player", "PlayerCar", "Enemy"})
            for (GameObject* o : GameObject::FindGameObjectsWithTag(tag)) {
                Vec3 p = o->transform().position();
                out += " " + o->name + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                       std::to_string(p.z) + ")";
            }
        return out;
    }

    bool Until(double seconds, const std::function<bool()>& done) {
        const double end = eng::Time::unscaledTimeD() + seconds;
        while (eng::Time::unscaledTimeD() < end && Count("FailLevelNo") == 0) {
            // The objective dialog may come up again as the opening ends: a player confirms it.
            if (eng::Button* ok = Button("ObjectiveDialogueHandler.OkButtonClicked")) ok->Click();
            if (done()) return true;
            eng::Engine::Frame(1.0 / 60.0);
        }
        return done();
    }

    // Takes down every enemy in sight: turn onto the nearest, close in, hold FIRE.
    bool Fight(double seconds) {
        bool firing = false;
        int kills = 0;
        double lastKill = eng::Time::unscaledTimeD();
        bool won = Until(seconds, [&] {
            // Shooting from a distance, and closing in on one the guns do not reach.
            if (int k = Count("CharacterDamage.EnemyKilled"); k != kills) {
                kills = k;
                lastKill = eng::Time::unscaledTimeD();
            }
            const float range = eng::Time::unscaledTimeD() - lastKill > 6.0 ? 7.f : 14.f;
            GameObject* robot = Robot();
            if (!robot) return false;
            Vec3 p = robot->transform().position();
            GameObject* best = nullptr;
            float bestD = 1e9f;
            for (GameObject* e : GameObject::FindGameObjectsWithTag("Enemy"))
                if (float d = glm::length(e->transform().position() - p); d < bestD) bestD = d, best = e;
            if (!best) return Count("CharacterDamage.EnemyKilled") > 0;
            if (!firing) {
                if (eng::Button* fire = Button("GamePlayManager.OnFireDown")) firing = fire->PointerDown();
            }
            if (bestD > range) {
                WalkTowards(best->transform().position());
            } else {
                Axis("Horizontal", 0.f);
                Axis("Vertical", 0.f);
                Look(best->transform().position());
            }
            return false;
        });
        if (eng::Button* fire = Button("GamePlayManager.OnFireUp")) fire->PointerUp();
        Still();
        return won;
    }

    bool DriveTowards(Vec3 to) {
        GameObject* car = GameObject::Find("GroundCar");
        if (!car) return Robot() != nullptr;  // out of the car already
        Vec3 p = car->transform().position(), f = car->transform().forward();
        Vec3 d = to - p;
        if (Flat(d) < 3.f) return true;
        float err = std::remainder(YawOf(d) - YawOf(f), 360.f);
        // As a driver does: slow for a sharp turn and when coming up to the point, where the next
        // turn may be; the tyres only hold so tight a turn at speed.
        float speed = 0.f;
        if (auto* body = car->GetComponent<eng::Rigidbody>()) speed = glm::dot(body->velocity(), f);
        float limit = std::min(std::abs(err) > 45.f ? 7.f : 24.f, 4.f + std::sqrt(12.f * Flat(d)));
        Axis("Horizontal", std::clamp(err / 30.f, -1.f, 1.f));
        Axis("Vertical", speed > limit + 1.f ? -1.f : std::abs(err) > 50.f ? 0.5f : 1.f);
        return false;
    }

    // Flies along the view: turn it onto the point, pitch it to the climb wanted, push forward.
    static bool FlyTowards(Vec3 to) {
        GameObject* robot = Robot();
        GameObject* cam = View();
        if (!robot || !cam) return false;
        Vec3 p = robot->transform().position();
        Vec3 d = to - p;
        if (Flat(d) < 1.5f && std::abs(d.y) < 3.f) {
            Still();
            return true;
        }
        float err = Look(to);
        Vec3 f = cam->transform().forward();
        float want = glm::degrees(std::atan2(d.y, Flat(d)));
        float pitch = glm::degrees(std::asin(std::clamp(f.y, -1.f, 1.f)));
        Axis("Vertical_Touch", std::clamp((want - pitch) / 8.f, -1.f, 1.f));
        // Turn on the spot first: the robot flies where the view looks.
        Axis("Vertical", std::abs(err) < 8.f ? 1.f : 0.f);
        return false;
    }

    // The flying car flies along its nose: turn it and pitch it towards the point.
    static bool SteerJet(Vec3 to) {
        GameObject* jet = nullptr;
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Player"))
            if (o->name != "Robot") jet = o;
        if (!jet) return false;
        Vec3 p = jet->transform().position(), f = jet->transform().forward();
        Vec3 d = to - p;
        float err = std::remainder(YawOf(d) - YawOf(f), 360.f);
        float want = glm::degrees(std::atan2(d.y, Flat(d)));
        float pitch = glm::degrees(std::asin(std::clamp(f.y, -1.f, 1.f)));
        float v = std::clamp(-(want - pitch) / 15.f, -1.f, 1.f);
        if (std::abs(v) < 0.05f) v = v < 0.f ? -0.05f : 0.05f;  // off centre: the craft keeps its speed
        Axis("PlaneHorizontal", std::clamp(err / 25.f, -1.f, 1.f));
        Axis("PlaneVertical", v);
        return false;
    }

    bool Play(const Leg& leg, const std::string& completed) {
        // Arriving at the final spot ends the level wherever the leg would have stopped.
        if (Count(completed) > 0) return true;
        switch (leg.kind) {
            case Leg::Walk:
                return Until(60, [&] { return WalkTowards(leg.to) || Count(completed) > 0; });
            case Leg::Drive:
                return Until(40, [&] { return DriveTowards(leg.to); });
            case Leg::Fly:
                return Until(25, [&] { return FlyTowards(leg.to); });
            case Leg::TakeOff: {
                bool pressed = Until(10, [] { return Press("GpUiManager.flyButtonPressed"); });
                Until(0.4, [] { return false; });
                return pressed;
            }
            case Leg::Land: {
                Still();
                bool pressed = Press("GpUiManager.flyButtonPressed");
                Until(2.5, [] { return false; });
                return pressed;
            }
            case Leg::PickUp: {
                Still();
                // The point offers PICK UP; the robot bends down and comes up holding the person, and the
                // walk stick, fire and fly come back.
                if (!Until(15, [] { return Button("GpUiManager.pickUpButtonPressed") != nullptr; }))
                    return false;
                Until(0.5, [] { return false; });  // a moment to see it
                if (!Press("GpUiManager.pickUpButtonPressed")) return false;
                if (!Until(5, [] { return Button("GpUiManager.flyButtonPressed") != nullptr; })) return false;
                // The lying figure has gone and the same person is in the robot's arms.
                const std::string n = std::to_string(GetParam().level);
                GameObject* held =
                    Robot() ? Robot()->FindChild("Model/Torso/PersonInHand/Level" + n) : nullptr;
                EXPECT_TRUE(held && held->activeInHierarchy()) << "nobody in the robot's arms";
                EXPECT_EQ(GameObject::Find("InjuredPerson" + n), nullptr)
                    << "the lying figure is still there";
                return true;
            }
            case Leg::Tap:
                Still();
                return Until(20, [&] { return Press(leg.button); });
            case Leg::Jet:
                return Until(40, [&] { return Button("LandHereButton") != nullptr || SteerJet(leg.to); });
            case Leg::Wait:
                Still();
                Until(leg.seconds, [] { return false; });
                return true;
        }
        return false;
    }
};

TEST_P(StoryLevels, AreWonThroughThePlayersControls) {
    const StoryCase& c = GetParam();
    eng::PlayerPrefs::SetInt("LevelsUnlocked", c.level);  // the player has come this far
    const int coinsBefore = eng::PlayerPrefs::GetInt("coins", 0);
    ASSERT_TRUE(Until(10, [] { return Press("ConsentScript.YesClicked"); }));
    // The opening plays, then the objective: the controls come up once it is confirmed.
    ASSERT_TRUE(Until(30, [] { return Button("GpUiManager.ShowPauseDialogue") != nullptr; }));
    const std::string completed = "CompletedLevelNo" + std::to_string(c.level + 1);
    const double start = eng::Time::unscaledTimeD();
    if (c.kills) {
        ASSERT_TRUE(Fight(c.limit)) << "the enemies of level " << c.level << ":" << Where() << ", "
                                    << GameObject::FindGameObjectsWithTag("Enemy").size() << " left";
    }
    for (size_t i = 0; i < c.legs.size(); ++i)
        ASSERT_TRUE(Play(c.legs[i], completed)) << "level " << c.level << ", leg " << i << ":" << Where();
    EXPECT_TRUE(Until(std::max(5.0, c.limit - (eng::Time::unscaledTimeD() - start)),
                      [&] { return Count(completed) > 0; }))
        << "level " << c.level << " is not complete";
    EXPECT_EQ(Count("FailLevelNo"), 0);
    Until(3, [] { return false; });  // the coin panel comes up
    EXPECT_EQ(eng::PlayerPrefs::GetInt("coins", 0), coinsBefore + 50);
    // The last story level has none after it to unlock.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("LevelsUnlocked", 0), std::min(c.level + 1, 11));
}

INSTANTIATE_TEST_SUITE_P(EveryStoryLevel, StoryLevels, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StoryCase>& info) { return info.param.name; });

}  // namespace
