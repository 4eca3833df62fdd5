#include "engine/core/GameObject.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace eng {

namespace detail {
Scene* BuildTarget();  // Engine.cpp: the scene being built, else the current one
TagIndex* LiveTags();  // Engine.cpp: the current scene's tag index, none while a scene is built
}  // namespace detail

// ---------------------------------------------------------------- Transform

Transform* Transform::parent() const {
    return go_ && go_->parent() ? &go_->parent()->transform() : nullptr;
}

void Transform::SetLocalPosition(Vec3 p) {
    // Writing an equal value keeps the cached world pose and disturbs no listener.
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    if (q == localRotation_) return;
    localRotation_ = q;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkDirty();
}

// Everything below a dirty transform is already dirty, which is why this can stop at once.
// Recompute keeps that rule by refreshing the parent before it clears its own flag. A parent moved
// ten times between reads therefore walks its subtree once.
void Transform::MarkDirty() {
    if (dirty_) return;
    dirty_ = true;
    // Listeners hear the step from clean to dirty, not each move; the next call comes only after
    // the pose has been read again. A listener must not remove itself here, since removal clears
    // the link this loop follows.
    for (PoseListener* l = poseListeners_; l; l = l->nextPoseListener) l->PoseChanged();
    if (!go_) return;
    for (auto& ch : go_->children_) ch->transform_.MarkDirty();
}

// The link lives in the listener itself, so it can be on one transform's list at a time and must
// be removed before it is freed. The newest is called first.
void Transform::AddPoseListener(PoseListener& l) {
    l.nextPoseListener = poseListeners_;
    poseListeners_ = &l;
}

void Transform::RemovePoseListener(PoseListener& l) {
    // Walks the links rather than the nodes, so the head needs no special case. A listener that is
    // not in the list is ignored.
    for (PoseListener** at = &poseListeners_; *at; at = &(*at)->nextPoseListener)
        if (*at == &l) {
            *at = l.nextPoseListener;
            l.nextPoseListener = nullptr;
            return;
        }
}

