// The scene's lists of active objects by tag, so that finding the player or the enemies never walks
// the scene. Kept as objects become active or inactive, change tag or are destroyed; each list is
// put in hierarchy order only when it is read after a change.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class GameObject;
class Scene;

class TagIndex {
  public:
    explicit TagIndex(Scene& scene) : scene_(scene) {}
    TagIndex(const TagIndex&) = delete;
    TagIndex& operator=(const TagIndex&) = delete;

    // The tag no list is kept for: it is on nearly every object and nobody looks for it often.
    static bool Indexed(const std::string& tag) { return tag != "Untagged"; }

    // `root` and every object below it that is active in the hierarchy (its parent is).
    void AddTree(GameObject* root);
    void RemoveTree(GameObject* root);
    void Add(GameObject* o);
    void Remove(GameObject* o);
    // Something moved among its siblings or to another parent: lists must be put in order again.
    void OrderChanged() { ++orderEpoch_; }

    GameObject* First(const std::string& tag);
    std::vector<GameObject*> All(const std::string& tag);

  private:
    struct List {
        std::vector<GameObject*> members;
        bool sorted = true;
        uint64_t sortedEpoch = 0;
    };
    List* Sorted(const std::string& tag);
    void Renumber();

    Scene& scene_;
    std::unordered_map<std::string, List> lists_;
    uint64_t orderEpoch_ = 1;
};

}  // namespace eng
