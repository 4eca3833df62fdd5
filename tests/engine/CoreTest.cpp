// The object model, routines, events and refs as the game's components rely on them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/TestEvents.h"

using namespace eng;

namespace {

std::vector<std::string> gCalls;

// Records every hook as "name:Hook".
class Recorder : public Behaviour {
  public:
    std::string id;
    void Awake() override { gCalls.push_back(id + ":Awake"); }
    void OnEnable() override { gCalls.push_back(id + ":OnEnable"); }
    void OnDisable() override { gCalls.push_back(id + ":OnDisable"); }
    void Start() override { gCalls.push_back(id + ":Start"); }
    void Update() override { gCalls.push_back(id + ":Update"); }
    void OnDestroy() override { gCalls.push_back(id + ":OnDestroy"); }
};

struct Raiser {
    static inline Event<Raiser, int> Ping{"Raiser.Ping"};
};

// Subscribes to Raiser::Ping while active, as the hub does with its sources.
class Listener : public Behaviour {
  public:
    std::string id;
    std::vector<std::string>* log = nullptr;
    Subscriptions subs;
    void OnEnable() override {
        subs.Add(Raiser::Ping, [this](int v) { log->push_back(id + std::to_string(v)); });
    }
    void OnDisable() override { subs.Clear(); }
};

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::ResetForTests();
        gCalls.clear();
        SceneManager::Register("empty", [](Scene&) {});
        SceneManager::LoadNow("empty");
    }
    void TearDown() override { Engine::ResetForTests(); }
    static void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }
};

Recorder* Add(GameObject* o, const std::string& id) {
    auto* r = o->AddComponent<Recorder>();
    r->id = id;
    return r;
}

}  // namespace

TEST_F(CoreTest, ActivationOrderFollowsHierarchyAndHooksRunOnce) {
    GameObject* a = GameObject::Create("a");
    a->SetActive(false);
    Add(a, "a");
    GameObject* b = GameObject::Create("b", a);
    Add(b, "b");
    GameObject* c = GameObject::Create("c", b);
    c->SetActive(false);
    Add(c, "c");
    EXPECT_TRUE(gCalls.empty());  // nothing is active yet

    a->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    gCalls.clear();
    Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:Start", "b:Start", "a:Update", "b:Update"}));

    gCalls.clear();
    a->SetActive(false);
    a->SetActive(true);
    c->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:OnDisable", "b:OnDisable", "a:OnEnable", "b:OnEnable",
                                                "c:Awake", "c:OnEnable"}));
    gCalls.clear();
    Destroy(a);
    Frames(1);
    EXPECT_EQ(GameObject::FindPath("a"), nullptr);
    // Start of c, updates, then the end-of-frame destroy.
    EXPECT_EQ(gCalls.back(), "c:OnDestroy");
}

TEST_F(CoreTest, SubscriptionsFollowActivationOrder) {
    // Three objects activated in order: each subscribes when it becomes active, so a raise in
    // between reaches only those already active, in the order they came up.
    std::vector<std::string> log;
    std::vector<GameObject*> objs;
    for (const char* id : {"x", "y", "z"}) {
        GameObject* o = GameObject::Create(id);
        o->SetActive(false);
        auto* l = o->AddComponent<Listener>();
        l->id = id;
        l->log = &log;
        objs.push_back(o);
    }
    objs[0]->SetActive(true);
    RaiseAsOwner(Raiser::Ping, 1);
    objs[1]->SetActive(true);
    objs[2]->SetActive(true);
    RaiseAsOwner(Raiser::Ping, 2);
    objs[1]->SetActive(false);
    RaiseAsOwner(Raiser::Ping, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"x1", "x2", "y2", "z2", "x3", "z3"}));
    objs[0]->SetActive(false);
    objs[2]->SetActive(false);
    EXPECT_EQ(Raiser::Ping.subscriberCount(), 0u);
}

TEST_F(CoreTest, EventRaiseUsesSnapshotAndSkipsRemoved) {
    Event<CoreTest> ev("Test.Ev");
    std::vector<int> order;
    EventToken second = 0;
    ev.Subscribe([&] {
        order.push_back(1);
        ev.Unsubscribe(second);                     // removed during the raise: not called
        ev.Subscribe([&] { order.push_back(9); });  // added during the raise: next time
    });
    second = ev.Subscribe([&] { order.push_back(2); });
    RaiseAsOwner(ev);
    EXPECT_EQ(order, (std::vector<int>{1}));
    order.clear();
    RaiseAsOwner(ev);
    EXPECT_EQ(order, (std::vector<int>{1, 9}));
    Event<CoreTest, int> none("Test.None");
    RaiseAsOwner(none, 5);  // no subscriber: nothing happens
}