// The same products, in the same order, as walking the chain on every read would make (the local
// matrix written out rather than multiplied, which changes no bit): cached values are bit for bit
// what an uncached read returns.
void Transform::Recompute() const {
    // Translation, rotation and scale composed in place: the same matrix as multiplying the three
    // out, without the three full products (every moved object, each traffic car every step).
    Mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vec4(localPosition_, 1.f);
    if (const Transform* p = parent()) {
        // The parent's cached matrix may be stale, and this call climbs as far up as the chain is
        // dirty.
        p->Refresh();
        localToWorld_ = p->localToWorld_ * local;
        // With an unrotated parent at x = 10 and scale 2, a local x of 1 lands at 12.
        position_ = Vec3(p->localToWorld_ * Vec4(localPosition_, 1.f));
        rotation_ = p->rotation_ * localRotation_;
        // Multiplied axis by axis, so any skew from rotated, unevenly scaled parents shows in the
        // matrix but not here.
        lossyScale_ = p->lossyScale_ * localScale_;
    } else {
        localToWorld_ = local;
        position_ = localPosition_;
        rotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    // The inverse is left until worldToLocal() asks for it, as many poses are read without it.
    inverseValid_ = false;
    dirty_ = false;
    // Counts recomputes, not writes: several moves before one read raise it by one.
    ++worldVersion_;
}

const Mat4& Transform::worldToLocal() const {
    Refresh();
    if (!inverseValid_) {
        worldToLocal_ = glm::inverse(localToWorld_);
        inverseValid_ = true;
    }
    return worldToLocal_;
}

// Only local values are stored, so the world point is first taken into the parent's space. Under
// an unrotated, unscaled parent at x = 10, world 12 becomes local 2.
void Transform::SetPosition(Vec3 world) {
    if (Transform* p = parent())
        SetLocalPosition(p->InverseTransformPoint(world));
    else
        SetLocalPosition(world);
}

// Solves parent * local = world for local. Normalizing keeps rounding errors from building up over
// repeated turns.
void Transform::SetRotation(Quat world) {
    if (Transform* p = parent())
        SetLocalRotation(glm::normalize(glm::inverse(p->rotation()) * world));
    else
        SetLocalRotation(glm::normalize(world));
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
    // A local delta is turned by the object's rotation but not scaled, so its length stays in
    // world units.
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(Vec3 eulerDeg, bool worldSpace) {
    // The side of the product decides the axes: on the left q turns about the world's, on the
    // right about the object's own.
    Quat q = Euler(eulerDeg);
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(glm::normalize(localRotation_ * q));
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation is left as it is.
    if (glm::length(d) > 1e-6f) SetRotation(LookRotation(d, up));
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string n) : name(std::move(n)) {
    // Through this pointer the transform finds its parent and children; it has no tree of its own.
    transform_.go_ = this;
}

GameObject::~GameObject() {
    // Children first, then our components; hooks have already run.
    children_.clear();
    components_.clear();
    // Otherwise the index would keep a pointer to a freed object. It also means the index must
    // outlive the objects in it.
    if (indexedIn_) indexedIn_->Remove(this);
}

void GameObject::SetTag(std::string t) {
    if (t == tag_) return;
    TagIndex* index = indexedIn_;
    // Taken out while tag_ still holds the old value, and added again below under the new one.
    if (index) index->Remove(this);
    tag_ = std::move(t);
    // An object whose old tag was not indexed belongs to no index yet. It may join now if it is
    // active and not being destroyed.
    if (!index && !destroyPending_ && activeInHierarchy()) index = detail::LiveTags();
    if (index && TagIndex::Indexed(tag_)) index->Add(this);
}

// The returned pointer does not own the object; its parent or the scene does. Nothing is activated
// here because a new object has no components, and AttachComponent handles those added later.
GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(name);
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        Scene* s = detail::BuildTarget();
        if (!s) throw std::logic_error("GameObject::Create with no scene");
        s->roots_.push_back(std::move(obj));
    }
    return raw;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

int GameObject::GetSiblingIndex() const {
    // Roots report 0 wherever they stand in the scene.
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    GameObject* p = parent_;
    auto self = p->DetachChild(this);
    // The index counts the siblings without this object: in A B C, moving A to 1 gives B A C. A
    // negative or too large index puts it last.
    p->AdoptChild(std::move(self), index);
    if (TagIndex* tags = detail::LiveTags()) tags->OrderChanged();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = value;
    if (Trace::Enabled() && !SceneBuilding()) {
        Trace::Json j;
        j["path"] = path();
        j["value"] = value;
        Trace::Emit("activate", std::move(j));
    }
    // The flag has changed all the same. Hooks under an inactive parent wait until that parent
    // activates.
    if (SceneBuilding() || !parentActive) return;
    // The index follows the flags at once, as a walk of the scene would: hooks that run while the
    // subtree activates already find every object in it.
    if (TagIndex* index = detail::LiveTags()) {
        if (value)
            index->AddTree(this);
        else
            index->RemoveTree(this);
    }
    if (value)
        PropagateActivate();
    else
        PropagateDeactivate();
}

void GameObject::PropagateActivate() {
    if (!activeInHierarchy()) return;
    live_ = true;
    // Components may create, reparent or deactivate objects while activating: walk by index and
    // re-check that this object is still active before each step.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy()) return;
        Behaviour* c = components_[i].get();
        if (!c->destroyPending_) c->InternalActivate();
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        if (!activeInHierarchy()) return;
        GameObject* ch = children_[i].get();
        if (ch->activeSelf_) ch->PropagateActivate();
    }
}

void GameObject::PropagateDeactivate() {
    live_ = false;
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->InternalDeactivate();
    // A child a hook above has just switched off (a glow put out as its button goes) only had its
    // flag changed, its parent being on the way out already: its components still run, so it is
    // walked too. Left running, they would outlive the scene in the engine's lists.
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject* ch = children_[i].get();
        if (ch->activeSelf_ || ch->live_) ch->PropagateDeactivate();
    }
}

void GameObject::AttachComponent(std::unique_ptr<Behaviour> c) {
    Behaviour* raw = c.get();
    raw->go_ = this;
    components_.push_back(std::move(c));
    if (!SceneBuilding() && activeInHierarchy()) {
        live_ = true;
        raw->InternalActivate();
    }
}

// Hands ownership to the caller, so dropping the result frees the child. Returns null when the
// object is not a child of this one.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            auto up = std::move(*it);
            children_.erase(it);
            up->parent_ = nullptr;
            // The world pose was computed through the old parent and no longer holds.
            up->transform_.MarkDirty();
            return up;
        }
    return nullptr;
}

