// The missions' opening scenes: each handler's timeline from its start to the objective, what it
// swaps, the sounds it plays, and the authored-event operations (heist, hostages, person switching).
#include <gmock/gmock.h>

#include "GameTest.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "frontend/SoundFixture.h"
#include "game/levels/AccidentHandler.h"
#include "game/levels/AmbulanceHandler.h"
#include "game/levels/HiestHandler.h"
#include "game/levels/MissionSteps.h"
#include "game/levels/PersonHitHandler.h"
#include "game/levels/PersonSwitchingHandler.h"
#include "game/levels/RoofTopFireHandler.h"
#include "game/levels/TriosLevelHandler.h"
#include "game/levels/petrolPumpBlastHandler.h"
#include "kits/path/PathMover.h"

namespace {

using eng::GameObject;
using eng::Ref;

// Common tools for the scene tests. A handler is created asleep, its references are filled in, and
// activating its object starts the scene; the test then runs to chosen moments and looks at props,
// sounds and traced events.
class MissionHandlersTest : public GameTest {
  protected:
    SoundManager* sound = nullptr;
    eng::Subscriptions subs;

    void SetUp() override {
        GameTest::SetUp();
        sound = BuildSoundManager();
        // The engine and the stalling starter loop, as the game's clips do.
        sound->carEngine->SetLoop(true);
        // A looping source goes on playing until it is stopped, so silence later in a scene means
        // the handler ended it and not that the clip ran out.
        sound->ignitionFailure->SetLoop(true);
    }
    // Handler events are static, so subscriptions must not survive into the next test.
    void TearDown() override {
        subs.Clear();
        GameTest::TearDown();
    }