namespace {
class Waiter : public Behaviour {
  public:
    std::vector<double> marks;  // game time at each wake-up
    bool real = false;
    double wait = 1.0;
    void Start() override { StartRoutine(Run()); }
    Routine Run() {
        for (int i = 0; i < 3; ++i) {
            if (real)
                co_await RealSeconds(wait);
            else
                co_await Seconds(wait);
            marks.push_back(real ? Time::unscaledTimeD() : Time::timeD());
        }
    }
};
}  // namespace

TEST_F(CoreTest, RoutinesWaitGameTimeUnderEveryTimeScale) {
    struct Case {
        float scale;
        bool real;
        int framesForFirstWake;  // at 1/60 s frames
    };
    // A 1 s game-time wait takes 60 frames at scale 1, 1200 at 0.05; real waits ignore the scale.
    for (Case c : {Case{1.f, false, 60}, Case{0.05f, false, 1200}, Case{0.00001f, true, 60}}) {
        SetUp();
        Time::SetTimeScale(c.scale);
        GameObject* o = GameObject::Create("w");
        auto* w = o->AddComponent<Waiter>();
        w->real = c.real;
        int frames = 0;
        while (w->marks.empty() && frames < 5000) {
            Engine::Frame(1.0 / 60.0);
            ++frames;
        }
        // Frame 1 runs Start (the wait begins), the wake-up comes framesForFirstWake frames later.
        EXPECT_EQ(frames, c.framesForFirstWake + 1) << "scale " << c.scale;
    }
    Time::SetTimeScale(1.f);
}

TEST_F(CoreTest, RoutinesStopOnDeactivationAndSceneLoad) {
    GameObject* o = GameObject::Create("w");
    auto* w = o->AddComponent<Waiter>();
    Frames(30);
    o->SetActive(false);
    Frames(200);
    EXPECT_TRUE(w->marks.empty());
    o->SetActive(true);  // Start does not run again, so nothing restarts
    Frames(200);
    EXPECT_TRUE(w->marks.empty());

    GameObject* p = GameObject::Create("p");
    p->AddComponent<Waiter>();
    Frames(2);
    EXPECT_EQ(Routines::Count(), 1u);
    SceneManager::LoadScene("empty");
    Frames(1);
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(CoreTest, RoutineStoppingItselfAndStopByHandle) {
    struct Self : Behaviour {
        RoutineHandle h;
        int steps = 0;
        Routine Run() {
            ++steps;
            co_await NextFrame();
            ++steps;
            gameObject()->SetActive(false);  // ends this very routine
            co_await NextFrame();
            ++steps;
        }
        void Start() override { h = StartRoutine(Run()); }
    };
    GameObject* o = GameObject::Create("s");
    auto* s = o->AddComponent<Self>();
    Frames(5);
    EXPECT_EQ(s->steps, 2);
    EXPECT_FALSE(Routines::IsRunning(s->h));

    GameObject* q = GameObject::Create("q");
    auto* w = q->AddComponent<Waiter>();
    Frames(1);
    w->StopAllRoutines();
    Frames(100);
    EXPECT_TRUE(w->marks.empty());
}

TEST_F(CoreTest, RefReadsEmptyAfterDestroy) {
    GameObject* o = GameObject::Create("gone");
    auto* r = Add(o, "r");
    Ref<GameObject> ro(o);
    Ref<Recorder> rc(r);
    Destroy(o, 0.5f);
    Frames(1);
    EXPECT_TRUE(ro);  // not yet: the delay is game time
    Frames(40);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_EQ(rc.get(), nullptr);
    EXPECT_THROW((void)rc->id, MissingReference);
    // A new object reusing the slot does not revive the old ref.
    GameObject* n = GameObject::Create("new");
    EXPECT_NE(ro.get(), n);
}

namespace {
class Holder : public Behaviour {
  public:
    Ref<GameObject> child;
    Ref<GameObject> outside;
    int value = 0;
};
}  // namespace

TEST_F(CoreTest, InstantiateClonesChildrenAndRemapsInnerRefs) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* tmpl = GameObject::Create("missile");
    tmpl->SetActive(false);
    GameObject* fx = GameObject::Create("fx", tmpl);
    fx->SetTag("Rocket");
    auto* h = tmpl->AddComponent<Holder>();
    h->child = fx;
    h->outside = outside;
    h->value = 7;
    Add(fx, "fx");

    GameObject* copy = Instantiate(tmpl, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    EXPECT_EQ(copy->name, "missile(Clone)");
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(gCalls.empty());  // inactive like its template
    ASSERT_EQ(copy->childCount(), 1);
    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->value, 7);
    EXPECT_EQ(hc->child.get(), copy->GetChild(0));
    EXPECT_EQ(hc->outside.get(), outside);
    EXPECT_EQ(copy->GetChild(0)->tag(), "Rocket");
    EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
    copy->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"fx:Awake", "fx:OnEnable"}));
    EXPECT_EQ(h->child.get(), fx);  // the template is untouched
}

