// Trigger and contact pairs: what touches after a step is gathered from Bullet's manifolds,
// compared with the last step, and the enters, stays and exits are delivered to the components.
#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace eng {

namespace phys {

namespace {

// Contact callbacks go to every awoken component of the object, enabled or not: the game relies on
// a disabled behaviour being able to enable itself in response.
template <class F>
void ForEachComponent(GameObject* o, const char* hook, F&& f) {
    if (!o) return;
    for (size_t i = 0; i < o->components().size(); ++i) {
        Behaviour* b = o->components()[i].get();
        if (!b->awoken() || b->destroyPending_) continue;
        Engine::Guard(b, hook, [&] { f(b); });
    }
}

void DeliverTrigger(TriggerKind kind, GameObject* self, GameObject* selfBody, Collider& other) {
    const char* hook = kind == TriggerKind::Enter  ? "OnTriggerEnter"
                       : kind == TriggerKind::Stay ? "OnTriggerStay"
                                                   : "OnTriggerExit";
    auto call = [&](Behaviour* b) {
        if (kind == TriggerKind::Enter)
            b->OnTriggerEnter(other);
        else if (kind == TriggerKind::Stay)
            b->OnTriggerStay(other);
        else
            b->OnTriggerExit(other);
    };
    ForEachComponent(self, hook, call);
    if (selfBody && selfBody != self) ForEachComponent(selfBody, hook, call);
}

}  // namespace

ExitEvent MakeExit(const TriggerPair& p) {
    return {p.a,
            p.b,
            p.a->gameObject(),
            p.b->gameObject(),
            BodyObjectOf(*p.a),
            BodyObjectOf(*p.b),
            p.announcedA,
            p.announcedB};
}

// Exits may reach objects that have just been deactivated: that is how a volume learns that what
// was inside it is gone.
void Deliver(const ExitEvent& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    if (e.toA) DeliverTrigger(TriggerKind::Exit, e.aObj.get(), e.aBody.get(), *b);
    if (e.toB && e.a.get() && e.b.get()) DeliverTrigger(TriggerKind::Exit, e.bObj.get(), e.bBody.get(), *a);
}

}  // namespace phys

using namespace phys;

void PhysicsWorld::Impl::IndexContacts() {
    contactIndex.clear();
    for (size_t i = 0; i < contactPairs.size(); ++i) contactIndex.emplace(contactPairs[i].key, i);
}

// Every touching collider pair, gathered before any callback runs.
PhysicsWorld::Impl::Touching PhysicsWorld::Impl::GatherTouching() {
    // The trigger pairs of a step are few: sorted keys, kept from step to step, cost no
    // allocation.
    triggerKeys[0].Assign(triggerPairs);
    triggerKeys[1].keys.clear();
    Touching now;
    now.contacts.reserve(contactPairs.size());
    now.contactIndex.reserve(contactPairs.size());
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) GatherManifold(*dispatcher.getManifoldByIndexInternal(i), now);
    return now;
}

