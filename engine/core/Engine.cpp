#include "engine/core/Engine.h"

#include <algorithm>
#include <optional>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"

namespace eng {

// The only caller of the per-frame hooks.
struct HookDispatch {
    static void FixedUpdate(Behaviour* b) { b->FixedUpdate(); }
    static void Update(Behaviour* b) { b->Update(); }
    static void LateUpdate(Behaviour* b) { b->LateUpdate(); }
};

namespace {
struct PendingDestroy {
    // Held as a Ref because the object can be freed with its parent before its time comes; the
    // drain skips an empty one.
    Ref<GameObject> obj;
    double at;
};
struct State {
    std::map<std::string, SceneManager::Builder> builders;
    // Set only while a builder runs: new roots then go to this scene and activation is held back.
    Scene* building = nullptr;
    bool activating = false;
    std::optional<std::string> pendingLoad;
    std::vector<std::shared_ptr<AsyncOperation>> asyncOps;

    // Engine::HookList order: every running behaviour, then the ones each per-frame hook visits.
    // A behaviour that stops running leaves a hole; holes are closed after a pass over the list, or
    // once they are half of it, so tearing down a scene is linear.
    struct Dispatch {
        std::vector<Behaviour*> items;
        size_t holes = 0;
    };
    Dispatch lists[Engine::kHookLists];
    int iterating = 0;
    std::vector<Ref<Behaviour>> startQueue;
    std::vector<PendingDestroy> destroys;
    std::vector<Ref<Behaviour>> componentDestroys;
    std::vector<std::function<void()>> ui;
    double fixedAccum = 0;
    bool tearingDown = false;
    // Last, so that a scene still up at exit goes first, while the lists its components leave exist.
    std::unique_ptr<Scene> current;
};
State& S() {
    static State s;
    return s;
}

// Closes the holes in place without changing the order: [A, null, B] becomes [A, B], and B's slot
// goes from 2 to 1 so that RemoveFrom still finds it.
void Compact(int list) {
    auto& st = S();
    auto& d = st.lists[list];
    if (st.iterating > 0 || d.holes == 0) return;
    auto& v = d.items;
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r)
        if (v[r]) {
            v[r]->hookSlot_[list] = static_cast<int>(w);
            v[w++] = v[r];
        }
    v.resize(w);
    d.holes = 0;
}

void CompactAll() {
    for (int l = 0; l < Engine::kHookLists; ++l) Compact(l);
}

void RemoveFrom(Behaviour* b, int list) {
    auto& d = S().lists[list];
    const int i = b->hookSlot_[list];
    // The slot must still hold b, so a repeated removal, or one from a list b never joined, adds
    // no hole.
    if (i >= 0 && static_cast<size_t>(i) < d.items.size() && d.items[static_cast<size_t>(i)] == b) {
        d.items[static_cast<size_t>(i)] = nullptr;
        ++d.holes;
    }
    b->hookSlot_[list] = -1;
    // 40 holes in 70 items compact, since 80 > 70. The floor of 32 spares short lists a compaction
    // after nearly every removal.
    if (d.holes > 32 && d.holes * 2 > d.items.size()) Compact(list);
}

template <class F>
void ForEach(int list, const char* hook, F&& f) {
    auto& st = S();
    ++st.iterating;
    // Behaviours enabled during the pass wait for the next one.
    const size_t n = st.lists[list].items.size();
    for (size_t i = 0; i < n; ++i) {
        // Indexed afresh each turn, because a hook may enable behaviours and make the vector
        // reallocate.
        Behaviour* b = st.lists[list].items[i];
        if (!b) continue;
        Engine::Guard(b, hook, [&] { f(b); });
    }
    --st.iterating;
    // All lists, since a hook may have stopped behaviours that also sit in the others. After a
    // nested pass this does nothing and the outermost one closes the holes.
    CompactAll();
}

// Parents hear OnDestroy before their children, and a component whose Awake never ran does not
// hear it at all.
void CallOnDestroy(GameObject* o) {
    for (auto& c : o->components())
        if (c->awoken()) Engine::Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
    for (auto& ch : o->children()) CallOnDestroy(ch.get());
}

// The order matters: OnDisable runs first, then OnDestroy while the tree is still whole, then the
// mark that hides the tree from searches, and last the detach that gives up ownership.
void DestroyNow(GameObject* obj) {
    if (obj->activeInHierarchy()) obj->PropagateDeactivate();
    CallOnDestroy(obj);
    obj->MarkDestroyPending();
    std::unique_ptr<GameObject> owned;
    if (GameObject* p = obj->parent()) {
        owned = p->DetachChild(obj);
    } else if (Scene* s = S().current.get()) {
        auto& r = s->roots_;
        for (auto it = r.begin(); it != r.end(); ++it)
            if (it->get() == obj) {
                owned = std::move(*it);
                r.erase(it);
                break;
            }
    }
    // `owned` goes out of scope here: the object, its children and components are freed.
}

// Works in two sweeps, so the OnDestroy hooks start only after every active root has been
// deactivated. Pending loads are kept, and with no current scene nothing happens, not even the
// unload hook.
void TearDown() {
    auto& st = S();
    if (!st.current) return;
    Routines::Clear();
    st.tearingDown = true;
    Scene* s = st.current.get();
    // The size is read again each turn because a hook may add roots.
    for (size_t i = 0; i < s->roots_.size(); ++i) {
        GameObject* r = s->roots_[i].get();
        if (r->activeInHierarchy()) r->PropagateDeactivate();
    }
    for (size_t i = 0; i < s->roots_.size(); ++i) CallOnDestroy(s->roots_[i].get());
    Routines::Clear();  // OnDisable/OnDestroy may have started some
    st.startQueue.clear();
    st.destroys.clear();
    st.componentDestroys.clear();
    st.current.reset();
    st.tearingDown = false;
    CompactAll();
    if (Engine::sceneUnloadHook) Engine::sceneUnloadHook();
}

void DoLoad(const std::string& name) {
    auto& st = S();
    // Looked up before the teardown, so an unknown name leaves the current scene running.
    auto it = st.builders.find(name);
    if (it == st.builders.end()) {
        Log::Error("no scene named " + name);
        return;
    }
    TearDown();
    st.fixedAccum = 0;
    Input::ResetSceneInputs();
    auto scene = std::make_unique<Scene>(name);
    // From here until it is cleared, attached components get no Awake or OnEnable; the activation
    // loop below delivers them.
    st.building = scene.get();
    try {
        it->second(*scene);
    } catch (...) {
        // Otherwise SceneBuilding() would stay true and later objects would never activate. After
        // the throw there is no current scene.
        st.building = nullptr;
        throw;
    }
    st.current = std::move(scene);
    st.building = nullptr;
    if (Trace::Enabled()) {
        Trace::Json j;
        j["name"] = name;
        Trace::Emit("scene", std::move(j));
    }
    Scene* s = st.current.get();
    // Every root is indexed before the first Awake, so a tag search made there can find objects in
    // roots that activate later.
    for (auto& r : s->roots_) s->tags_.AddTree(r.get());
    // Roots added by hooks during the loop are not visited: AttachComponent and Instantiate
    // activate those themselves. The second bound covers a hook that removes roots.
    size_t n = s->roots_.size();
    for (size_t i = 0; i < n && i < s->roots_.size(); ++i) {
        GameObject* r = s->roots_[i].get();
        if (r->activeSelf()) r->PropagateActivate();
    }
}
}  // namespace

