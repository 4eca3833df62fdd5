// The player's transformations run by the hub: what is in play, which camera and control set show and
// when the way back is offered, for each of the four; overlapping requests; boost; the start point on
// car levels.
#include <gmock/gmock.h>

#include <functional>
#include <map>

#include "GameTest.h"
#include "HubRig.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/ui/Image.h"
#include "kits/flight/DamageManager.h"
#include "kits/flight/FlightPlayerControl.h"
#include "kits/flight/FlightSystem.h"
#include "kits/minimap/Minimap.h"
#include "tests/TestEvents.h"

namespace {

using eng::GameObject;

// Tests press a HUD method on a hub wired to bare scene objects, let simulated time run and check
// what is shown at chosen moments. The fixture registers the objects under their names in one map,
// so the helpers and the case table refer to them as strings. The order matters: SetUp registers
// the objects, StartIn then sets their visibility for a mode, and only then does a press make
// sense. One table-driven test takes the transformations through the same checkpoints, and the
// other tests build their own situations on the same fixture.
enum class Mode { Robot, Car, Flying };

class TransformationsTest : public GameTest {
  protected:
    // Both the hub's timeToTransform and the length of the morph clips. The table below gives its
    // times as plain seconds that already include this 1.5, so changing T means changing those
    // rows too.
    static constexpr float T = 1.5f;

    void SetUp() override {
        GameTest::SetUp();
        // Build comes first because it creates the hub and player used below. The hub's fields are
        // then filled before Activate, so the hub already has its objects when it comes alive.
        rig_.Build();
        GamePlayManager* hub = rig_.hub;
        hub->timeToTransform = T;
        // The rig made these two, not Object(), so they are entered by hand for StartIn and the
        // table to find.
        objs_["myPlayer"] = rig_.player;
        objs_["playerCam"] = hub->playerCam.get();
        GameObject* carParent = Object("groundcarParent", false);
        hub->groundcarParent = carParent;
        hub->groundCar = Object("groundCar", false, carParent);
        hub->drivoCamera = Object("drivoCamera", false);
        // One model serves both directions of a change, with a clip for each: robot and car share
        // transferRobo, car and flying car share convertedcar.
        hub->transferRobo = Model("transferRobo", {"converttocar", "converttorobot"});
        hub->convertedcar = Model("convertedcar", {"startfly", "endfly"});
        GameObject* jetParent = Object("jetParent", false);
        hub->jetParent = jetParent;
        GameObject* jet = Object("jet", false, jetParent);
        flight_ = jet->AddComponent<kits::FlightSystem>();
        hub->jet = jet;
        GameObject* jetcam = Object("jetcam", false);
        profile_ = jetcam->AddComponent<eng::PostProcessProfile>();
        hub->jetcam = jetcam;
        // As a child of the jet, the particles count as shown only while the jet is active too.
        hub->boostParticles = Object("boostParticles", false, jet);
        for (const char* b : {"carButton", "robotButton", "flyingcarActiveButton", "flyingcarDeActiveButton"})
            Object(b, false);
        hub->carButton = objs_["carButton"];
        hub->robotButton = objs_["robotButton"];
        hub->flyingcarActiveButton = objs_["flyingcarActiveButton"];
        hub->flyingcarDeActiveButton = objs_["flyingcarDeActiveButton"];
        hub->robotConversionSound = Sound("robotConversionSound");
        hub->boostSound = Sound("boostSound");
        GameObject* map = Object("minimap", false);
        hub->minimap = map->AddComponent<kits::Minimap>();
        rig_.Activate();
        Frames(1);  // the hub's first frame takes the models' animation players
    }