// Only links the child in. Activation and the tag index are left to the caller, which knows
// whether the child was active before.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    child->transform_.MarkDirty();
    if (index < 0 || index > childCount())
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Checked before anything is changed, so a refused move leaves the tree intact. A cycle would
    // make the object own itself.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) throw std::logic_error("SetParent would make a cycle");
    // Read while the old parent is still attached; after the detach these values could not be
    // recovered.
    Vec3 wp = transform_.position();
    Quat wr = transform_.rotation();
    Vec3 ws = transform_.lossyScale();
    bool wasActive = activeInHierarchy();

    std::unique_ptr<GameObject> self;
    Scene* scene = SceneManager::Current();
    Scene* build = detail::BuildTarget();
    if (parent_) {
        self = parent_->DetachChild(this);
    } else {
        // A root may belong to the scene being built or to the current one. When both are the
        // same, the second turn is skipped because self is already filled.
        for (Scene* s : {build, scene}) {
            if (!s || self) continue;
            auto& r = s->roots_;
            for (auto it = r.begin(); it != r.end(); ++it)
                if (it->get() == this) {
                    self = std::move(*it);
                    r.erase(it);
                    break;
                }
        }
    }
    if (!self) throw std::logic_error("SetParent on an object that is not in a scene");
    if (newParent) {
        newParent->AdoptChild(std::move(self));
    } else {
        Scene* s = build ? build : scene;
        parent_ = nullptr;
        transform_.MarkDirty();
        s->roots_.push_back(std::move(self));
    }
    // Without this the local values stay, so the object takes the same offset from its new parent
    // and may jump in the world.
    if (worldPositionStays) {
        transform_.SetPosition(wp);
        transform_.SetRotation(wr);
        Vec3 ps = newParent ? newParent->transform().lossyScale() : Vec3(1.f);
        // A world scale of 2 under a parent scaled by 4 becomes 0.5. On an axis where the parent's
        // scale is 0, the world value is used rather than divided by zero.
        transform_.SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                      ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    bool nowActive = activeInHierarchy();
    if (TagIndex* index = detail::LiveTags()) {
        // The index is brought up to date before the hooks below run, so that searches made in
        // them match the new tree.
        index->OrderChanged();
        if (wasActive && !nowActive) index->RemoveTree(this);
        if (!wasActive && nowActive) index->AddTree(this);
    }
    // A move between two active parents, or two inactive ones, calls no hooks.
    if (!SceneBuilding() && wasActive != nowActive) {
        if (nowActive)
            PropagateActivate();
        else
            PropagateDeactivate();
    }
}

// Descends one child per segment, inactive ones included, and the first sibling with a matching
// name wins without going back to try another. An empty path looks for a child with an empty name
// and does not return this object.
GameObject* GameObject::FindChild(const std::string& relativePath) const {
    // Animators look their bones up by path every frame: no allocation per segment.
    const std::string_view path(relativePath);
    const GameObject* cur = this;
    size_t start = 0;
    // Equality lets a trailing slash count as one more, empty segment: in "arm/" start reaches 4,
    // the size of the path.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (!ch->destroyPending_ && ch->name.size() == part.size() &&
                std::string_view(ch->name) == part) {
                next = ch.get();
                break;
            }
        cur = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
    if (!parent_) return name;
    return parent_->path() + "/" + name;
}

// Lists parents before children, in tree order. An inactive object hides its whole branch, so no
// walk up the parents is needed.
void GameObject::CollectWithTag(const std::string& t, std::vector<GameObject*>& out) {
    if (!activeSelf_ || destroyPending_) return;
    if (tag_ == t) out.push_back(this);
    for (auto& ch : children_) ch->CollectWithTag(t, out);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& t) {
    std::vector<GameObject*> out;
    Scene* s = SceneManager::Current();
    if (!s) return out;
    // Tags that the index keeps are answered without walking the scene.
    if (TagIndex::Indexed(t)) return s->tags_.All(t);
    for (auto& r : s->roots_) r->CollectWithTag(t, out);
    return out;
}

GameObject* GameObject::FindWithTag(const std::string& t) {
    Scene* s = SceneManager::Current();
    if (!s) return nullptr;
    if (TagIndex::Indexed(t)) return s->tags_.First(t);
    auto v = FindGameObjectsWithTag(t);
    return v.empty() ? nullptr : v.front();
}

GameObject* GameObject::FindPath(const std::string& p) {
    Scene* s = SceneManager::Current();
    if (!s) return nullptr;
    size_t slash = p.find('/');
    std::string rootName = p.substr(0, slash);
    // Root names may repeat. A root that lacks the rest of the path is passed over and the next
    // one with the same name is tried.
    for (auto& r : s->roots_)
        if (r->name == rootName && !r->destroyPending_) {
            if (slash == std::string::npos) return r.get();
            if (GameObject* g = r->FindChild(p.substr(slash + 1))) return g;
        }
    return nullptr;
}