    static GameObject* Obj(const std::string& name, bool active = true, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->SetActive(active);
        return o;
    }
    // The handler on an inactive object of its own, so the test decides when it comes to life.
    template <class H>
    static H* Handler(const std::string& name) {
        return Obj(name, false)->AddComponent<H>();
    }
    // A mover with a long straight path ahead, standing until started.
    static kits::PathMover* Mover(GameObject* o) {
        // From the origin the first point is 20 s away at 5 m/s, longer than the scenes checked
        // here. A mover that stands still has therefore been halted and has not simply arrived.
        auto* m = o->AddComponent<kits::PathMover>();
        m->points = {{0.f, 0.f, 100.f}, {0.f, 0.f, 200.f}};
        m->speed = 5.f;
        return m;
    }
    // Nothing plays until asked, so a playing clip is the work of the handler or of an explicit
    // Play in the test. The clips loop and do not end between two checks.
    static eng::Animation* Clips(GameObject* o, std::initializer_list<const char*> names) {
        auto* a = o->AddComponent<eng::Animation>();
        a->playAutomatically = false;
        for (const char* n : names) a->AddClip(eng::AnimationClip::Create(n, 30.f, eng::WrapMode::Loop));
        return a;
    }
    // Takes the argument types from the event, so one call serves any signature. The callback does
    // nothing: it is there because a raise without subscribers is not traced.
    template <class O, class... A>
    void Listen(eng::Event<O, A...>& ev) {
        subs.Add(ev, [](A...) {});
    }
    // Absolute game times of the named event in trace order. Callers subtract their own start
    // time.
    static std::vector<double> TimesOf(const eng::TraceCapture& trace, const std::string& name) {
        std::vector<double> out;
        for (const auto& j : trace.Events(name)) out.push_back(j["gt"].get<double>());
        return out;
    }
    // Runs until `at` seconds of game time after `t0`.
    static void RunUntil(double t0, double at) { RunFor(t0 + at - eng::Time::timeD()); }
    // Takes a pointer to the sound manager's member, so a check can name the source it means.
    bool Playing(Ref<eng::AudioSource> SoundManager::*source) const { return (sound->*source)->isPlaying(); }
};

// Routines wait at least to the next frame, so a chain of waits may end a frame or two late.
constexpr double kSlack = 3.0 / 60.0;

// The slow car sets off at 2 s, the engine gives way to the crash between 4.4 and 4.6 s, the
// sparks are up by 5.1 s and the objective comes at 6 s. Checks close around these moments pin
// them down.
TEST_F(MissionHandlersTest, AccidentCrashesTheCarsAndAsksForTheObjectiveAtSixSeconds) {
    auto* h = Handler<AccidentHandler>("Accident");
    h->fastCar = Obj("FastCar");
    GameObject* slow = Obj("SlowCar");
    kits::PathMover* slowPath = Mover(slow);
    h->slowCar = slow;
    h->hitParticle = Obj("Sparks", false);
    h->dyingPerson = Obj("Driver", false);
    h->damagedCar = Obj("Wreck", false);
    // Apart from the sparks, which come and go, the props start in the opposite state to the one
    // they must end in, so a scene that does nothing fails.
    h->cutSceneCam = Obj("CutScene");
    h->dummySpot = Obj("Spot", false);
    h->timeDelay = 2.f;
    h->timeOfHit = 3.f;
    Listen(AccidentHandler::ShowLevelObjective);
    eng::TraceCapture trace;

    // Taken before activation, because this scene starts at once: the engine is heard without a
    // single frame having run.
    const double t0 = eng::Time::timeD();
    h->gameObject()->SetActive(true);
    EXPECT_TRUE(Playing(&SoundManager::carEngine));
    RunUntil(t0, 1.9);
    EXPECT_FALSE(slowPath->isMoving());
    RunUntil(t0, 2.1);
    EXPECT_TRUE(slowPath->isMoving());
    RunUntil(t0, 4.4);
    EXPECT_TRUE(Playing(&SoundManager::carEngine));
    EXPECT_FALSE(Playing(&SoundManager::carCrash));
    RunUntil(t0, 4.6);
    EXPECT_FALSE(Playing(&SoundManager::carEngine));
    EXPECT_TRUE(Playing(&SoundManager::carCrash));
    EXPECT_FALSE(h->hitParticle->activeSelf());
    RunUntil(t0, 5.1);
    EXPECT_TRUE(h->hitParticle->activeSelf());
    EXPECT_TRUE(h->cutSceneCam->activeSelf());
    RunUntil(t0, 6.2);

    std::vector<double> asked = TimesOf(trace, "AccidentHandler.ShowLevelObjective");
    // Stops the test here if the count is wrong, as the next line reads the first entry.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NEAR(asked[0] - t0, 6.0, kSlack);
    EXPECT_FALSE(h->cutSceneCam->activeSelf() || h->fastCar->activeSelf() || slow->activeSelf() ||
                 h->hitParticle->activeSelf());
    EXPECT_TRUE(h->damagedCar->activeSelf() && h->dyingPerson->activeSelf() && h->dummySpot->activeSelf());
}

// The vehicle drives for 5 s, halts and resumes twice while the starter grinds, then stops for
// good. The objective follows at 8.8 s.
TEST_F(MissionHandlersTest, AmbulanceSputtersTwiceStopsAndAsksForTheObjectiveAfterEightPointEight) {
    auto* h = Handler<AmbulanceHandler>("Ambulance");
    GameObject* moving = Obj("MovingAmbulance");
    kits::PathMover* path = Mover(moving);
    path->startOnEnable = true;
    // startOnEnable was set when the mover was already enabled, so the object is switched off and
    // on to make it take effect.
    moving->SetActive(false);
    moving->SetActive(true);
    h->ambulance = path;
    h->patient = Obj("Patient", false);
    h->ambulanceDriver = Obj("Driver", false);
    h->pickingSpot = Obj("Spot", false);
    h->dummyAmbulance = Obj("ParkedAmbulance", false);
    h->cutSceneCam = Obj("CutScene");
    Listen(AmbulanceHandler::ShowLevelObjective);
    eng::TraceCapture trace;

    h->gameObject()->SetActive(true);
    Frames(1);
    // This scene's waits count from the handler's first frame, not from activation, so the clock
    // is read after one frame.
    const double t1 = eng::Time::timeD();  // the handler's first frame
    ASSERT_TRUE(path->isMoving());

    // A stall and a stop are told apart: at 5.1 and 5.5 s the mover neither moves nor counts as
    // stopped, at 5.9 s it is stopped. The starter keeps sounding through the short spurts at 5.3
    // and 5.7 s and falls silent with the final stop.
    struct Check {
        double at;
        bool moving, stopped, sputtering;
    } checks[] = {
        {4.9, true, false, false}, {5.1, false, false, true}, {5.3, true, false, true},
        {5.5, false, false, true}, {5.7, true, false, true},  {5.9, false, true, false},
        {8.7, false, true, false},
    };
    for (const Check& c : checks) {
        RunUntil(t1, c.at);
        EXPECT_EQ(path->isMoving(), c.moving) << c.at;
        EXPECT_EQ(path->isStopped(), c.stopped) << c.at;
        EXPECT_EQ(Playing(&SoundManager::ignitionFailure), c.sputtering) << c.at;
    }
    // The last row ran to 8.7 s, so this shows that the objective has not come 0.1 s early.
    EXPECT_TRUE(TimesOf(trace, "AmbulanceHandler.ShowLevelObjective").empty());
    RunUntil(t1, 9.0);
    std::vector<double> asked = TimesOf(trace, "AmbulanceHandler.ShowLevelObjective");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NEAR(asked[0] - t1, 8.8, kSlack);
    EXPECT_FALSE(moving->activeSelf() || h->cutSceneCam->activeSelf());
    EXPECT_TRUE(h->patient->activeSelf() && h->ambulanceDriver->activeSelf() &&
                h->pickingSpot->activeSelf() && h->dummyAmbulance->activeSelf());
}

// A level number, whether it is a dual level, and what the raid must then do: shoot the officer,
// leave the dummy officers standing, bring in the real ones.
struct HeistCase {
    int level;
    bool dual;
    bool officerShot, dummyOfficersStay, realOfficersCome;
};

class HeistLevels : public MissionHandlersTest, public ::testing::WithParamInterface<HeistCase> {};

void PrintTo(const HeistCase& c, std::ostream* os) {
    *os << "level " << c.level << (c.dual ? " dual" : "");
}

// The objective is asked for twice, once on activation and once a frame after
// PoliceStationHandling. The officers' part depends on both the level and the dual flag.
TEST_P(HeistLevels, ObjectiveAtActivationAndAgainAfterTheRaidWithTheLevelsOfficers) {
    const HeistCase& c = GetParam();
    GameConstants::currentLevel = c.level;
    auto* h = Handler<HiestHandler>("Heist");
    h->cutSceneCam = Obj("CutScene");
    h->dummyCriminals = Obj("DummyGang");
    h->realCriminals = Obj("Gang", false);
    h->isDualLevel = c.dual;
    h->dummyOfficers = Obj("DummyOfficers");
    h->realOfficers = Obj("Officers", false);
    h->pickingPosition = Obj("Spot", false);
    eng::Animation* officer = Clips(Obj("Officer"), {"Idle", "GotShot"});
    // The officer starts in another clip, so GotShot can only be playing if the raid played it.
    officer->Play("Idle");
    h->OfficerToDie = officer;
    Listen(HiestHandler::ShowLevelObjective);
    eng::TraceCapture trace;

    h->gameObject()->SetActive(true);
    // No frame has run yet: the first request is made during activation itself.
    EXPECT_EQ(trace.Events("HiestHandler.ShowLevelObjective").size(), 1u);
    EXPECT_TRUE(h->realCriminals->activeSelf());

    RunFor(1.0);
    // Activation already brought the gang in. Hiding it again lets the next check see that the
    // raid shows it too.
    h->realCriminals->SetActive(false);
    h->PoliceStationHandling();
    EXPECT_TRUE(h->realCriminals->activeSelf());
    EXPECT_EQ(officer->IsPlaying("GotShot"), c.officerShot);
    EXPECT_TRUE(h->cutSceneCam->activeSelf());  // the raid's last frame still shows
    // The second request and the swap of the dummies wait for the next frame, which keeps the
    // cutscene camera up until then.
    Frames(1);
    EXPECT_EQ(trace.Events("HiestHandler.ShowLevelObjective").size(), 2u);
    EXPECT_FALSE(h->cutSceneCam->activeSelf() || h->dummyCriminals->activeSelf());
    EXPECT_EQ(h->dummyOfficers->activeSelf(), c.dummyOfficersStay);
    EXPECT_EQ(h->realOfficers->activeSelf(), c.realOfficersCome);

    // The raid leaves the pick-up spot hidden; it appears through a separate call.
    EXPECT_FALSE(h->pickingPosition->activeSelf());
    h->ShowPickingPosition();
    EXPECT_TRUE(h->pickingPosition->activeSelf());
}

// Levels 5 and 12 without the dual flag behave alike: nobody is shot and no real officers come.
// With the flag the levels differ: 5 shoots the officer and replaces the dummies, 12 keeps the
// dummies beside the real officers, and 13 replaces them without a shot.
INSTANTIATE_TEST_SUITE_P(Levels, HeistLevels,
                         ::testing::Values(HeistCase{5, false, false, true, false},
                                           HeistCase{5, true, true, false, true},
                                           HeistCase{12, true, false, true, true},
                                           HeistCase{13, true, false, false, true},
                                           HeistCase{12, false, false, true, false}));

class TriosTest : public MissionHandlersTest {
  protected:
    // Steps of 1/64 s keep every authored time a whole number of frames.
    static constexpr double kStep = 1.0 / 64.0;
    // Runs a whole number of frames, adding a half before the cut to an integer so that rounding
    // errors cannot lose one: 1.5 s is 96 frames, and 1.5 s less one step is 95.
    static void Step(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) eng::Engine::Frame(kStep);
    }

