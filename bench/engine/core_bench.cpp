#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace {

constexpr int kObjects = 1000;

class Counter : public eng::Behaviour {
  public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

// Owns many routines that wait one frame at a time, forever.
class Waiter : public eng::Behaviour {
  public:
    explicit Waiter(int routines) : routines_(routines) {}
    void Start() override {
        for (int i = 0; i < routines_; ++i) StartRoutine(Loop());
    }
    eng::Routine Loop() {
        for (;;) co_await eng::NextFrame();
    }

  private:
    int routines_;
};

void Load(const char* name, eng::SceneManager::Builder builder) {
    eng::Engine::ResetForTests();
    eng::SceneManager::Register(name, std::move(builder));
    eng::SceneManager::LoadNow(name);
    eng::Engine::Frame(1.0 / 60.0);  // Start runs in the first frame, not in the measured ones
}

}  // namespace

// Frame cost with an empty scene: the fixed overhead every other figure sits on.
static void BM_EmptyFrame(benchmark::State& state) {
    Load("bench-empty", [](eng::Scene&) {});
    for (auto _ : state) eng::Engine::Frame(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame);

// One frame of 1,000 active objects with an Update each.
static void BM_FrameThousandUpdates(benchmark::State& state) {
    Load("bench-updates", [](eng::Scene&) {
        for (int i = 0; i < kObjects; ++i)
            eng::GameObject::Create("o" + std::to_string(i))->AddComponent<Counter>();
    });
    for (auto _ : state) eng::Engine::Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameThousandUpdates);

// One frame in which 1,000 routines waiting for the next frame resume and wait again.
static void BM_FrameThousandRoutines(benchmark::State& state) {
    Load("bench-routines",
         [](eng::Scene&) { eng::GameObject::Create("waiter")->AddComponent<Waiter>(kObjects); });
    for (auto _ : state) eng::Engine::Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameThousandRoutines);

// Raising an event with as many subscribers as the gameplay hub holds; the bench owns the event.
struct RaisingBench {
    eng::Event<RaisingBench, int> ev{"Bench.Raised"};
    void Raise(int v) { ev.Raise(v); }
};

static void BM_RaiseEventFiftyTwoSubscribers(benchmark::State& state) {
    RaisingBench bench;
    int sum = 0;
    for (int i = 0; i < 52; ++i) bench.ev.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state) {
        bench.Raise(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 52);
}
BENCHMARK(BM_RaiseEventFiftyTwoSubscribers);

// Building a scene of 1,000 objects (10 roots of 99 children, one component each) and tearing down
// the one before it: what a scene load costs besides the game's own Awake and OnEnable.
static void BM_SceneBuildAndTearDown(benchmark::State& state) {
    eng::Engine::ResetForTests();
    eng::SceneManager::Register("bench-scene", [](eng::Scene&) {
        for (int r = 0; r < 10; ++r) {
            eng::GameObject* root = eng::GameObject::Create("root" + std::to_string(r));
            root->AddComponent<Counter>();
            for (int c = 0; c < 99; ++c)
                eng::GameObject::Create("child" + std::to_string(c), root)->AddComponent<Counter>();
        }
    });
    for (auto _ : state) eng::SceneManager::LoadNow("bench-scene");
    eng::SceneManager::Unload();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_SceneBuildAndTearDown);
