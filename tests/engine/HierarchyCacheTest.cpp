// The cached world poses and the scene's tag index, each checked against what a walk of the
// hierarchy computes from scratch, after every kind of edit that can leave a cache stale.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

using namespace eng;

namespace {

// The world matrix, rotation and scale as the chain of local values gives them, uncached.
Mat4 WalkMatrix(const GameObject* o) {
    const Transform& t = o->transform();
    Mat4 local = glm::translate(Mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                 glm::scale(Mat4(1.f), t.localScale());
    return o->parent() ? WalkMatrix(o->parent()) * local : local;
}
Quat WalkRotation(const GameObject* o) {
    Quat r = o->transform().localRotation();
    return o->parent() ? WalkRotation(o->parent()) * r : r;
}
Vec3 WalkScale(const GameObject* o) {
    Vec3 s = o->transform().localScale();
    return o->parent() ? WalkScale(o->parent()) * s : s;
}
Vec3 WalkPosition(const GameObject* o) {
    Vec3 p = o->transform().localPosition();
    return o->parent() ? Vec3(WalkMatrix(o->parent()) * Vec4(p, 1.f)) : p;
}

// Every cached value is bit for bit what the walk gives.
void ExpectFresh(const GameObject* o) {
    SCOPED_TRACE(o->path());
    const Transform& t = o->transform();
    EXPECT_EQ(t.localToWorld(), WalkMatrix(o));
    EXPECT_EQ(t.position(), WalkPosition(o));
    EXPECT_EQ(t.rotation(), WalkRotation(o));
    EXPECT_EQ(t.lossyScale(), WalkScale(o));
    for (auto& ch : o->children()) ExpectFresh(ch.get());
}

// The active objects with the tag in hierarchy order, by walking the scene as the index replaces.
std::vector<GameObject*> WalkTag(const std::string& tag) {
    std::vector<GameObject*> out;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        if (!o->activeSelf() || o->destroyed()) return;
        if (o->tag() == tag) out.push_back(o);
        for (auto& ch : o->children()) walk(ch.get());
    };
    for (auto& r : SceneManager::Current()->roots()) walk(r.get());
    return out;
}

void ExpectIndexMatches(const std::string& tag) {
    SCOPED_TRACE(tag);
    const std::vector<GameObject*> walked = WalkTag(tag);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag(tag), walked);
    EXPECT_EQ(GameObject::FindWithTag(tag), walked.empty() ? nullptr : walked.front());
}

// Runs a function in its Update once, as game code creating objects mid-frame does.
class OnUpdate : public Behaviour {
  public:
    std::function<void()> fn;
    void Update() override {
        if (fn) std::exchange(fn, nullptr)();
    }
};

// Remembers what FindGameObjectsWithTag returned in its Awake.
class LooksInAwake : public Behaviour {
  public:
    std::vector<GameObject*> seen;
    void Awake() override { seen = GameObject::FindGameObjectsWithTag("Enemy"); }
};

struct Rig {
    GameObject* a = nullptr;  // rotated, scaled root
    GameObject* b = nullptr;  // a second root
    GameObject* c = nullptr;  // child of a, tagged Enemy
    GameObject* d = nullptr;  // child of c, tagged Enemy
    GameObject* e = nullptr;  // child of b, tagged Enemy
    GameObject* driver = nullptr;
};

Rig Build() {
    Engine::ResetForTests();
    Rig r;
    SceneManager::Register("hierarchy", [&r](Scene&) {
        r.a = GameObject::Create("A");
        r.a->transform().SetLocalPosition({1.f, 2.f, 3.f});
        r.a->transform().SetLocalEulerAngles({0.f, 30.f, 10.f});
        r.a->transform().SetLocalScale({2.f, 1.f, 0.5f});
        r.b = GameObject::Create("B");
        r.b->transform().SetLocalPosition({-4.f, 0.f, 7.f});
        r.b->transform().SetLocalEulerAngles({20.f, -45.f, 0.f});
        r.c = GameObject::Create("C", r.a);
        r.c->transform().SetLocalPosition({0.5f, 0.f, -1.f});
        r.c->transform().SetLocalEulerAngles({5.f, 0.f, 60.f});
        r.c->SetTag("Enemy");
        r.d = GameObject::Create("D", r.c);
        r.d->transform().SetLocalPosition({0.f, 1.f, 0.f});
        r.d->transform().SetLocalScale({1.f, 3.f, 1.f});
        r.d->SetTag("Enemy");
        r.e = GameObject::Create("E", r.b);
        r.e->transform().SetLocalPosition({2.f, 0.f, 0.f});
        r.e->SetTag("Enemy");
        r.driver = GameObject::Create("Driver");
        r.driver->AddComponent<OnUpdate>();
    });
    SceneManager::LoadNow("hierarchy");
    Engine::Frame(1.0 / 60.0);
    return r;
}

}  // namespace