    // A repeated name overwrites its map entry, so after a second SetUp the lookups reach the new
    // objects.
    GameObject* Object(const std::string& name, bool active, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->SetActive(active);
        objs_[name] = o;
        return o;
    }
    // The animation sits on a child, which must stay the first one: the transformation test
    // reaches it with GetChild(0).
    GameObject* Model(const std::string& name, std::initializer_list<const char*> clips) {
        GameObject* o = Object(name, false);
        auto* anim = GameObject::Create("Morph", o)->AddComponent<eng::Animation>();
        // With automatic play off, a playing clip is one that the hub started.
        anim->playAutomatically = false;
        for (const char* c : clips)
            anim->AddClip(eng::AnimationClip::Create(c, T, eng::WrapMode::ClampForever));
        return o;
    }
    eng::AudioSource* Sound(const std::string& name) {
        auto* s = Object(name, true)->AddComponent<eng::AudioSource>();
        s->SetClip(eng::AudioClip::Silent(name, 3.0));
        return s;
    }
    // The objects as a player set-up leaves them for each mode.
    void StartIn(Mode mode) {
        // Everything goes off first, so a test may call this again for another mode. Buttons,
        // models and positions are left as they were.
        for (const char* o : {"myPlayer", "playerCam", "groundcarParent", "groundCar", "drivoCamera",
                              "jetParent", "jet", "jetcam"})
            objs_[o]->SetActive(false);
        GpUiManager* hud = rig_.ui->hud;
        hud->RobotControlsHide();
        hud->DrivoControlsHide();
        hud->JetControlsHide();
        if (mode == Mode::Robot) {
            for (const char* o : {"myPlayer", "playerCam"}) objs_[o]->SetActive(true);
            hud->RobotControlsActive();
        } else {
            // Flying passes through here as well and is corrected below. The result is that
            // groundcarParent stays on in flight while the car and its camera are off.
            for (const char* o : {"groundcarParent", "groundCar", "drivoCamera"}) objs_[o]->SetActive(true);
            hud->DrivoControlsActive();
        }
        if (mode == Mode::Flying) {
            objs_["groundCar"]->SetActive(false);
            objs_["drivoCamera"]->SetActive(false);
            for (const char* o : {"jetParent", "jet", "jetcam"}) objs_[o]->SetActive(true);
            hud->DrivoControlsHide();
            hud->JetControlsActive();
        }
    }
    // Counts the parents too: a car whose own flag is on is not shown while groundcarParent is
    // off. An unknown name throws here, whereas objs_[name] would quietly insert a null.
    bool Shown(const std::string& name) { return objs_.at(name)->activeInHierarchy(); }
    // Looks at the canvas's own flag only, so the state of its parents plays no part.
    bool CanvasShown(const eng::Ref<GameObject>& canvas) { return canvas->activeSelf(); }
    GameObject* Followed() { return rig_.hub->minimap->target.get(); }