    // The handler stays inactive, so a test can subscribe and start its trace before the scene
    // begins.
    TriosLevelHandler* Build() {
        auto* h = Handler<TriosLevelHandler>("Trios");
        h->cutSceneCam = Obj("CutScene", false);
        h->dummyCriminals = Obj("DummyGang", false);
        for (int i = 0; i < 3; ++i) {
            // All three get a path and a run clip, although two are expected to flee. The third
            // one standing still is thus the handler's choice and not a lack of parts.
            GameObject* c = Obj("Criminal" + std::to_string(i), true, h->dummyCriminals.get());
            Mover(c);
            Clips(c, {"idle", "run"});
        }
        h->dummyCivilians = Obj("DummyHostages");
        Clips(Obj("Hostage0", true, h->dummyCivilians.get()), {"idle", "GotShot"});
        h->pickingPosition1 = Obj("Spot1", false);
        h->realCivilian = Obj("Hostage", false);
        h->realCriminals = Obj("Gang");
        h->pickingPosition2 = Obj("Spot2", false);
        h->realCivilian2 = Obj("Hostage2", false);
        h->delayTime = 4.f;
        // A quarter and an eighth are exact in binary, and 0.125 s is 8 frames, so the fade can be
        // compared for equality without a tolerance. Four steps lead from clear to black.
        h->fadeAmount = 0.25f;
        h->fadeDelay = 0.125f;
        auto* black = Obj("Black", false)->AddComponent<eng::Image>();
        black->color = eng::Color::Black();
        h->blackImage = black;
        return h;
    }
};