namespace detail {
Scene* BuildTarget() {
    return S().building ? S().building : S().current.get();
}
TagIndex* LiveTags() {
    // None during a build, since DoLoad indexes the finished trees in one go.
    return !S().building && S().current ? &S().current->tags_ : nullptr;
}
}  // namespace detail

// The objects go first: each leaves the tag index as it is freed.
Scene::~Scene() {
    roots_.clear();
}

bool SceneBuilding() {
    return S().building != nullptr;
}

GameObject* Scene::FindRoot(const std::string& n) const {
    for (auto& r : roots_)
        if (r->name == n && !r->destroyed()) return r.get();
    return nullptr;
}

void SceneManager::Register(const std::string& name, Builder builder) {
    S().builders[name] = std::move(builder);
}
bool SceneManager::Has(const std::string& name) {
    return S().builders.count(name) > 0;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        Log::Error("LoadScene: no scene named " + name);
        return;
    }
    // A later request in the same frame overwrites this one, so the last name wins.
    S().pendingLoad = name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (!Has(name)) {
        Log::Error("LoadSceneAsync: no scene named " + name);
        // Returned as done, so a caller polling isDone does not wait forever; progress stays 0.
        op->isDone = true;
        return op;
    }
    S().asyncOps.push_back(op);
    return op;
}

