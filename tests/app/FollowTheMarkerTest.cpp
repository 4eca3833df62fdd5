// Every story level played from the screen alone, as a newcomer plays it: the driver reads the goal
// marker (where it sits on screen, the name and distance on its plate), the HUD's buttons by label,
// the thrust bar and the objective, and answers with the player's axes and buttons. It never reads
// where anything is in the world. Each level must end complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/app/Driven.h"

namespace {

using driven::Button;
using eng::GameObject;
using eng::Vec2;

// What the HUD shows of the way to the goal.
struct Marker {
    bool shown = false;
    bool inView = false;  // the ring over the spot, not the arrow at the edge
    Vec2 at{0.f};         // canvas units from the screen's centre, y up
    float angle = 0.f;    // degrees clockwise from straight up
    float metres = 0.f;
    std::string label;
};

bool Drawn(GameObject* o) {
    auto* img = o ? o->GetComponent<eng::Image>() : nullptr;
    return img && img->enabled() && o->activeInHierarchy();
}

Marker Read() {
    Marker m;
    GameObject* guide = GameObject::Find("Guide");
    if (!guide || !guide->activeInHierarchy()) return m;
    GameObject* ring = guide->FindChild("Ring");
    GameObject* arrow = guide->FindChild("Arrow");
    GameObject* text = guide->FindChild("Plate/Text");
    GameObject* shownOne = Drawn(ring) ? ring : (Drawn(arrow) ? arrow : nullptr);
    auto* label = text ? text->GetComponent<eng::Text>() : nullptr;
    if (!shownOne || !label || !label->enabled()) return m;
    m.shown = true;
    m.inView = shownOne == ring;
    m.at = shownOne->GetComponent<eng::RectTransform>()->anchoredPosition;
    m.angle = glm::degrees(std::atan2(m.at.x, m.at.y));
    // "HOSPITAL  120 m"
    const std::string& s = label->text;
    size_t gap = s.rfind("  ");
    if (gap == std::string::npos) return m;
    m.label = s.substr(0, gap);
    m.metres = std::stof(s.substr(gap + 2));
    return m;
}

// The fill of the HUD's thrust bar.
float Thrust() {
    GameObject* bar = GameObject::Find("Stamina");
    GameObject* fill = bar ? bar->FindChild("Track/Fill") : nullptr;
    auto* img = fill ? fill->GetComponent<eng::Image>() : nullptr;
    return img ? img->fillAmount() : 1.f;
}

void Axis(const char* name, float v) {
    eng::Input::SetAxis(name, v);
}
void Still() {
    for (const char* a :
         {"Horizontal", "Vertical", "Horizontal_Touch", "Vertical_Touch", "PlaneHorizontal", "PlaneVertical"})
        Axis(a, 0.f);
}
bool Press(const std::string& label) {
    eng::Button* b = Button(label);
    return b && b->Click();
}

struct Card {
    std::string name;
    int level;  // as --level takes it: the card's number less one
    double limit;
};

void PrintTo(const Card& c, std::ostream* os) {
    *os << c.name;
}

class FollowTheMarker : public testing::TestWithParam<Card> {
  protected:
    driven::Run run;
    bool firing_ = false, jetFiring_ = false;
    double lastProgress_ = 0.0, sidestepUntil_ = 0.0;
    float best_ = 1e9f, side_ = 1.f;
    std::string bestFor_;

    bool Won() const { return run.Count("CompletedLevelNo" + std::to_string(GetParam().level + 1)) > 0; }
    bool Lost() const { return run.Count("FailLevelNo") > 0; }

    // Held up: the distance has not shrunk for a while, so step aside for a moment, the other way
    // each time.
    bool Sidestepping(const Marker& m) {
        const double now = eng::Time::unscaledTimeD();
        if (m.label != bestFor_ || m.metres < best_ - 1.f) {
            bestFor_ = m.label;
            best_ = m.metres;
            lastProgress_ = now;
        } else if (now - lastProgress_ > 2.0 && now > sidestepUntil_) {
            sidestepUntil_ = now + 1.2;
            side_ = -side_;
            lastProgress_ = now;
        }
        return now < sidestepUntil_;
    }