// Three moments are checked: the shot at 1.5 s, the flight by 2.5 s, and the hand-over at 4 s,
// which is delayTime.
TEST_F(TriosTest, GangShootsAHostageRunsAndTheFirstHostageIsOffered) {
    TriosLevelHandler* h = Build();
    Listen(TriosLevelHandler::ShowLevelObjective);
    eng::TraceCapture trace;
    GameObject* gang = h->dummyCriminals.get();
    auto* shot = h->dummyCivilians->GetChild(0)->GetComponent<eng::Animation>();

    h->gameObject()->SetActive(true);
    // The real gang was active when built, so activation has to hide it while the dummies play the
    // scene.
    EXPECT_FALSE(h->realCriminals->activeSelf());
    EXPECT_TRUE(gang->activeSelf() && h->cutSceneCam->activeSelf());
    // One frame short of the shot; the single frame after it must bring it, which fixes the moment
    // exactly.
    Step(1.5 - kStep);
    EXPECT_FALSE(shot->IsPlaying("GotShot"));
    Step(kStep);
    EXPECT_TRUE(shot->IsPlaying("GotShot"));
    Step(1.0);
    // Criminals 0 and 1 run, with path and clip together; criminal 2 stays.
    for (int i = 0; i < 3; ++i) {
        GameObject* c = gang->GetChild(i);
        EXPECT_EQ(c->GetComponent<kits::PathMover>()->isMoving(), i < 2) << i;
        EXPECT_EQ(c->GetComponent<eng::Animation>()->IsPlaying("run"), i < 2) << i;
    }
    EXPECT_TRUE(trace.Events("TriosLevelHandler.ShowLevelObjective").empty());
    Step(1.5);
    EXPECT_EQ(trace.Events("TriosLevelHandler.ShowLevelObjective").size(), 1u);
    EXPECT_FALSE(h->cutSceneCam->activeSelf() || gang->activeSelf() || h->dummyCivilians->activeSelf());
    EXPECT_TRUE(h->pickingPosition1->activeSelf() && h->realCivilian->activeSelf());
    EXPECT_FALSE(h->pickingPosition2->activeSelf());
    // The second spot is not part of the opening and waits for this call.
    h->ShowPickingPosition();
    EXPECT_TRUE(h->pickingPosition2->activeSelf());
}

