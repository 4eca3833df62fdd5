/*
 * Keeps a list of active objects per tag, and each object remembers its position in that list so
 * it can be removed without a search. Additions and removals only mark a list as unsorted; First
 * and All go through Sorted, which restores hierarchy order when needed.
 */
#include "engine/core/TagIndex.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

void TagIndex::AddTree(GameObject* root) {
    // An inactive or dying object hides its whole subtree, so the walk ends here.
    if (!root->activeSelf_ || root->destroyPending_) return;
    if (root->indexedIn_ == nullptr && Indexed(root->tag_)) Add(root);
    for (auto& ch : root->children_) AddTree(ch.get());
}

void TagIndex::RemoveTree(GameObject* root) {
    if (root->indexedIn_ == this) Remove(root);
    for (auto& ch : root->children_) RemoveTree(ch.get());
}

void TagIndex::Add(GameObject* o) {
    List& l = lists_[o->tag_];
    l.sorted = l.members.empty();
    o->tagSlot_ = l.members.size();
    o->indexedIn_ = this;
    l.members.push_back(o);
}

void TagIndex::Remove(GameObject* o) {
    // The list is found by the object's current tag, so removal must come before the tag changes.
    List& l = lists_[o->tag_];
    size_t slot = o->tagSlot_;
    if (slot + 1 != l.members.size()) {
        // The last member fills the gap: removing A from A, B, C leaves C, B, which is out of
        // order.
        l.members[slot] = l.members.back();
        l.members[slot]->tagSlot_ = slot;
        l.sorted = false;
    }
    l.members.pop_back();
    o->indexedIn_ = nullptr;
}

// Numbers every object of the scene in hierarchy order (depth first, parents before children).
void TagIndex::Renumber() {
    uint64_t n = 0;
    auto walk = [&](auto&& self, GameObject* o) -> void {
        o->order_ = n++;
        o->orderEpoch_ = orderEpoch_;
        for (auto& ch : o->children_) self(self, ch.get());
    };
    for (auto& r : scene_.roots_) walk(walk, r.get());
}

TagIndex::List* TagIndex::Sorted(const std::string& tag) {
    auto it = lists_.find(tag);
    if (it == lists_.end()) return nullptr;
    List& l = it->second;
    if (l.members.size() > 1 && (!l.sorted || l.sortedEpoch != orderEpoch_)) {
        // Renumber walks the whole scene, so it runs only if a member's number is from an older
        // epoch. Its numbers then serve the other tags until the next OrderChanged.
        for (GameObject* o : l.members)
            if (o->orderEpoch_ != orderEpoch_) {
                Renumber();
                break;
            }
        std::sort(l.members.begin(), l.members.end(),
                  [](const GameObject* a, const GameObject* b) { return a->order_ < b->order_; });
        // Sorting moved the members, and Remove relies on these positions.
        for (size_t i = 0; i < l.members.size(); ++i) l.members[i]->tagSlot_ = i;
        l.sorted = true;
        l.sortedEpoch = orderEpoch_;
    }
    return &l;
}

GameObject* TagIndex::First(const std::string& tag) {
    List* l = Sorted(tag);
    return l && !l->members.empty() ? l->members.front() : nullptr;
}

std::vector<GameObject*> TagIndex::All(const std::string& tag) {
    List* l = Sorted(tag);
    // Returns a copy, so callers can deactivate or retag objects while looping over it.
    return l ? l->members : std::vector<GameObject*>{};
}

}  // namespace eng