void SceneManager::LoadNow(const std::string& name) {
    // A queued LoadScene would otherwise replace this scene on the next frame.
    S().pendingLoad.reset();
    DoLoad(name);
}

Scene* SceneManager::Current() {
    return S().current.get();
}
std::string SceneManager::ActiveSceneName() {
    return S().current ? S().current->name() : std::string();
}
void SceneManager::Unload() {
    TearDown();
}

void Engine::Register(Behaviour* b) {
    auto& st = S();
    for (int l = 0; l < kHookLists; ++l) {
        // The running list takes every behaviour, the others only those not yet left out. Entries
        // go at the end, past the range of a pass already under way.
        if (l != kRunningList && (b->hooksLeftOut_ & (1u << l))) continue;
        auto& v = st.lists[l].items;
        b->hookSlot_[l] = static_cast<int>(v.size());
        v.push_back(b);
    }
}

void Engine::Unregister(Behaviour* b) {
    for (int l = 0; l < kHookLists; ++l) RemoveFrom(b, l);
}

void Engine::LeaveOut(Behaviour* b, HookList list) {
    // The bit outlasts the removal, so Register skips the list after a re-enable. For kUpdateList,
    // which is 2, the mask gains 4.
    b->hooksLeftOut_ = static_cast<uint8_t>(b->hooksLeftOut_ | (1u << list));
    RemoveFrom(b, list);
}

bool Engine::tearingDown() {
    return S().tearingDown;
}

size_t Engine::RunningCount() {
    const auto& d = S().lists[kRunningList];
    return d.items.size() - d.holes;
}

void Engine::QueueStart(Behaviour* b) {
    S().startQueue.push_back(Ref<Behaviour>(b));
}

void Engine::QueueDestroy(GameObject* obj, double at) {
    S().destroys.push_back({Ref<GameObject>(obj), at});
}

void Engine::QueueDestroy(Behaviour* c) {
    S().componentDestroys.push_back(Ref<Behaviour>(c));
}

void Engine::PostUi(std::function<void()> fn) {
    S().ui.push_back(std::move(fn));
}

void Engine::ReportError(Behaviour* b, const char* hook, const char* what) {
    Log::Error(std::string(hook) + " of " + (b ? b->DebugName() : std::string("?")) + ": " + what);
}

void Engine::Quit() {
    ForEach(kRunningList, "OnApplicationQuit", [](Behaviour* b) { b->OnApplicationQuit(); });
    quitRequested_ = true;
}