    HubRig rig_;
    std::map<std::string, GameObject*> objs_;
    kits::FlightSystem* flight_ = nullptr;
    eng::PostProcessProfile* profile_ = nullptr;
};

// A row is one transformation. The strings are keys into objs_, and the member pointers let a row
// written before any HUD exists be applied to the one built for its case.
struct TransformCase {
    const char* name;
    Mode from;
    void (GpUiManager::*press)();
    const char* startButton;
    const char* through;  // the model that plays the clip
    const char* clip;
    const char* sound;
    // The order in onAfter matters: the test probes the second entry shortly before the arrival,
    // so that entry must be hidden until then.
    std::vector<const char*> onAfter, offAfter;
    const char* followed;
    eng::Ref<GameObject> GpUiManager::*canvas;  // the arrival's control set
    eng::Ref<GameObject> GpUiManager::*oldCanvas;
    double canvasAt;  // after the press
    const char* returnButton;
    // Also counted from the press, not from the arrival. The hub must report transforming() until
    // this moment.
    double returnAt;
};

// The robot and car rows bring the new controls at the arrival, 1.5 s, and the way back 5 s later.
// The two flying rows bring the controls 1 s after the arrival, at 2.5 s, and differ in the way
// back: 3.5 s after taking off, 5.5 s after landing.
const TransformCase kTransforms[] = {
    {"RobotToGroundCar",
     Mode::Robot,
     &GpUiManager::SwitchJetModePressed,
     "carButton",
     "transferRobo",
     "converttocar",
     "robotConversionSound",
     {"groundcarParent", "groundCar", "drivoCamera"},
     {"myPlayer", "playerCam", "transferRobo"},
     "groundCar",
     &GpUiManager::drivoCanvas,
     &GpUiManager::robotCanvas,
     1.5,
     "robotButton",
     6.5},
    {"GroundCarToRobot",
     Mode::Car,
     &GpUiManager::SwitchRobotModePressed,
     "robotButton",
     "transferRobo",
     "converttorobot",
     "robotConversionSound",
     {"myPlayer", "playerCam"},
     {"groundcarParent", "drivoCamera", "transferRobo"},
     "myPlayer",
     &GpUiManager::robotCanvas,
     &GpUiManager::drivoCanvas,
     1.5,
     "carButton",
     6.5},
    {"GroundCarToFlyingCar",
     Mode::Car,
     &GpUiManager::FlyingCarPressed,
     "flyingcarActiveButton",
     "convertedcar",
     "startfly",
     "boostSound",
     {"jetParent", "jet", "jetcam"},
     {"groundCar", "drivoCamera", "convertedcar"},
     "jet",
     &GpUiManager::jetCanvas,
     &GpUiManager::drivoCanvas,
     2.5,
     "flyingcarDeActiveButton",
     3.5},
    {"FlyingCarToGroundCar",
     Mode::Flying,
     &GpUiManager::GroundCarActivePressed,
     "flyingcarDeActiveButton",
     "convertedcar",
     "endfly",
     "robotConversionSound",
     {"groundcarParent", "groundCar", "drivoCamera"},
     {"jet", "jetcam", "convertedcar"},
     "groundCar",
     &GpUiManager::drivoCanvas,
     &GpUiManager::jetCanvas,
     2.5,
     "flyingcarActiveButton",
     5.5},
};

TEST_F(TransformationsTest, EachTransformationArrivesOnTimeWithItsCameraControlsAndWayBack) {
    for (const TransformCase& c : kTransforms) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp before this body and runs TearDown once more after
        // it, so the base fixture's pair must bear these extra calls.
        SetUp();  // a fresh hub and objects for each case
        StartIn(c.from);
        // Turned on by hand, since SetUp leaves the buttons hidden and the check that the press
        // hides it would otherwise prove nothing.
        objs_[c.startButton]->SetActive(true);
        GpUiManager* hud = rig_.ui->hud;
        (hud->*c.press)();

        // No frame has run since the press, so the hub must have done all of this within the call.
        EXPECT_FALSE(Shown(c.startButton));
        EXPECT_FALSE(CanvasShown(hud->*c.oldCanvas));
        EXPECT_TRUE(Shown(c.through));
        auto* anim = objs_[c.through]->GetChild(0)->GetComponent<eng::Animation>();
        EXPECT_TRUE(anim->IsPlaying(c.clip));
        EXPECT_TRUE(objs_[c.sound]->GetComponent<eng::AudioSource>()->isPlaying());

        // The checks sit 0.05 s either side of each expected moment. For the flying car they fall
        // at 1.45 and 1.55 s, then 2.45 and 2.55 s, then 3.45 and 3.55 s.
        RunFor(T - 0.05);
        EXPECT_TRUE(Shown(c.through));
        // Index 1, because the first entry can be on already: groundcarParent stays active during
        // flight.
        EXPECT_FALSE(Shown(c.onAfter[1 % c.onAfter.size()]));
        RunFor(0.1);
        for (const char* o : c.onAfter) EXPECT_TRUE(Shown(o)) << o;
        for (const char* o : c.offAfter) EXPECT_FALSE(Shown(o)) << o;
        EXPECT_EQ(Followed(), objs_[c.followed]);

        // Skipped where the controls come with the arrival, as the clock already stands at 1.55 s
        // and there is no earlier moment left to check.
        if (c.canvasAt > T) {
            RunFor(c.canvasAt - T - 0.1);
            EXPECT_FALSE(CanvasShown(hud->*c.canvas));
            RunFor(0.1);
        }
        EXPECT_TRUE(CanvasShown(hud->*c.canvas));
        EXPECT_FALSE(CanvasShown(hud->*c.oldCanvas));

        // From 0.05 s past canvasAt this leads to 0.05 s before returnAt: for the robot row 1.55 +
        // 4.9 = 6.45 s.
        RunFor(c.returnAt - c.canvasAt - 0.1);
        EXPECT_FALSE(Shown(c.returnButton));
        EXPECT_TRUE(rig_.hub->transforming());
        RunFor(0.1);
        EXPECT_TRUE(Shown(c.returnButton));
        EXPECT_FALSE(rig_.hub->transforming());
        TearDown();
    }
}

// The ARMOUR bar is the robot's on foot and in the car and the craft's in the air: at take-off it
// reads the flying car's armour (it read empty), and after landing the robot's again.
TEST_F(TransformationsTest, TheArmourBarReadsTheFlyingCarsArmourFromTakeOffAndTheRobotsAfterLanding) {
    StartIn(Mode::Car);
    auto* armour = rig_.hub->jet->AddComponent<kits::DamageManager>();
    armour->HP = 64.f;
    armour->maxHP = 80.f;
    eng::Image* bar = rig_.ui->hud->healthBarFiller.get();
    bar->SetFillAmount(0.f);
    rig_.hub->FlyingCarActive();
    RunFor(T + 0.05);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.8f);
    RunFor(2.5);
    rig_.hub->GroundCarActive();
    RunFor(T + 0.05);
    EXPECT_FLOAT_EQ(bar->fillAmount(), rig_.health->normalizeHealth());
}