// ShowCriminals darkens the screen in steps, moves the pick-up behind the black and clears it
// again. The test samples the alpha after each frame and compares the whole course.
TEST_F(TriosTest, FadeMovesThePickUpOnlyOnceTheScreenIsBlackThenFadesBack) {
    TriosLevelHandler* h = Build();
    h->gameObject()->SetActive(true);
    // Past the opening, which ends at 4 s, so its own steps cannot mix with the fade.
    Step(5.0);
    std::vector<std::string> raised;
    // Both callbacks write to one list, which records their order: the old spot is left before the
    // new one is set.
    subs.Add(TriosLevelHandler::OnExitPickingPosition, [&] { raised.push_back("exit"); });
    subs.Add(TriosLevelHandler::SetPickUpPosition,
             [&](GameObject* p) { raised.push_back("set " + p->name); });
    eng::Image* black = h->blackImage.get();

    const double t0 = eng::Time::timeD();
    h->ShowCriminals();
    EXPECT_TRUE(h->realCivilian2->activeSelf());
    EXPECT_TRUE(black->gameObject()->activeSelf());
    EXPECT_EQ(black->color, eng::Color(0.f, 0.f, 0.f, 0.f));

    // Every change of alpha with its time, and when the pick-up moved.
    std::vector<std::pair<double, float>> alphas;
    double movedAt = -1;
    float last = 0.f;
    // Ends when the handler switches the image off. The 5 s limit keeps a fade that never finishes
    // from hanging the test.
    while (black->gameObject()->activeSelf() && eng::Time::timeD() - t0 < 5.0) {
        eng::Engine::Frame(kStep);
        // Stores a sample when the alpha differs from the last one seen. The starting value of 0
        // was checked above, so the first entry is the first real step.
        if (black->color.a != last) alphas.push_back({eng::Time::timeD() - t0, last = black->color.a});
        // Catches the first frame in which a callback has run. The alpha must still be above 0.9
        // then, or the player would see the change.
        if (movedAt < 0 && !raised.empty()) {
            movedAt = eng::Time::timeD() - t0;
            EXPECT_GT(black->color.a, 0.9f);
        }
    }
    const double offAt = eng::Time::timeD() - t0;
    // Up from 0.5 s by a quarter every 0.125 s: 0.25, 0.5, 0.75, then 1 at 0.875 s. The way back
    // starts at 2 s and reaches 0 at 2.375 s.
    std::vector<std::pair<double, float>> expected = {{0.5, 0.25f},  {0.625, 0.5f}, {0.75, 0.75f},
                                                      {0.875, 1.f},  {2.0, 0.75f},  {2.125, 0.5f},
                                                      {2.25, 0.25f}, {2.375, 0.f}};
    EXPECT_EQ(alphas, expected);
    EXPECT_EQ(movedAt, 1.0);  // one fade delay after the step past 0.9; the fade-out starts 1 s later
    EXPECT_THAT(raised, ::testing::ElementsAre("exit", "set Spot2"));
    // The image goes off one fade delay after the alpha reaches 0: 2.375 + 0.125.
    EXPECT_EQ(offAt, 2.5);
    EXPECT_FALSE(black->gameObject()->activeSelf());
    EXPECT_EQ(h->temp.a, 0.f);
}

// The swap happens in one go at the end of the delay: camera and dummies off, real vehicles, crew
// and pick-up point on. It is bracketed at 2.9 and 3.1 s, counted from the handler's first frame.
TEST_F(MissionHandlersTest, FireCrewsArriveAndTheTrappedPersonIsOfferedAfterTheDelay) {
    auto* h = Handler<RoofTopFireHandler>("RoofTop");
    h->cutSceneCam = Obj("CutScene");
    h->dummyAmbulance = Obj("DummyAmbulance");
    h->dummyFireCar = Obj("DummyFireEngine");
    h->characters = Obj("Crew", false);
    h->realAmbulance = Obj("Ambulance", false);
    h->realFireCar = Obj("FireEngine", false);
    h->pickingPoint = Obj("Spot", false);
    h->delay = 3.f;
    Listen(RoofTopFireHandler::ShowLevelObjective);
    eng::TraceCapture trace;

    h->gameObject()->SetActive(true);
    Frames(1);
    const double t1 = eng::Time::timeD();
    RunUntil(t1, 2.9);
    EXPECT_TRUE(h->cutSceneCam->activeSelf());
    RunUntil(t1, 3.1);
    std::vector<double> asked = TimesOf(trace, "RoofTopFireHandler.ShowLevelObjective");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NEAR(asked[0] - t1, 3.0, kSlack);
    EXPECT_FALSE(h->cutSceneCam->activeSelf() || h->dummyAmbulance->activeSelf() ||
                 h->dummyFireCar->activeSelf());
    EXPECT_TRUE(h->characters->activeSelf() && h->realAmbulance->activeSelf() &&
                h->realFireCar->activeSelf() && h->pickingPoint->activeSelf());
}

// The blast waits for the first frame and not for activation, so the 5 s to the objective are
// counted from there.
TEST_F(MissionHandlersTest, PetrolPumpBlowsUpOnTheFirstFrameAndOffersTheAttendantFiveSecondsLater) {
    auto* h = Handler<petrolPumpBlastHandler>("PetrolPump");
    h->explosionParticles = Obj("Explosion", false);
    h->repairedCar = Obj("Car");
    h->damagedCar = Obj("Wreck", false);
    h->pickingSpot = Obj("Spot", false);
    h->cutSceneCam = Obj("CutScene");
    Listen(petrolPumpBlastHandler::ShowLevelObjective);
    eng::TraceCapture trace;

    h->gameObject()->SetActive(true);
    EXPECT_FALSE(h->explosionParticles->activeSelf());  // not before its first frame
    Frames(1);
    const double t1 = eng::Time::timeD();
    // The wreck replaces the whole car in the same frame as the explosion and its sound.
    EXPECT_TRUE(h->explosionParticles->activeSelf() && h->damagedCar->activeSelf());
    EXPECT_FALSE(h->repairedCar->activeSelf());
    EXPECT_TRUE(Playing(&SoundManager::blastSound));
    RunUntil(t1, 5.1);
    std::vector<double> asked = TimesOf(trace, "petrolPumpBlastHandler.ShowLevelObjective");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NEAR(asked[0] - t1, 5.0, kSlack);
    EXPECT_TRUE(h->pickingSpot->activeSelf());
    EXPECT_FALSE(h->cutSceneCam->activeSelf());
}

