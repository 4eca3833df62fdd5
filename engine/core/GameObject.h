// Scene objects and their behaviours: the object model every game component is written against.
// Activation follows the engine model: Awake once when first active in the hierarchy, OnEnable and
// OnDisable on every change, Start before the first Update; SetActive(true) runs Awake+OnEnable of
// every newly active component at once, in hierarchy order (parents first, components in order).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Behaviour;
class Collider;
struct Collision;
class Scene;
class TagIndex;

// Told of the first change to a transform's world pose after each read of it (a change above it
// included): a keeper of copies of world poses, the physics world, then looks only at what moved.
struct PoseListener {
    PoseListener* nextPoseListener = nullptr;
    virtual void PoseChanged() = 0;

  protected:
    ~PoseListener() = default;
};

// Local pose plus the world pose derived from it. The world values are cached: a local change
// marks the transform and everything below it dirty, and the next read recomputes only the dirty
// part of the chain, so reading a pose that has not moved costs a flag test.
class Transform {
  public:
    Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const Vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    const Quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    const Vec3& localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    GameObject* gameObject() const { return go_; }
    Transform* parent() const;

    Vec3 position() const {
        Refresh();
        return position_;
    }
    void SetPosition(Vec3 world);
    Quat rotation() const {
        Refresh();
        return rotation_;
    }
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Euler(deg)); }
    Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Euler(deg)); }
    Vec3 lossyScale() const {
        Refresh();
        return lossyScale_;
    }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    const Mat4& localToWorld() const {
        Refresh();
        return localToWorld_;
    }
    const Mat4& worldToLocal() const;
    Vec3 TransformPoint(Vec3 p) const { return Vec3(localToWorld() * Vec4(p, 1.f)); }
    Vec3 InverseTransformPoint(Vec3 p) const { return Vec3(worldToLocal() * Vec4(p, 1.f)); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

    void Translate(Vec3 delta, bool worldSpace = false);
    void Rotate(Vec3 eulerDeg, bool worldSpace = false);
    void LookAt(Vec3 target, Vec3 up = Vec3(0, 1, 0));

    // Grows each time the world pose is recomputed after a change here or above (a new parent
    // included): a reader that kept the last value knows nothing moved while it stays the same.
    uint64_t worldVersion() const {
        Refresh();
        return worldVersion_;
    }

    // A listener stays until removed; it must be removed before it goes away.
    void AddPoseListener(PoseListener& l);
    void RemovePoseListener(PoseListener& l);

  private:
    friend class GameObject;
    void MarkDirty();
    void Refresh() const {
        if (dirty_) Recompute();
    }
    void Recompute() const;

    GameObject* go_ = nullptr;
    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};

    // Valid while !dirty_. A clean transform has a clean parent, so a dirty one has only dirty
    // descendants: marking stops at the first transform that is already dirty.
    mutable bool dirty_ = true;
    mutable bool inverseValid_ = false;
    mutable Mat4 localToWorld_{1.f};
    mutable Mat4 worldToLocal_{1.f};
    mutable Vec3 position_{0.f};
    mutable Quat rotation_{1.f, 0.f, 0.f, 0.f};
    mutable Vec3 lossyScale_{1.f};
    mutable uint64_t worldVersion_ = 0;
    PoseListener* poseListeners_ = nullptr;
};

class GameObject final : public Object {
  public:
    // Creates an object under `parent`, or as a root of the scene being built or the current scene.
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);

    std::string name;
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t);
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    GameObject* parent() const { return parent_; }
    GameObject* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int GetSiblingIndex() const;
    // Moves the object among its siblings (later siblings draw on top in the UI).
    void SetSiblingIndex(int index);
    // Moves the object under `newParent` (nullptr: a scene root); keeps its world pose by default.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // A child by "/"-separated names below this object ("Canvas/Pause").
    GameObject* FindChild(const std::string& relativePath) const;
    // "Root/Child/Grandchild".
    std::string path() const;
    std::string DebugName() const override { return path(); }
    bool destroyed() const { return destroyPending_; }

    template <class T, class... A>
    T* AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

    // Active objects with the tag, in hierarchy order.
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    static GameObject* FindWithTag(const std::string& tag);
    // An object by "/"-separated path from a scene root ("GamePlay/HUD"), active or not.
    static GameObject* FindPath(const std::string& path);
    // The first active object with this name, in hierarchy order.
    static GameObject* Find(const std::string& name, bool includeInactive = false);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    // Engine-internal.
    explicit GameObject(std::string n);
    void AttachComponent(std::unique_ptr<Behaviour> c);
    void PropagateActivate();
    void PropagateDeactivate();
    void MarkDestroyPending();
    std::unique_ptr<GameObject> DetachChild(GameObject* child);
    void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
    void SetActiveSelfRaw(bool v);
    void SetTagRaw(std::string t) { tag_ = std::move(t); }
    void AttachComponentRaw(std::unique_ptr<Behaviour> c);

  private:
    friend class Scene;
    friend class Transform;
    friend class TagIndex;
    void CollectWithTag(const std::string& t, std::vector<GameObject*>& out);

    Transform transform_;
    bool activeSelf_ = true;
    // Its components have been activated since it last went inactive, so they may be running.
    bool live_ = false;
    bool destroyPending_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;

    std::string tag_ = "Untagged";
    // The scene's tag index while it lists this object, with its place there and its hierarchy
    // order number as of the index's numbering `orderEpoch_`.
    TagIndex* indexedIn_ = nullptr;
    size_t tagSlot_ = 0;
    uint64_t order_ = 0;
    uint64_t orderEpoch_ = 0;
};