TEST_F(TransformationsTest, ARequestWhileATransformationRunsIsTurnedDownAndTheNextOneAfterItWorks) {
    StartIn(Mode::Robot);
    GpUiManager* hud = rig_.ui->hud;
    hud->SwitchJetModePressed();
    RunFor(0.5);
    hud->SwitchRobotModePressed();  // a key or a script can press what the HUD has hidden
    hud->FlyingCarPressed();
    // Ends 7.1 s after the first press, past the 6.5 s at which the way back appears. A request
    // that had been queued instead of dropped would have begun by then and spoilt the checks
    // below.
    RunFor(T + 5.1);
    EXPECT_TRUE(Shown("groundCar"));
    EXPECT_FALSE(Shown("myPlayer"));
    EXPECT_FALSE(Shown("jet"));
    EXPECT_FALSE(Shown("convertedcar"));
    EXPECT_TRUE(Shown("robotButton"));
    EXPECT_TRUE(CanvasShown(hud->drivoCanvas));

    hud->SwitchRobotModePressed();
    // Measured from the new press: 1.6 s is just past the arrival, which is all that is checked
    // here.
    RunFor(T + 0.1);
    EXPECT_TRUE(Shown("myPlayer"));
    EXPECT_FALSE(Shown("groundcarParent"));
    EXPECT_EQ(Followed(), rig_.player);
}

TEST_F(TransformationsTest, BoostIsFeltInSpeedSoundAndScreenUntilReleased) {
    StartIn(Mode::Flying);
    GpUiManager* hud = rig_.ui->hud;
    // The kit's pilot flies the craft and sets its speed from the stick every frame.
    auto* pilot = objs_["jet"]->AddComponent<kits::FlightPlayerControl>();
    eng::Input::SetAxis("PlaneVertical", 1.f);
    RunFor(3.0);
    EXPECT_NEAR(flight_->airSpeed(), 20.f, 0.5f);  // cruising

    hud->JetBoostPressed();
    // Checked before a frame runs, so the press itself must switch on the particles, the screen
    // effect and the sound.
    EXPECT_TRUE(Shown("boostParticles"));
    EXPECT_TRUE(profile_->chromaticAberration.enabled);
    EXPECT_TRUE(rig_.hub->boostSound->isPlaying());
    RunFor(2.0);
    EXPECT_FLOAT_EQ(flight_->Speed, 150.f);  // the pilot's frames keep the boost
    // airSpeed only climbs towards Speed, so after 2 s a lower bound well above cruise is asked
    // for, not 150.
    EXPECT_GT(flight_->airSpeed(), 60.f);

    hud->JetBoostDactive();
    EXPECT_FALSE(Shown("boostParticles"));
    EXPECT_FALSE(profile_->chromaticAberration.enabled);
    // The boost is carried by the pilot's boostSpeed. Left above zero, it would raise Speed again
    // on the pilot's next frame.
    EXPECT_FLOAT_EQ(pilot->boostSpeed, 0.f);
    RunFor(8.0);
    EXPECT_NEAR(flight_->airSpeed(), 20.f, 0.5f);  // back to cruise

    // Boost held with the stick centred still drives the craft on; landing in the car ends it.
    eng::Input::SetAxis("PlaneVertical", 0.f);
    hud->JetBoostPressed();
    // The pilot writes Speed in its frame, so the boost shows there only after one has run.
    Frames(1);
    EXPECT_FLOAT_EQ(flight_->Speed, 150.f);
    // No release is sent here, so the landing request has to clear the boost by itself.
    hud->GroundCarActivePressed();
    EXPECT_FLOAT_EQ(pilot->boostSpeed, 0.f);
    EXPECT_FALSE(profile_->chromaticAberration.enabled);
}

TEST_F(TransformationsTest, TheStartPointPlacesTheVehicleTheLevelStartsIn) {
    GameObject* point = GameObject::Create("Start");
    point->transform().SetPosition({30.f, 0.f, 12.f});
    point->transform().SetEulerAngles({0.f, 90.f, 0.f});
    for (Mode mode : {Mode::Robot, Mode::Car}) {
        SCOPED_TRACE(mode == Mode::Robot ? "robot level" : "car level");
        StartIn(mode);
        // StartIn does not move anything, so the car is put at a known place away from the point
        // in each round. On the robot level it must still be there afterwards.
        objs_["groundCar"]->transform().SetPosition({0.f, 0.f, -108.f});
        RaiseAsOwner(LevelHandler::SetStartPosition, point);
        EXPECT_EQ(rig_.player->transform().position(), point->transform().position());
        eng::Vec3 car = objs_["groundCar"]->transform().position();
        if (mode == Mode::Car)
            EXPECT_EQ(car, point->transform().position());
        else
            EXPECT_EQ(car, eng::Vec3(0.f, 0.f, -108.f));
    }
}

}  // namespace