TEST(HierarchyCache, WorldPosesAndTagListsStayTrueAfterEveryKindOfEdit) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> edit;
    };
    const std::vector<Case> cases = {
        {"a parent moved, turned and scaled",
         [](Rig& r) {
             r.a->transform().Translate({0.f, 0.f, 5.f});
             r.a->transform().Rotate({0.f, 90.f, 0.f}, true);
             r.a->transform().SetLocalScale({1.f, 4.f, 1.f});
         }},
        {"a grandchild placed in world space",
         [](Rig& r) {
             r.d->transform().SetPosition({9.f, 9.f, 9.f});
         }},
        {"reparented, world pose kept", [](Rig& r) { r.c->SetParent(r.b); }},
        {"reparented, local pose kept", [](Rig& r) { r.c->SetParent(r.b, false); }},
        {"moved out to the scene root", [](Rig& r) { r.d->SetParent(nullptr); }},
        {"a parent destroyed after its child moved away",
         [](Rig& r) {
             r.d->SetParent(r.b);
             Destroy(r.a);
         }},
        {"a parent destroyed with its tagged children", [](Rig& r) { Destroy(r.c); }},
        {"a parent deactivated", [](Rig& r) { r.a->SetActive(false); }},
        {"a parent deactivated and brought back",
         [](Rig& r) {
             r.a->SetActive(false);
             r.a->SetActive(true);
         }},
        {"reparented under an inactive parent",
         [](Rig& r) {
             r.b->SetActive(false);
             r.c->SetParent(r.b);
         }},
        {"tags changed",
         [](Rig& r) {
             r.c->SetTag("Untagged");
             r.b->SetTag("Enemy");
             r.e->SetTag("Player");
         }},
        {"siblings reordered",
         [](Rig& r) {
             GameObject* f = GameObject::Create("F", r.a);
             f->SetTag("Enemy");
             r.c->SetSiblingIndex(1);
         }},
        {"created and moved during Update",
         [](Rig& r) {
             r.driver->GetComponent<OnUpdate>()->fn = [&r] {
                 r.a->transform().SetLocalPosition({0.f, 10.f, 0.f});
                 GameObject* g = Instantiate(r.d, r.a);
                 g->transform().SetLocalPosition({1.f, 1.f, 1.f});
                 GameObject* h = GameObject::Create("H", g);
                 h->SetTag("Enemy");
                 ExpectFresh(r.a);
                 ExpectIndexMatches("Enemy");
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r = Build();
        for (auto& root : SceneManager::Current()->roots()) ExpectFresh(root.get());  // read: all cached
        ExpectIndexMatches("Enemy");
        c.edit(r);
        for (auto& root : SceneManager::Current()->roots()) ExpectFresh(root.get());
        for (const char* tag : {"Enemy", "Player"}) ExpectIndexMatches(tag);
        Engine::Frame(1.0 / 60.0);  // destroys happen at the frame's end
        for (auto& root : SceneManager::Current()->roots()) ExpectFresh(root.get());
        for (const char* tag : {"Enemy", "Player"}) ExpectIndexMatches(tag);
    }
    Engine::ResetForTests();
}

TEST(HierarchyCache, HooksOfAnActivatingSubtreeFindItsTaggedObjectsAndTheVersionHoldsWhileStill) {
    Rig r = Build();
    r.a->SetActive(false);
    auto* looker = r.a->AddComponent<LooksInAwake>();
    r.a->SetActive(true);
    // The parent's Awake runs before its children activate, yet they are active already.
    EXPECT_EQ(looker->seen, WalkTag("Enemy"));

    const uint64_t still = r.d->transform().worldVersion();
    Engine::Frame(1.0 / 60.0);
    r.d->transform().SetLocalPosition(r.d->transform().localPosition());  // the same value: no change
    EXPECT_EQ(r.d->transform().worldVersion(), still);
    r.a->transform().SetLocalPosition({0.f, 0.f, 0.f});
    EXPECT_NE(r.d->transform().worldVersion(), still);
    Engine::ResetForTests();
}

TEST(HierarchyCache, AStaticColliderFollowsAParentMovedOrReparentedBetweenSteps) {
    Engine::ResetForTests();
    GameObject *holder = nullptr, *other = nullptr, *wall = nullptr;
    SceneManager::Register("walls", [&](Scene&) {
        holder = GameObject::Create("Holder");
        other = GameObject::Create("Other");
        other->transform().SetLocalPosition({0.f, 0.f, 40.f});
        wall = GameObject::Create("Wall", holder);
        wall->transform().SetLocalPosition({0.f, 0.f, 10.f});
        wall->AddComponent<BoxCollider>()->size = {10.f, 10.f, 1.f};
    });
    SceneManager::LoadNow("walls");
    auto hitZ = [] {
        RaycastHit hit;
        return Physics::Raycast({0.f, 0.f, -5.f}, {0.f, 0.f, 1.f}, hit, 200.f) ? hit.point.z : -1.f;
    };
    Engine::Frame(0.02);
    EXPECT_NEAR(hitZ(), 9.5f, 1e-3f);
    holder->transform().SetLocalPosition({0.f, 0.f, 5.f});
    Engine::Frame(0.02);
    EXPECT_NEAR(hitZ(), 14.5f, 1e-3f);
    wall->SetParent(other, false);
    Engine::Frame(0.02);
    EXPECT_NEAR(hitZ(), 49.5f, 1e-3f);
    Engine::ResetForTests();
}
