#include "engine/core/Object.h"

#include <algorithm>
#include <unordered_map>

namespace eng {

struct SlotTable {
    static std::vector<uint32_t>& gens() { return Object::gens_.value; }
    static std::vector<uint32_t>& freeList() { return Object::free_.value; }
};

namespace {
thread_local CloneContext* gClone = nullptr;

uint32_t Acquire(uint32_t& gen) {
    auto& gens = SlotTable::gens();
    auto& freeList = SlotTable::freeList();
    if (gens.empty()) gens.push_back(0);  // slot 0 stays unused
    uint32_t slot;
    if (!freeList.empty()) {
        slot = freeList.back();
        freeList.pop_back();
    } else {
        slot = static_cast<uint32_t>(gens.size());
        gens.push_back(1);
    }
    gen = gens[slot];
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
    // If slot 5 dies at generation 1, its next object gets generation 2, so handles holding (5, 1)
    // stay empty.
    ++SlotTable::gens()[slot_];
    SlotTable::freeList().push_back(slot_);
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
    // The noted pointers are raw, so the refs must still stand at the same addresses when this
    // runs.
    for (RefBase* r : refs_) {
        Object* target = r->raw();
        if (!target) continue;
        auto it = m.find(target);
        if (it != m.end()) r->Reset(it->second);
    }
    refs_.clear();
}

}  // namespace eng
