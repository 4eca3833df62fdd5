#include "engine/core/Object.h"

#include <algorithm>
#include <unordered_map>

namespace eng {

namespace {
struct SlotTable {
    std::vector<uint32_t> gens{0};  // slot 0 is never used
    std::vector<uint32_t> freeList;
};
SlotTable& Slots() {
    static SlotTable t;
    return t;
}
thread_local CloneContext* gClone = nullptr;

uint32_t Acquire(uint32_t& gen) {
    auto& t = Slots();
    uint32_t slot;
    if (!t.freeList.empty()) {
        slot = t.freeList.back();
        t.freeList.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.gens.size());
        t.gens.push_back(1);
    }
    gen = t.gens[slot];
    return slot;
}
}  // namespace

Object::Object() {
    slot_ = Acquire(gen_);
}
Object::Object(const Object&) {
    slot_ = Acquire(gen_);
}
Object::~Object() {
    auto& t = Slots();
    ++t.gens[slot_];
    t.freeList.push_back(slot_);
}

bool Object::IsAlive(uint32_t slot, uint32_t gen) {
    auto& t = Slots();
    return slot < t.gens.size() && t.gens[slot] == gen;
}

RefBase::RefBase(const RefBase& o) : ptr_(o.ptr_), slot_(o.slot_), gen_(o.gen_) {
    if (gClone && ptr_) gClone->Note(this);
}

void RefBase::Reset(Object* o) {
    ptr_ = o;
    slot_ = o ? o->slot() : 0;
    gen_ = o ? o->generation() : 0;
}

CloneContext* CloneContext::Current() {
    return gClone;
}
CloneContext::CloneContext() : prev_(gClone) {
    gClone = this;
}
CloneContext::~CloneContext() {
    gClone = prev_;
}

void CloneContext::Apply() {
    std::unordered_map<Object*, Object*> m(map_.begin(), map_.end());
    for (RefBase* r : refs_) {
        Object* target = r->raw();
        if (!target) continue;
        auto it = m.find(target);
        if (it != m.end()) r->Reset(it->second);
    }
    refs_.clear();
}

}  // namespace eng