void PhysicsWorld::Impl::GatherManifold(const btPersistentManifold& m, Touching& now) {
    const KeySet& oldTrigger = triggerKeys[0];
    KeySet& nowTriggerKeys = triggerKeys[1];
    const std::unordered_map<uint64_t, size_t>& oldContact = contactIndex;
    int points = m.getNumContacts();
    if (points == 0) return;
    ProxyOwner* o0 = OwnerOf(m.getBody0());
    ProxyOwner* o1 = OwnerOf(m.getBody1());
    if (!o0 || !o1) return;
    // Bullet leaves a manifold between sleeping objects as it was: so is the pair.
    const bool asleep = !m.getBody0()->isActive() && !m.getBody1()->isActive();
    // Without compounds every point of the manifold belongs to one collider pair.
    const bool onePair =
        !m.getBody0()->getCollisionShape()->isCompound() && !m.getBody1()->getCollisionShape()->isCompound();
    for (int j = 0; j < points; ++j) {
        const btManifoldPoint& pt = m.getContactPoint(j);
        Collider* c0 = Resolve(o0, pt.m_index0);
        Collider* c1 = Resolve(o1, pt.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        if (!LayerBitsCollide(LayerBit(*c0), LayerBit(*c1))) continue;
        uint64_t key = PairKey(c0, c1);
        float d = pt.getDistance();
        if (c0->proxy()->trigger || c1->proxy()->trigger) {
            if (nowTriggerKeys.Has(key)) continue;
            if (!oldTrigger.Has(key) && d > 0.f) continue;
            nowTriggerKeys.Insert(key);
            bool swap = !c0->proxy()->trigger || (c1->proxy()->trigger && c1->physicsId() < c0->physicsId());
            now.triggers.push_back({swap ? c1 : c0, swap ? c0 : c1, key});
            continue;
        }
        auto it = now.contactIndex.find(key);
        if (it != now.contactIndex.end() && now.contacts[it->second].asleep) {
            if (onePair) return;
            continue;
        }
        if (it == now.contactIndex.end() && asleep) {
            if (auto old = oldContact.find(key); old != oldContact.end()) {
                now.contactIndex.emplace(key, now.contacts.size());
                now.contacts.push_back(std::move(contactPairs[old->second]));
                now.contacts.back().asleep = true;
                if (onePair) return;
                continue;
            }
        }
        if (it == now.contactIndex.end()) {
            if (!oldContact.count(key) && d > kTouchDistance) continue;
            it = now.contactIndex.emplace(key, now.contacts.size()).first;
            // Registration order decides who hears first, so that runs repeat exactly.
            bool lowFirst = c0->physicsId() < c1->physicsId();
            now.contacts.push_back({lowFirst ? c0 : c1, lowFirst ? c1 : c0, key, {}});
        }
        ContactPair& ev = now.contacts[it->second];
        bool flipped = ev.a != c0;
        Vec3 normal = FromBt(pt.m_normalWorldOnB) * (flipped ? -1.f : 1.f);
        Vec3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
        ev.contacts.push_back({point, normal, d, ev.a, ev.b});
    }
}

// Compares with the last step, then makes the new state current before anything is delivered, so
// that a callback that removes a collider finds the pairs as they now are.
PhysicsWorld::Impl::StepEvents PhysicsWorld::Impl::AdoptTouching(Touching now) {
    StepEvents ev;
    for (auto& tp : now.triggers) {
        auto old = std::find_if(triggerPairs.begin(), triggerPairs.end(),
                                [&](const TriggerPair& o) { return o.key == tp.key; });
        if (old == triggerPairs.end()) {
            ev.enters.push_back(tp.key);
        } else {
            tp.announcedA = old->a == tp.a ? old->announcedA : old->announcedB;
            tp.announcedB = old->a == tp.a ? old->announcedB : old->announcedA;
            ev.stays.push_back(tp.key);
        }
    }
    for (auto& tp : triggerPairs)
        if (!triggerKeys[1].Has(tp.key) && (tp.announcedA || tp.announcedB)) ev.exits.push_back(MakeExit(tp));
    const std::unordered_map<uint64_t, size_t>& oldContact = contactIndex;
    for (auto& cp : now.contacts) {
        if (cp.asleep) continue;  // carried over whole, flags included
        auto old = oldContact.find(cp.key);
        if (old == oldContact.end()) {
            ev.contactEnters.push_back(cp.key);
        } else {
            cp.announcedA = contactPairs[old->second].announcedA;
            cp.announcedB = contactPairs[old->second].announcedB;
            ev.contactStays.push_back(cp.key);
        }
    }
    for (auto& cp : contactPairs)
        if (!now.contactIndex.count(cp.key) && (cp.announcedA || cp.announcedB))
            ev.contactExits.push_back(MakeContactExit(cp));
    triggerPairs = std::move(now.triggers);
    contactPairs = std::move(now.contacts);
    contactIndex = std::move(now.contactIndex);
    return ev;
}

void PhysicsWorld::Impl::DeliverEvents(const StepEvents& ev) {
    for (uint64_t key : ev.enters) DeliverPair(key, TriggerKind::Enter);
    for (uint64_t key : ev.stays) DeliverPair(key, TriggerKind::Stay);
    for (auto& e : ev.exits) Deliver(e);
    for (uint64_t key : ev.contactEnters) DeliverContactPair(key, ContactKind::Enter);
    for (uint64_t key : ev.contactStays) DeliverContactPair(key, ContactKind::Stay);
    for (auto& e : ev.contactExits) DeliverContactExit(e);
}

TriggerPair* PhysicsWorld::Impl::FindPair(uint64_t key) {
    for (auto& tp : triggerPairs)
        if (tp.key == key) return &tp;
    return nullptr;
}

// A pair is delivered only while it is still current: a callback before it may have removed
// either side, and then that side's exit has been delivered instead.
void PhysicsWorld::Impl::DeliverPair(uint64_t key, TriggerKind kind) {
    TriggerPair* tp = FindPair(key);
    if (!tp) return;
    Ref<Collider> a = tp->a, b = tp->b;
    if (kind == TriggerKind::Enter) tp->announcedA = true;
    if (kind == TriggerKind::Enter || tp->announcedA)
        DeliverTrigger(kind, a->gameObject(), BodyObjectOf(*a), *b.get());
    tp = FindPair(key);
    if (!tp) return;
    if (kind == TriggerKind::Enter) tp->announcedB = true;
    if (kind == TriggerKind::Enter || tp->announcedB)
        DeliverTrigger(kind, b->gameObject(), BodyObjectOf(*b), *a.get());
}

Collision PhysicsWorld::Impl::MakeCollision(Collider& self, Collider& other,
                                            const std::vector<ContactPoint>& contacts, bool flip) {
    Collision col;
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other.gameObject();
    col.thisCollider = &self;
    for (const ContactPoint& cp : contacts)
        col.contacts.push_back({cp.point, flip ? -cp.normal : cp.normal, cp.separation, &self, &other});
    if (!col.contacts.empty()) {
        col.point = col.contacts.front().point;
        col.normal = col.contacts.front().normal;
    }
    Rigidbody* mine = self.attachedRigidbody();
    Vec3 vo = col.rigidbody ? col.rigidbody->proxy()->preStepVelocity : Vec3(0.f);
    Vec3 vs = mine ? mine->proxy()->preStepVelocity : Vec3(0.f);
    col.relativeVelocity = vo - vs;
    return col;
}

ContactPair* PhysicsWorld::Impl::FindContact(uint64_t key) {
    auto it = contactIndex.find(key);
    return it == contactIndex.end() ? nullptr : &contactPairs[it->second];
}

// Like trigger pairs, a contact is delivered only while it is still current; a side that has not
// heard the enter hears no stay.
void PhysicsWorld::Impl::DeliverContactPair(uint64_t key, ContactKind kind) {
    ContactPair* cp = FindContact(key);
    if (!cp) return;
    if (kind == ContactKind::Enter) cp->announcedA = true;
    if (cp->announcedA) {
        Collision col = MakeCollision(*cp->a, *cp->b, cp->contacts, false);
        DeliverCollision(kind, cp->a->gameObject(), BodyObjectOf(*cp->a), col);
    }
    cp = FindContact(key);
    if (!cp) return;
    if (kind == ContactKind::Enter) cp->announcedB = true;
    if (cp->announcedB) {
        Collision col = MakeCollision(*cp->b, *cp->a, cp->contacts, true);
        DeliverCollision(kind, cp->b->gameObject(), BodyObjectOf(*cp->b), col);
    }
}

// No points: the two no longer touch. The other side is described as it was in the world.
ContactExit PhysicsWorld::Impl::MakeContactExit(const ContactPair& cp) {
    ContactExit e{cp.a,
                  cp.b,
                  cp.a->gameObject(),
                  cp.b->gameObject(),
                  BodyObjectOf(*cp.a),
                  BodyObjectOf(*cp.b),
                  MakeCollision(*cp.a, *cp.b, {}, false),
                  MakeCollision(*cp.b, *cp.a, {}, true),
                  cp.announcedA,
                  cp.announcedB};
    return e;
}

void PhysicsWorld::Impl::DeliverContactExit(const ContactExit& e) {
    if (!e.a.get() || !e.b.get()) return;
    if (e.deliverA) DeliverCollision(ContactKind::Exit, e.aObj.get(), e.aBody.get(), e.toA);
    if (e.deliverB && e.a.get() && e.b.get())
        DeliverCollision(ContactKind::Exit, e.bObj.get(), e.bBody.get(), e.toB);
}

void PhysicsWorld::Impl::DeliverCollision(ContactKind kind, GameObject* self, GameObject* selfBody,
                                          const Collision& col) {
    const char* hook = kind == ContactKind::Enter  ? "OnCollisionEnter"
                       : kind == ContactKind::Stay ? "OnCollisionStay"
                                                   : "OnCollisionExit";
    auto call = [&](Behaviour* b) {
        if (kind == ContactKind::Enter)
            b->OnCollisionEnter(col);
        else if (kind == ContactKind::Stay)
            b->OnCollisionStay(col);
        else
            b->OnCollisionExit(col);
    };
    ForEachComponent(self, hook, call);
    if (selfBody && selfBody != self) ForEachComponent(selfBody, hook, call);
}

}  // namespace eng