// Walking starts after walkingDelay at 1 s, the hit comes hitDelay later at 3 s, and the objective
// at 9 s, six seconds after the hit.
TEST_F(MissionHandlersTest, PedestrianWalksIsHitStumblesAndTheTrafficCarDrivesOnAfterwards) {
    auto* h = Handler<PersonHitHandler>("PersonHit");
    GameObject* person = Obj("Walker");
    kits::PathMover* path = Mover(person);
    // The animator sits on a child of the walker, so the handler has to look below the person to
    // find it.
    auto* animator = Obj("Figure", true, person)->AddComponent<eng::Animator>();
    auto walker = eng::AnimatorController::Create("Walker");
    // Both flags are declared on the controller, so that the handler has Walk and Stumble to set
    // and the test can read them back.
    walker->AddParameter("Walk", eng::AnimatorController::ParamType::Bool)
        .AddParameter("Stumble", eng::AnimatorController::ParamType::Bool)
        .AddState("Idle");
    animator->SetRuntimeAnimatorController(walker);
    path->animator = animator;
    h->walkingPerson = person;
    h->pickingSpot = Obj("Spot", false);
    h->cutSceneCam = Obj("CutScene");
    h->realInjuredPerson = Obj("Injured", false);
    h->trafficCar = Obj("TrafficCar");
    GameObject* car = Obj("HittingCar");
    for (int i = 0; i < 2; ++i) {
        eng::Animation* wheel = Clips(Obj("Wheel" + std::to_string(i), true, car), {"spin"});
        // The wheels spin before the scene starts, so their standing still after the hit is the
        // handler's doing.
        wheel->Play("spin");
        h->wheelAnims.emplace_back(wheel);
    }
    h->walkingDelay = 1.f;
    h->hitDelay = 2.f;
    Listen(PersonHitHandler::ShowLevelObjective);
    eng::TraceCapture trace;

    h->gameObject()->SetActive(true);
    EXPECT_FALSE(h->trafficCar->activeSelf());  // off the street from the start
    Frames(1);
    const double t1 = eng::Time::timeD();
    // The test never fills in these two fields. The handler finds them from walkingPerson by its
    // first frame.
    EXPECT_EQ(h->walkingPersonMovement.get(), path);
    EXPECT_EQ(h->walk.get(), animator);
    RunUntil(t1, 0.9);
    EXPECT_FALSE(path->isMoving());
    RunUntil(t1, 1.1);
    EXPECT_TRUE(path->isMoving());
    EXPECT_TRUE(animator->GetBool("Walk"));
    RunUntil(t1, 2.9);
    EXPECT_FALSE(animator->GetBool("Stumble"));
    EXPECT_FALSE(Playing(&SoundManager::ouch));
    RunUntil(t1, 3.1);
    // The hit ends the walk for good and changes both flags: Walk must drop as Stumble rises.
    EXPECT_TRUE(path->isStopped());
    EXPECT_FALSE(animator->GetBool("Walk"));
    EXPECT_TRUE(animator->GetBool("Stumble"));
    EXPECT_TRUE(Playing(&SoundManager::ouch));
    for (auto& w : h->wheelAnims) EXPECT_FALSE(w->isPlaying());
    // The hit does not bring the traffic car back. It returns with the objective at 9 s.
    EXPECT_FALSE(h->trafficCar->activeSelf());
    RunUntil(t1, 9.1);
    std::vector<double> asked = TimesOf(trace, "PersonHitHandler.ShowLevelObjective");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NEAR(asked[0] - t1, 9.0, kSlack);
    EXPECT_FALSE(h->cutSceneCam->activeSelf() || person->activeSelf());
    EXPECT_TRUE(h->pickingSpot->activeSelf() && h->realInjuredPerson->activeSelf() &&
                h->trafficCar->activeSelf());
}