GameObject* GameObject::Find(const std::string& n, bool includeInactive) {
    Scene* s = SceneManager::Current();
    if (!s) return nullptr;
    // A std::function, because the lambda has to call itself. It searches depth first, so a match
    // deep in one branch comes before one in a later sibling.
    std::function<GameObject*(GameObject*)> walk = [&](GameObject* o) -> GameObject* {
        if (o->destroyPending_) return nullptr;
        // Skips the whole branch, so an active child of an inactive parent is not found either.
        if (!includeInactive && !o->activeSelf_) return nullptr;
        if (o->name == n) return o;
        for (auto& ch : o->children_)
            if (GameObject* g = walk(ch.get())) return g;
        return nullptr;
    };
    for (auto& r : s->roots_)
        if (GameObject* g = walk(r.get())) return g;
    return nullptr;
}

// DestroyNow calls this after OnDestroy, so those hooks still see the object as live. From then on
// searches skip the tree and further Destroy calls on it do nothing.
void GameObject::MarkDestroyPending() {
    destroyPending_ = true;
    if (indexedIn_) indexedIn_->Remove(this);
    for (auto& c : components_) c->destroyPending_ = true;
    for (auto& ch : children_) ch->MarkDestroyPending();
}

// ---------------------------------------------------------------- Behaviour

// A clone is of the same type, so it leaves out the same hooks.
Behaviour::Behaviour(const Behaviour& o)
    : Object(o), cloneFn_(o.cloneFn_), hooksLeftOut_(o.hooksLeftOut_), enabled_(o.enabled_) {}

// The engine's per-frame lists hold plain pointers: a component freed while it still runs (which
// a deactivation should have prevented) leaves them, rather than leave a pointer to freed memory.
Behaviour::~Behaviour() {
    if (running_) Engine::Unregister(this);
}

// Reached when a class has no FixedUpdate of its own: the first visit takes the component off that
// list, so later passes cost nothing. An override that calls this base version drops out as well;
// the same holds for the two hooks below.
void Behaviour::FixedUpdate() {
    Engine::LeaveOut(this, Engine::kFixedUpdateList);
}
void Behaviour::Update() {
    Engine::LeaveOut(this, Engine::kUpdateList);
}
void Behaviour::LateUpdate() {
    Engine::LeaveOut(this, Engine::kLateUpdateList);
}

Transform& Behaviour::transform() const {
    if (!go_) throw MissingReference("component is not attached");
    return go_->transform();
}

const std::string& Behaviour::tag() const {
    // Static because a reference is returned and must outlive the call.
    static const std::string none = "Untagged";
    return go_ ? go_->tag() : none;
}

std::string Behaviour::DebugName() const {
    return go_ ? go_->path() : "component";
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && go_ && go_->activeInHierarchy() && awoken_;
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The new flag is not lost: InternalActivate reads it when the object activates. Running now
    // could call OnEnable before Awake.
    if (SceneBuilding() || !go_ || !go_->activeInHierarchy() || !awoken_) return;
    Run(value);
}

void Behaviour::Run(bool on) {
    // Repeated requests end here, so OnEnable and OnDisable strictly alternate.
    if (on == running_) return;
    if (on) {
        // The state and the lists change before the hook runs, so an OnEnable that disables its
        // component again takes the normal way out.
        running_ = true;
        Engine::Register(this);
        // A component switched off and on before its Start is queued twice; InternalStart ignores
        // the second entry.
        if (!started_) Engine::QueueStart(this);
        Engine::Guard(this, "OnEnable", [&] { OnEnable(); });
    } else {
        running_ = false;
        Engine::Unregister(this);
        Engine::Guard(this, "OnDisable", [&] { OnDisable(); });
    }
}

void Behaviour::InternalActivate() {
    if (!awoken_) {
        // Set first, so an Awake that switches its object off and on does not run a second time.
        awoken_ = true;
        Engine::Guard(this, "Awake", [&] { Awake(); });
    }
    // Checked after Awake, which may have disabled the component or deactivated the object. A
    // disabled component thus gets Awake but no OnEnable.
    if (enabled_ && go_->activeInHierarchy() && !destroyPending_) Run(true);
}