TEST_F(CoreTest, FindByTagSeesActiveObjectsOnlyAndFindByPath) {
    GameObject* root = GameObject::Create("GamePlay");
    GameObject* e1 = GameObject::Create("e1", root);
    GameObject* e2 = GameObject::Create("e2", root);
    e1->SetTag("Enemy");
    e2->SetTag("Enemy");
    e2->SetActive(false);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{e1}));
    EXPECT_EQ(GameObject::FindPath("GamePlay/e2"), e2);
    EXPECT_EQ(GameObject::FindPath("GamePlay/none"), nullptr);
    root->SetActive(false);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Enemy").empty());
}

TEST_F(CoreTest, SceneLoadHappensAtNextFrameAndTracesIt) {
    int builds = 0;
    SceneManager::Register("B", [&](Scene&) {
        ++builds;
        GameObject* o = GameObject::Create("thing");
        Add(o, "t");
        EXPECT_TRUE(gCalls.empty());  // activation waits for the whole scene
    });
    TraceCapture trace;
    SceneManager::LoadScene("B");
    EXPECT_EQ(builds, 0);
    Frames(1);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
    ASSERT_EQ(trace.OfKind("scene").size(), 1u);
    EXPECT_EQ(trace.OfKind("scene")[0]["name"], "B");
    EXPECT_EQ(gCalls[0], "t:Awake");

    auto op = SceneManager::LoadSceneAsync("empty");
    EXPECT_FALSE(op->isDone);
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "empty");
}

TEST_F(CoreTest, ErrorsInHooksAreLoggedAndTheFrameGoesOn) {
    struct Broken : Behaviour {
        Ref<GameObject> missing;
        int updates = 0;
        void Update() override {
            ++updates;
            missing->SetActive(true);
        }
    };
    LogCapture log;
    Log::SetStderr(false);
    GameObject* o = GameObject::Create("broken");
    auto* b = o->AddComponent<Broken>();
    Add(GameObject::Create("fine"), "fine");
    Frames(2);
    Log::SetStderr(true);
    EXPECT_EQ(b->updates, 2);
    EXPECT_EQ(log.Count("Update of broken"), 2);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "fine:Update"), 2);
}

TEST_F(CoreTest, FixedStepsFollowScaledTime) {
    struct Counter : Behaviour {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    Frames(60);  // 1 s at scale 1: 50 steps of 0.02 s
    EXPECT_EQ(c->steps, 50);
    c->steps = 0;
    Time::SetTimeScale(0.00001f);
    Frames(600);
    EXPECT_EQ(c->steps, 0);
    Time::SetTimeScale(1.f);
    Engine::Frame(5.0);  // a long stall counts as 1/3 s at most
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 3.0, 1e-6);
}

namespace {
struct LateOnly : Behaviour {
    std::string id;
    void LateUpdate() override { gCalls.push_back(id + ":Late"); }
};
struct FixedAndUpdate : Behaviour {
    std::string id;
    void FixedUpdate() override { gCalls.push_back(id + ":Fixed"); }
    void Update() override { gCalls.push_back(id + ":Update"); }
};
struct NoHooks : Behaviour {};
}  // namespace