// Sounds are an extra: without a manager the four scenes must still run through to their event.
TEST_F(MissionHandlersTest, WithoutTheSoundManagerTheScenesStillReachTheirObjective) {
    sound->gameObject()->SetActive(false);
    // Clearing the static pointer as well makes the manager absent to code that reaches it through
    // the instance, not merely silent.
    SoundManager::instance = nullptr;
    auto* accident = Handler<AccidentHandler>("Accident");
    auto* ambulance = Handler<AmbulanceHandler>("Ambulance");
    auto* pump = Handler<petrolPumpBlastHandler>("PetrolPump");
    auto* hit = Handler<PersonHitHandler>("PersonHit");
    // The walker is the one reference filled in. The others stay empty, so the scenes also have to
    // get past missing props.
    hit->walkingPerson = Obj("Walker");
    eng::LogCapture log;
    eng::TraceCapture trace;
    Listen(AccidentHandler::ShowLevelObjective);
    Listen(AmbulanceHandler::ShowLevelObjective);
    Listen(petrolPumpBlastHandler::ShowLevelObjective);
    Listen(PersonHitHandler::ShowLevelObjective);
    // The handlers have unrelated types, so the list names their common base explicitly.
    for (eng::Behaviour* h : std::initializer_list<eng::Behaviour*>{accident, ambulance, pump, hit})
        h->gameObject()->SetActive(true);
    // Longer than the slowest scene timed above, the pedestrian's, which asks at 9 s.
    RunFor(10.0);
    // Four events in all, so a scene that asks twice fails as surely as one that adds an event of
    // another kind.
    EXPECT_EQ(trace.OfKind("event").size(), 4u);
    EXPECT_FALSE(log.Contains("routine stopped"));
}

// The hostages and gang may be animated by a clip player or by an animator, on the actor or below it.
TEST_F(MissionHandlersTest, AClipIsPlayedOnWhicheverPlayerTheActorCarries) {
    using Param = eng::AnimatorController::ParamType;
    // Two ways an animator can know a clip: as a state of that name, or as a trigger parameter
    // with no such state. PlayClip has to handle both besides the plain clip player.
    auto withState = eng::AnimatorController::Create("WithState");
    withState->AddState("Idle").AddState("GotShot");
    auto withTrigger = eng::AnimatorController::Create("WithTrigger");
    withTrigger->AddParameter("GotShot", Param::Trigger).AddState("Idle");

    GameObject* onActor = Obj("OnActor");
    eng::Animation* clips = Clips(onActor, {"idle", "GotShot"});
    GameObject* below = Obj("Below");
    eng::Animation* clipsBelow = Clips(Obj("Figure", true, below), {"idle", "GotShot"});
    GameObject* stated = Obj("Stated");
    auto* stateAnimator = stated->AddComponent<eng::Animator>();
    stateAnimator->SetRuntimeAnimatorController(withState);
    GameObject* triggered = Obj("Triggered");
    auto* triggerAnimator = triggered->AddComponent<eng::Animator>();
    triggerAnimator->SetRuntimeAnimatorController(withTrigger);
    // Opened after the set-up, so the lines it holds come from PlayClip.
    eng::LogCapture log;

    EXPECT_TRUE(missions::PlayClip(onActor, "GotShot"));
    EXPECT_TRUE(clips->IsPlaying("GotShot"));
    EXPECT_TRUE(missions::PlayClip(below, "GotShot"));
    EXPECT_TRUE(clipsBelow->IsPlaying("GotShot"));
    EXPECT_TRUE(missions::PlayClip(stated, "GotShot"));
    EXPECT_TRUE(stateAnimator->IsInState("GotShot"));
    EXPECT_TRUE(missions::PlayClip(triggered, "GotShot"));
    // No frame has run since the call, so the trigger is still waiting to be used up.
    EXPECT_TRUE(triggerAnimator->GetTrigger("GotShot"));
    // Success is silent. The log is checked before the failing calls below, which do write to it.
    EXPECT_TRUE(log.lines().empty());

    EXPECT_FALSE(missions::PlayClip(Obj("Statue"), "GotShot"));
    // No actor at all is answered with false, as is an actor without a player.
    EXPECT_FALSE(missions::PlayClip(nullptr, "GotShot"));
    EXPECT_TRUE(log.Contains("No clip player for \"GotShot\" on Statue"));
}

// Person switching: every row of the table, a level without a row, and an empty reference.
using PersonRef = Ref<GameObject> PersonSwitchingHandler::*;

// A row names the handler's fields through member pointers, because the parameters exist before
// any handler does and are applied to the one each test builds.
struct SwitchCase {
    int level;
    std::vector<PersonRef> hidden;
    PersonRef shown;  // nullptr: nothing changes
};

