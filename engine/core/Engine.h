// Scenes, the scene manager and the frame loop.
//
// One frame, in this order:
//   1. a pending scene load replaces the scene;
//   2. the clock advances; fixed steps of 0.02 s of scaled time run, each: FixedUpdate of every
//      running behaviour, the physics step, then the trigger and collision callbacks it gathered;
//   3. UI and input callbacks queued since the last frame (clicks, pointer down/up, the back key);
//   4. Start of components that have not started;
//   5. Update;
//   6. routines that are due resume;
//   7. LateUpdate;
//   8. render (the app's hook);
//   9. destroys requested this frame, and delayed destroys that are due;
//  10. input edges (GetButtonDown/GetKeyDown) of the frame end.
// A scene load also clears the axes and buttons its controls fed (Input::ResetSceneInputs).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TagIndex.h"

namespace eng {

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* FindRoot(const std::string& name) const;

    // Engine-internal.
    std::vector<std::unique_ptr<GameObject>> roots_;
    TagIndex tags_{*this};

  private:
    std::string name_;
};

struct AsyncOperation {
    bool isDone = false;
    float progress = 0.f;
    bool allowSceneActivation = true;
    std::string sceneName;
};

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;
    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    // Replaces the scene at the start of the next frame.
    static void LoadScene(const std::string& name);
    // Loads in the background: done at the start of the next frame, then the scene is replaced
    // (as soon as allowSceneActivation is true).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Replaces the scene now (tests, the app's first scene). Not for use from a component.
    static void LoadNow(const std::string& name);
    static Scene* Current();
    static std::string ActiveSceneName();
    // Ends the current scene (process exit, tests).
    static void Unload();
};

class Engine {
  public:
    // Runs one frame with this much real time passed (capped at 1/3 s).
    static void Frame(double realDt);

    // Queued to run in the UI and input step of the next frame.
    static void PostUi(std::function<void()> fn);

    // Hooks set by other layers.
    static inline std::function<void(float)> physicsStep;  // one fixed step, then dispatch
    static inline std::function<void()> renderHook;
    static inline std::function<void()> sceneUnloadHook;  // after a scene is torn down

    // Application quit: OnApplicationQuit of every running behaviour, then quitRequested.
    static void Quit();
    static bool quitRequested() { return quitRequested_; }
    // True while a scene is being torn down (its objects are deactivating before they are freed).
    static bool tearingDown();
    static void ClearQuit() { quitRequested_ = false; }

    // Resets the clock, scenes and routines: each test starts as a fresh process would.
    static void ResetForTests();

    // Engine-internal: the running behaviours, in the order they were enabled, and for each
    // per-frame hook the ones among them that implement it, in the same order.
    enum HookList { kRunningList, kFixedUpdateList, kUpdateList, kLateUpdateList, kHookLists };
    static void Register(Behaviour* b);
    static void Unregister(Behaviour* b);
    // Called by a hook's default: the behaviour is not visited for that hook again.
    static void LeaveOut(Behaviour* b, HookList list);
    static void QueueStart(Behaviour* b);
    static void QueueDestroy(GameObject* obj, double atGameTime);
    static void QueueDestroy(Behaviour* c);
    static size_t RunningCount();
    template <class F>
    static void Guard(Behaviour* b, const char* hook, F&& f);
    static void ReportError(Behaviour* b, const char* hook, const char* what);

  private:
    static inline bool quitRequested_ = false;
};

template <class F>
void Engine::Guard(Behaviour* b, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportError(b, hook, e.what());
    }
}

}  // namespace eng