void Behaviour::InternalDeactivate() {
    // Routines end when the object deactivates. SetEnabled(false) goes straight to Run and leaves
    // them alone.
    Routines::StopAll(this);
    Run(false);
}

void Behaviour::InternalStart() {
    // One disabled since it was queued is not started now; Run queues it again when it is next
    // enabled.
    if (started_ || !running_) return;
    started_ = true;
    Engine::Guard(this, "Start", [&] { Start(); });
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!go_ || !go_->activeInHierarchy()) {
        // A routine belongs to an active object: one asked for on an inactive object never starts.
        Log::Error("StartRoutine on an inactive object: " + DebugName());
        return {};
    }
    return Routines::Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    Routines::Stop(handle);
    handle = {};
}

void Behaviour::StopAllRoutines() {
    Routines::StopAll(this);
}

// ---------------------------------------------------------------- Instantiate and Destroy

void GameObject::SetActiveSelfRaw(bool v) {
    activeSelf_ = v;
}

// Calls no hook, as the copy is not in a scene yet; Instantiate activates the whole tree later.
void GameObject::AttachComponentRaw(std::unique_ptr<Behaviour> c) {
    c->go_ = this;
    components_.push_back(std::move(c));
}

namespace {
// Copies depth first and records each original with its copy in ctx. If a component cannot be
// cloned, the throw frees the partial copy and the original stays as it was.
std::unique_ptr<GameObject> CloneTree(const GameObject* src, CloneContext& ctx) {
    auto dst = std::make_unique<GameObject>(src->name);
    ctx.Map(const_cast<GameObject*>(src), dst.get());
    dst->SetTagRaw(src->tag());
    dst->layer = src->layer;
    dst->transform().SetLocalPosition(src->transform().localPosition());
    dst->transform().SetLocalRotation(src->transform().localRotation());
    dst->transform().SetLocalScale(src->transform().localScale());
    dst->SetActiveSelfRaw(src->activeSelf());
    for (auto& c : src->components()) {
        if (c->destroyPending_) continue;
        if (!c->cloneFn_) throw std::logic_error("component cannot be cloned: " + c->DebugName());
        auto copy = c->cloneFn_(*c);
        ctx.Map(c.get(), copy.get());
        dst->AttachComponentRaw(std::move(copy));
    }
    for (auto& ch : src->children()) {
        if (ch->destroyed()) continue;
        dst->AdoptChild(CloneTree(ch.get(), ctx));
    }
    return dst;
}
}  // namespace

GameObject* Instantiate(GameObject* original, Vec3 position, Quat rotation, GameObject* parent) {
    if (!original) throw MissingReference("Instantiate of an empty reference");
    std::unique_ptr<GameObject> copy;
    {
        CloneContext ctx;
        copy = CloneTree(original, ctx);
        // Done once the whole tree is mapped, so that objects copied late are known as well.
        ctx.Apply();
    }
    // Only the top object is renamed, "Car" becoming "Car(Clone)"; its children keep their names,
    // so paths below it still work.
    copy->name = original->name + "(Clone)";
    GameObject* raw = copy.get();
    if (parent) {
        parent->AdoptChild(std::move(copy));
    } else {
        Scene* s = detail::BuildTarget();
        if (!s) throw std::logic_error("Instantiate with no scene");
        s->roots_.push_back(std::move(copy));
    }
    // The pose is in world space even under a parent, and is set before activation so that Awake
    // and OnEnable see the final place.
    raw->transform().SetPosition(position);
    raw->transform().SetRotation(rotation);
    if (!SceneBuilding() && raw->activeInHierarchy()) {
        if (TagIndex* index = detail::LiveTags()) index->AddTree(raw);
        raw->PropagateActivate();
    }
    return raw;
}

// Keeps the original's world pose, whatever parent is given.
GameObject* Instantiate(GameObject* original, GameObject* parent) {
    if (!original) throw MissingReference("Instantiate of an empty reference");
    return Instantiate(original, original->transform().position(), original->transform().rotation(), parent);
}

void Destroy(GameObject* obj, float delay) {
    if (!obj || obj->destroyed()) return;
    // The object stays usable until the destroy step of the frame in which game time reaches this
    // moment. A negative delay counts as none.
    Engine::QueueDestroy(obj, Time::timeD() + (delay > 0 ? delay : 0.0));
}

void Destroy(Behaviour* component) {
    if (!component || component->destroyPending_) return;
    // The component keeps running until the destroy step of the frame.
    Engine::QueueDestroy(component);
}

}  // namespace eng
