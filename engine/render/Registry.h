// Lists of the live components of one kind (cameras, lights, renderers, particle systems) that the
// drawing front end walks each frame. A component joins in OnEnable and leaves in OnDisable or when
// destroyed, so the lists never hold a dead component. Copies (Instantiate) start unlisted.
#pragma once

#include <algorithm>
#include <vector>

namespace eng::detail {

template <class T>
class Registry {
  public:
    static std::vector<T*>& Items() {
        // Never destroyed: a scene torn down at process exit still takes its components off the list.
        static auto* items = new std::vector<T*>();
        return *items;
    }
};

// Membership of one component; not copied with the component.
template <class T>
class Listing {
  public:
    Listing() = default;
    Listing(const Listing&) {}
    Listing& operator=(const Listing&) { return *this; }
    ~Listing() { Leave(); }

    void Join(T* self) {
        if (self_) return;
        self_ = self;
        Registry<T>::Items().push_back(self);
    }
    void Leave() {
        if (!self_) return;
        auto& v = Registry<T>::Items();
        v.erase(std::remove(v.begin(), v.end(), self_), v.end());
        self_ = nullptr;
    }
    bool listed() const { return self_ != nullptr; }

  private:
    T* self_ = nullptr;
};

}  // namespace eng::detail