// Checks the full set of people and not just the pair a level uses, so a switch that touches
// another level's person is caught.
class SwitchPersons : public MissionHandlersTest, public ::testing::WithParamInterface<SwitchCase> {
  protected:
    // Build creates a person for each entry and the test checks the same list, so a field left out
    // here would be neither filled nor watched.
    static std::vector<PersonRef> AllRefs() {
        using P = PersonSwitchingHandler;
        return {&P::level2LyingPerson,   &P::level2PersonInHand,  &P::level5LyingPerson,
                &P::level5PersonInHand,  &P::level3LyingPerson,   &P::level3PersonInHand,
                &P::level4LyingPerson,   &P::level4PersonInHand,  &P::level6LyingPerson,
                &P::level6PersonInHand,  &P::level1LyingPerson,   &P::level1PersonInHand,
                &P::level8LyingPerson,   &P::level8PersonInHand,  &P::level9LyingPerson,
                &P::level9PersonInHand,  &P::level13LyingPerson,  &P::level13PersonInHand,
                &P::level14LyingPerson1, &P::level14LyingPerson2, &P::level14PersonInHand,
                &P::level15LyingPerson1, &P::level15LyingPerson2, &P::level15PersonInHand,
                &P::level16LyingPerson1, &P::level16LyingPerson2, &P::level16PersonInHand};
    }
    // Lying people start shown, the ones in hand hidden.
    static PersonSwitchingHandler* Build() {
        auto* h = Obj("Switcher")->AddComponent<PersonSwitchingHandler>();
        int i = 0;
        // Names are numbered in list order, so Person3 in a failure message is the fourth entry of
        // AllRefs.
        for (PersonRef r : AllRefs()) h->*r = Obj("Person" + std::to_string(i++), !IsInHand(r));
        return h;
    }
    // Decides both the starting state and the expected one, so a new in-hand field has to be added
    // here as well as to AllRefs.
    static bool IsInHand(PersonRef r) {
        using P = PersonSwitchingHandler;
        for (PersonRef p : {&P::level2PersonInHand, &P::level5PersonInHand, &P::level3PersonInHand,
                            &P::level4PersonInHand, &P::level6PersonInHand, &P::level1PersonInHand,
                            &P::level8PersonInHand, &P::level9PersonInHand, &P::level13PersonInHand,
                            &P::level14PersonInHand, &P::level15PersonInHand, &P::level16PersonInHand})
            if (p == r) return true;
        return false;
    }
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

TEST_P(SwitchPersons, TheLevelsLyingPersonGivesWayToThePersonInHand) {
    const SwitchCase& c = GetParam();
    GameConstants::currentLevel = c.level;
    PersonSwitchingHandler* h = Build();
    h->SwitchPersons();
    EXPECT_EQ(h->currentLevel, c.level);
    for (PersonRef r : AllRefs()) {
        bool hidden = std::find(c.hidden.begin(), c.hidden.end(), r) != c.hidden.end();
        // The shown person is on; any other is on only if lying and not hidden. For level 14 both
        // of its lying people go off and its in-hand one comes on, while level 13's lying person
        // stays. In a row without a change, shown is null and equals no field.
        bool expected = r == c.shown || (!hidden && !IsInHand(r));
        EXPECT_EQ((h->*r)->activeSelf(), expected) << (h->*r)->name;
    }
}

using P = PersonSwitchingHandler;
// Field names do not always match the level: level 1 uses the level2 pair, level 4 the level3 pair
// and level 9 the level1 pair, while 13, 14 and 16 use their own. Levels 14 and 16 hide two people
// for one carried. Levels 0, 3, 10 and 17 must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, SwitchPersons,
    ::testing::Values(
        SwitchCase{1, {&P::level2LyingPerson}, &P::level2PersonInHand},
        SwitchCase{4, {&P::level3LyingPerson}, &P::level3PersonInHand},
        SwitchCase{9, {&P::level1LyingPerson}, &P::level1PersonInHand},
        SwitchCase{13, {&P::level13LyingPerson}, &P::level13PersonInHand},
        SwitchCase{14, {&P::level14LyingPerson1, &P::level14LyingPerson2}, &P::level14PersonInHand},
        SwitchCase{16, {&P::level16LyingPerson1, &P::level16LyingPerson2}, &P::level16PersonInHand},
        SwitchCase{0, {}, nullptr}, SwitchCase{3, {}, nullptr}, SwitchCase{10, {}, nullptr},
        SwitchCase{17, {}, nullptr}));

// An empty reference is passed over without keeping the rest of its row from switching.
TEST_F(MissionHandlersTest, PersonSwitchingSkipsEmptyReferencesAndHidesTheLevel14PersonInHandAnywhere) {
    auto* h = Obj("Switcher")->AddComponent<PersonSwitchingHandler>();
    h->level15LyingPerson1 = Obj("Lying1");
    h->level15PersonInHand = Obj("InHand", false);  // the second lying person is not authored
    GameConstants::currentLevel = 15;
    h->SwitchPersons();
    EXPECT_FALSE(h->level15LyingPerson1->activeSelf());
    EXPECT_TRUE(h->level15PersonInHand->activeSelf());

    h->level14PersonInHand = Obj("Carried14");
    // The level is deliberately not 14: HidePersonInHand hides this person whatever level is
    // current.
    GameConstants::currentLevel = 2;
    h->HidePersonInHand();
    EXPECT_FALSE(h->level14PersonInHand->activeSelf());
}

}  // namespace