// Each per-frame hook reaches the behaviours that implement it in the order they were enabled: one
// enabled again goes last, a clone runs the same hooks as its original, and a behaviour without
// the hook changes nothing.
TEST_F(CoreTest, FrameHooksFollowTheOrderTheirBehavioursWereEnabled) {
    GameObject* o = GameObject::Create("o");
    Recorder* a = Add(o, "a");
    o->AddComponent<NoHooks>();
    o->AddComponent<LateOnly>()->id = "l";
    o->AddComponent<FixedAndUpdate>()->id = "f";
    Add(o, "b");
    Engine::Frame(0.02);  // one fixed step a frame
    gCalls.clear();
    Engine::Frame(0.02);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"f:Fixed", "a:Update", "f:Update", "b:Update", "l:Late"}));

    a->SetEnabled(false);
    a->SetEnabled(true);
    gCalls.clear();
    Engine::Frame(0.02);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"f:Fixed", "f:Update", "b:Update", "a:Update", "l:Late"}));

    GameObject* copy = Instantiate(o);
    for (const auto& c : copy->components())
        if (auto* r = dynamic_cast<Recorder*>(c.get()))
            r->id += "2";
        else if (auto* l = dynamic_cast<LateOnly*>(c.get()))
            l->id += "2";
        else if (auto* f = dynamic_cast<FixedAndUpdate*>(c.get()))
            f->id += "2";
    Engine::Frame(0.02);  // the clone starts
    gCalls.clear();
    Engine::Frame(0.02);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"f:Fixed", "f2:Fixed", "f:Update", "b:Update", "a:Update",
                                                "a2:Update", "f2:Update", "b2:Update", "l:Late", "l2:Late"}));
    EXPECT_EQ(Engine::RunningCount(), 10u);
}

// Switching most of a big crowd off between frames, or tearing its scene down, leaves the rest
// running in order and nothing behind.
TEST_F(CoreTest, ManyBehavioursSwitchedOffLeaveTheRestInOrder) {
    std::vector<Recorder*> crowd;
    for (int i = 0; i < 300; ++i) crowd.push_back(Add(GameObject::Create("c"), std::to_string(i)));
    Frames(1);
    for (int i = 0; i < 300; ++i)
        if (i % 50 != 0) crowd[static_cast<size_t>(i)]->gameObject()->SetActive(false);
    gCalls.clear();
    Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"0:Update", "50:Update", "100:Update", "150:Update",
                                                "200:Update", "250:Update"}));
    EXPECT_EQ(Engine::RunningCount(), 6u);
    crowd[7]->gameObject()->SetActive(true);
    gCalls.clear();
    Frames(1);
    EXPECT_EQ(gCalls.back(), "7:Update");
    SceneManager::Unload();
    EXPECT_EQ(Engine::RunningCount(), 0u);
}

namespace {
// Puts its `light` out when it goes, as a button's glow does.
struct PutsOut : Behaviour {
    GameObject* light = nullptr;
    void OnDisable() override {
        if (light) light->SetActive(false);
    }
};
}  // namespace

// A hook that switches a child off while its parent is on the way out leaves nothing running under
// the inactive parent, and nothing in the engine's lists once the scene is gone.
TEST_F(CoreTest, AChildSwitchedOffByAHookAsItsParentGoesStopsToo) {
    GameObject* controls = GameObject::Create("controls");
    GameObject* button = GameObject::Create("button", controls);
    GameObject* glow = GameObject::Create("glow", button);
    Add(glow, "glow");
    button->AddComponent<PutsOut>()->light = glow;
    Frames(1);
    gCalls.clear();
    controls->SetActive(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"glow:OnDisable"}));
    EXPECT_EQ(Engine::RunningCount(), 0u);
    controls->SetActive(true);
    glow->SetActive(true);
    EXPECT_EQ(Engine::RunningCount(), 2u);
    SceneManager::Unload();
    EXPECT_EQ(Engine::RunningCount(), 0u);
}

// What a process keeps until it exits (the engine's scenes, a cache in a function's static) may be
// made before the first object and so be freed after everything made later, the slots' own books
// among them. Freeing the objects it holds then must not write into freed memory: the books outlast
// every object. Run in a fresh process, so that the keeper really is made before any object.
TEST(ObjectSlots, ObjectsFreedAtExitAfterEverythingMadeLater) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            struct Keeper {
                std::vector<std::unique_ptr<Object>> kept;
                ~Keeper() {
                    kept.clear();
                    // Memory freed at exit is reused at once: a write into it shows here.
                    for (int i = 0; i < 16; ++i) {
                        std::vector<char> churn(static_cast<size_t>(40000 + i * 4096), 'x');
                        std::vector<char> more(static_cast<size_t>(70000 - i * 2048), 'y');
                    }
                }
            };
            static Keeper keeper;
            {
                // A long list of freed slots in a block of its own, then every slot taken again.
                std::vector<std::unique_ptr<Object>> many;
                for (int i = 0; i < 10000; ++i) many.push_back(std::make_unique<Object>());
            }
            for (int i = 0; i < 10064; ++i) keeper.kept.push_back(std::make_unique<Object>());
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