// The base of every component. Engine components (colliders, audio sources, images) use the same
// hooks as the game's behaviours.
class Behaviour : public Object {
  public:
    Behaviour() = default;
    Behaviour(const Behaviour& o);
    Behaviour& operator=(const Behaviour&) = delete;
    ~Behaviour() override;

    GameObject* gameObject() const { return go_; }
    Transform& transform() const;
    const std::string& tag() const;
    std::string DebugName() const override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const {
        return go_ ? go_->GetComponent<T>() : nullptr;
    }

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The contact hooks run after the fixed step's physics step, never inside it, in the order
    // physics.md gives; anything may be changed in them (moves reach the next step's sync, destroys
    // wait for the frame's end, a collider switched off delivers its exits at once).
    // A trigger pair began this step (a rigid body on one side at least).
    virtual void OnTriggerEnter(Collider&) {}
    // Each step the trigger pair lasts, after the step that began it.
    virtual void OnTriggerStay(Collider&) {}
    // The pair ended this step, or one side left the world (switched off, deactivated).
    virtual void OnTriggerExit(Collider&) {}
    // Two solids began touching this step (a dynamic body on one side); `Collision` has the points.
    virtual void OnCollisionEnter(const Collision&) {}
    // Each step the touch lasts; not while both sides sleep.
    virtual void OnCollisionStay(const Collision&) {}
    // The touch ended or a side left the world; no points.
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Engine-internal.
    using CloneFn = std::unique_ptr<Behaviour> (*)(const Behaviour&);
    CloneFn cloneFn_ = nullptr;
    void InternalActivate();    // object became active in the hierarchy
    void InternalDeactivate();  // object became inactive in the hierarchy
    void InternalStart();
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool running() const { return running_; }
    // Places in the engine's lists (every running behaviour, then one per per-frame hook) and the
    // per-frame hooks this component leaves to the defaults below, learned as they are first called.
    int hookSlot_[4] = {-1, -1, -1, -1};
    uint8_t hooksLeftOut_ = 0;
    bool destroyPending_ = false;

  private:
    friend class GameObject;
    friend struct HookDispatch;
    // The per-frame hooks. The defaults tell the engine to stop calling them, so they are private:
    // an override never calls them (and cannot by mistake).
    // Once a fixed step (0.02 s of scaled time), before its physics step: set velocities, forces and
    // kinematic poses here; the step reads them.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    void Run(bool on);
    GameObject* go_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool running_ = false;  // OnEnable ran without a matching OnDisable
};
using Component = Behaviour;

// Scene building defers activation: AddComponent and SetActive run no hooks until the scene is
// activated as a whole, so authored references can be wired first.
bool SceneBuilding();

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>, "components derive from eng::Behaviour");
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    if constexpr (std::is_copy_constructible_v<T>) {
        c->cloneFn_ = [](const Behaviour& b) -> std::unique_ptr<Behaviour> {
            return std::make_unique<T>(static_cast<const T&>(b));
        };
    }
    AttachComponent(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::function<void(const GameObject*)> walk = [&](const GameObject* o) {
        if (!includeInactive && !o->activeInHierarchy()) return;
        for (auto* t : o->GetComponents<T>()) out.push_back(t);
        for (auto& ch : o->children_) walk(ch.get());
    };
    walk(this);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

// Clones `original` with its children and components as a new root (or under `parent`), at the
// given world pose. References inside the copy that pointed into the original point into the copy.
GameObject* Instantiate(GameObject* original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
GameObject* Instantiate(GameObject* original, GameObject* parent = nullptr);
// Removes the object (or component) at the end of this frame, or `delay` seconds of game time later.
void Destroy(GameObject* obj, float delay = 0.f);
void Destroy(Behaviour* component);

}  // namespace eng