void Engine::Frame(double realDt) {
    auto& st = S();
    // 1. scene loads
    if (st.pendingLoad) {
        std::string name = *st.pendingLoad;
        // Cleared before the load, so a LoadScene made by an Awake in the new scene stays queued
        // for the next frame.
        st.pendingLoad.reset();
        DoLoad(name);
    }
    if (!st.asyncOps.empty()) {
        // A copy, because the load below erases from the list and its hooks may add to it.
        auto ops = st.asyncOps;
        for (auto& op : ops) {
            // A load whose activation is held back stays at 0.9, and reaches 1 only once its scene
            // is in place.
            op->progress = 0.9f;
            if (op->allowSceneActivation) {
                std::erase(st.asyncOps, op);
                DoLoad(op->sceneName);
                op->progress = 1.f;
                op->isDone = true;
                break;  // one scene per frame
            }
        }
    }

    // 2. clock and fixed steps
    Time::BeginFrame(realDt);
    const double step = Time::fixedDeltaTime();
    st.fixedAccum += Time::deltaTime();
    int steps = 0;
    // With a step of 0.02, an accumulated 0.05 gives two steps and carries 0.01 over. The
    // tolerance lets a sum that rounding left just short count as a full step.
    while (st.fixedAccum + 1e-9 >= step && steps < 20) {
        st.fixedAccum -= step;
        ++steps;
        Time::SetInFixedStep(true);
        ForEach(kFixedUpdateList, "FixedUpdate", [](Behaviour* b) { HookDispatch::FixedUpdate(b); });
        if (physicsStep) physicsStep(static_cast<float>(step));
        Time::SetInFixedStep(false);
    }
    // At the cap the rest is dropped, so one slow frame does not burden the following ones with a
    // backlog.
    if (steps == 20) st.fixedAccum = 0;

    // 3. UI and input callbacks
    if (!st.ui.empty()) {
        // Moved out first, so a callback posted by a callback waits for the next frame instead of
        // growing the vector being walked.
        auto ui = std::move(st.ui);
        st.ui.clear();
        for (auto& f : ui) {
            try {
                f();
            } catch (const std::exception& e) {
                Log::Error(std::string("UI callback: ") + e.what());
            }
        }
    }

    // 4. Start
    if (!st.startQueue.empty()) {
        // Components enabled by a Start queue up for the next frame in the same way.
        auto q = std::move(st.startQueue);
        st.startQueue.clear();
        for (auto& r : q)
            if (Behaviour* b = r.get()) b->InternalStart();
    }

    // 5. Update, 6. routines, 7. LateUpdate
    ForEach(kUpdateList, "Update", [](Behaviour* b) { HookDispatch::Update(b); });
    Routines::ResumeDue();
    ForEach(kLateUpdateList, "LateUpdate", [](Behaviour* b) { HookDispatch::LateUpdate(b); });

    // 8. render
    if (renderHook) renderHook();

    // 9. destroys
    if (!st.componentDestroys.empty()) {
        auto q = std::move(st.componentDestroys);
        st.componentDestroys.clear();
        for (auto& r : q) {
            Behaviour* c = r.get();
            // Empty when the component was already freed, for instance by an earlier request for
            // the same one.
            if (!c || !c->gameObject()) continue;
            if (c->running()) c->InternalDeactivate();
            if (c->awoken()) Engine::Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
            c->destroyPending_ = true;
            GameObject* o = c->gameObject();
            auto& comps = const_cast<std::vector<std::unique_ptr<Behaviour>>&>(o->components());
            // This frees the component, so c must not be used afterwards.
            std::erase_if(comps, [c](const std::unique_ptr<Behaviour>& p) { return p.get() == c; });
        }
    }
    if (!st.destroys.empty()) {
        double now = Time::timeD();
        std::vector<PendingDestroy> keep, due;
        for (auto& d : st.destroys) (d.at <= now + 1e-9 ? due : keep).push_back(d);
        // Stored back before anything is destroyed, so a Destroy called from OnDestroy is added to
        // this list and not lost.
        st.destroys = std::move(keep);
        // An earlier entry may have freed this object, as its parent or as a duplicate request,
        // hence the checks in the loop.
        for (auto& d : due)
            if (GameObject* o = d.obj.get())
                if (!o->destroyed()) DestroyNow(o);
    }

    // 10. input edges of this frame end
    Input::EndFrame();
}

// The teardown comes first, as its hooks can still fill the queues cleared after it. Registered
// builders are kept.
void Engine::ResetForTests() {
    TearDown();
    auto& st = S();
    st.pendingLoad.reset();
    st.asyncOps.clear();
    st.ui.clear();
    for (auto& d : st.lists) d = {};
    st.fixedAccum = 0;
    Routines::Clear();
    Time::Reset();
    Input::Reset();
    AudioMixer::ResetForTests();
    quitRequested_ = false;
}

}  // namespace eng