    // Turns the view onto the marker: left and right by where it sits, all the way when it is at
    // the edge.
    static void LookAt(const Marker& m) {
        float turn = m.inView ? m.at.x / 250.f : (m.angle > 0.f ? 1.f : -1.f);
        if (m.inView && std::abs(m.at.x) < 12.f) turn = 0.f;
        Axis("Horizontal_Touch", std::clamp(turn, -1.f, 1.f));
    }

    void Fight(const Marker& m) {
        if (!firing_)
            if (eng::Button* fire = Button("GamePlayManager.OnFireDown")) firing_ = fire->PointerDown();
        LookAt(m);
        Axis("Vertical_Touch", 0.f);
        const bool ahead = m.inView && std::abs(m.at.x) < 200.f;
        if (Sidestepping(m)) {
            Axis("Horizontal", side_);
            Axis("Vertical", 0.3f);
        } else {
            Axis("Horizontal", 0.f);
            Axis("Vertical", ahead && m.metres > 12.f ? 1.f : 0.f);
        }
    }

    void CeaseFire() {
        if (!firing_) return;
        if (eng::Button* up = Button("GamePlayManager.OnFireUp")) up->PointerUp();
        firing_ = false;
    }

    bool flyingNow_ = false;  // the driver took off and has not landed

    // On foot or in the air towards the marker: far goals are flown to high, over the roofs, and
    // dived onto; the flight ends near the spot or when the thrust runs out.
    void Go(const Marker& m) {
        const bool canFly = Button("GpUiManager.flyButtonPressed") != nullptr;
        if (!flyingNow_ && canFly && m.metres > 20.f && Thrust() > 0.7f) {
            if (Press("GpUiManager.flyButtonPressed")) flyingNow_ = true;
            return;
        }
        if (flyingNow_ && (Thrust() < 0.02f || m.metres < 5.f)) {
            if (m.metres < 5.f && canFly) Press("GpUiManager.flyButtonPressed");
            flyingNow_ = false;
            Still();
            return;
        }
        LookAt(m);
        if (flyingNow_) {
            // Keep the goal below the middle of the view while it is far: the robot flies where the
            // view looks, so it climbs; close by, aim straight at it.
            float want = m.metres > 45.f ? -260.f : 0.f;
            if (Sidestepping(m)) want = -480.f;  // held up by a wall: climb over it
            float y = m.inView ? m.at.y : (std::abs(m.angle) > 90.f ? -540.f : 540.f);
            Axis("Vertical_Touch", std::clamp((y - want) / 200.f, -1.f, 1.f));
            Axis("Horizontal", 0.f);
            Axis("Vertical", m.inView && std::abs(m.at.x) < 300.f ? 1.f : 0.f);
            return;
        }
        Axis("Vertical_Touch", 0.f);
        if (Sidestepping(m)) {
            Axis("Horizontal", side_);
            Axis("Vertical", 0.3f);
            return;
        }
        Axis("Horizontal", 0.f);
        Axis("Vertical", m.inView && std::abs(m.at.x) < 250.f ? 1.f : 0.f);
    }

    // Where the flying car's gunsight sits, canvas units from the screen's centre; the centre when
    // there is none.
    static Vec2 Sight() {
        GameObject* mark = GameObject::Find("GunSight");
        mark = mark ? mark->FindChild("Mark") : nullptr;
        GameObject* middle = mark ? mark->FindChild("Stroke4") : nullptr;
        return Drawn(middle) ? mark->GetComponent<eng::RectTransform>()->anchoredPosition : Vec2(0.f);
    }

    // The flying car at the marker: bank onto it, climb or dive to it, fire when it is ahead. An
    // enemy is put in the gunsight; anything else in the middle of the view.
    void Jet(const Marker& m) {
        const Vec2 aim = m.label == "ENEMY" ? Sight() : Vec2(0.f);
        float h = m.inView ? (m.at.x - aim.x) / 300.f : (m.angle > 0.f ? 1.f : -1.f);
        float y = m.inView ? m.at.y - aim.y : (std::abs(m.angle) > 90.f ? -300.f : 300.f);
        float v = std::clamp(-y / 250.f, -1.f, 1.f);
        if (std::abs(v) < 0.05f) v = v < 0.f ? -0.05f : 0.05f;  // off centre: the craft keeps its speed
        Axis("Horizontal_Touch", 0.f);
        Axis("Vertical_Touch", 0.f);
        Axis("PlaneHorizontal", std::clamp(h, -1.f, 1.f));
        Axis("PlaneVertical", v);
        if (m.label == "ENEMY" && !jetFiring_)
            if (eng::Button* fire = Button("FlightGun.Fire")) jetFiring_ = fire->PointerDown();
    }

    // The ground car along the marker: steer onto it, easy in sharp turns; held up against something,
    // back out steering the other way for a moment.
    void Drive(const Marker& m) {
        const double now = eng::Time::unscaledTimeD();
        if (now >= reverseUntil_ && Sidestepping(m)) reverseUntil_ = now + 1.2;
        if (now < reverseUntil_) {
            Axis("Horizontal", side_);
            Axis("Vertical", -1.f);
            reversing_ = true;
            return;
        }
        if (reversing_) bestFor_.clear();  // progress counts afresh from where the car backed out to
        reversing_ = false;
        // Nearly ahead is straight on: down the middle of the street, not into its kerb.
        const float off = std::abs(m.angle) < 14.f ? 0.f : m.angle;
        Axis("Horizontal", std::clamp(off / 30.f, -1.f, 1.f));
        Axis("Vertical", std::abs(m.angle) > 50.f ? 0.35f : 0.7f);
    }
    double reverseUntil_ = 0.0;
    bool reversing_ = false;

    // One frame of the player's answer to the screen.
    void Play() {
        if (eng::Button* ok = Button("ObjectiveDialogueHandler.OkButtonClicked")) {
            Still();
            ok->Click();
            return;
        }
        const Marker m = Read();
        if (!m.shown) {
            Still();
            return;
        }
        // The flying car's level: up from the car at once.
        if (Button("GpUiManager.FlyingCarPressed") && m.label == "ENEMY") {
            Press("GpUiManager.FlyingCarPressed");
            return;
        }
        if (Button("FlightGun.Fire") || Button("GpUiManager.JetBoostPressed")) {
            if (m.label == "LAND HERE" && Press("LandHereButton")) return;
            Jet(m);
            return;
        }
        // In the car: out of it as soon as the robot is offered, and over the roofs from there.
        if (Press("GpUiManager.SwitchRobotModePressed")) {
            Still();
            return;
        }
        if (GameObject* car = GameObject::Find("DrivoControls"); car && car->activeInHierarchy()) {
            Drive(m);
            return;
        }
        if (m.label == "ENEMY") {
            Fight(m);
            return;
        }
        CeaseFire();
        if (Button("GpUiManager.pickUpButtonPressed")) {
            Still();
            if (flyingNow_ && Press("GpUiManager.flyButtonPressed")) flyingNow_ = false;
            Press("GpUiManager.pickUpButtonPressed");
            return;
        }
        Go(m);
    }
};

TEST_P(FollowTheMarker, WinsTheLevelFromWhatTheScreenShows) {
    const Card& c = GetParam();
    std::string error;
    ASSERT_TRUE(run.Start("marker-" + c.name, 11, c.level, error)) << error;
    eng::PlayerPrefs::SetInt("LevelsUnlocked", c.level);
    ASSERT_TRUE(driven::Tap("ConsentScript.YesClicked", 10));
    const double end = eng::Time::unscaledTimeD() + c.limit;
    while (eng::Time::unscaledTimeD() < end && !Won() && !Lost()) {
        Play();
        driven::Frame();
    }
    EXPECT_TRUE(Won()) << c.name << " not won; marker " << Read().label << " " << Read().metres << " m";
    EXPECT_FALSE(Lost());
}

const Card kCards[] = {
    {"Card1", 0, 120}, {"Card2", 1, 150},  {"Card3", 2, 200},   {"Card4", 3, 120},
    {"Card5", 4, 200}, {"Card6", 5, 200},  {"Card7", 6, 200},   {"Card8", 7, 200},
    {"Card9", 8, 240}, {"Card10", 9, 240}, {"Card11", 10, 150},
};
INSTANTIATE_TEST_SUITE_P(StoryCards, FollowTheMarker, testing::ValuesIn(kCards),
                         [](const testing::TestParamInfo<Card>& info) { return info.param.name; });

}  // namespace
