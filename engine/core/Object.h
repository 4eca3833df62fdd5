// Base of everything in a scene that can be referenced and destroyed, and the weak handle Ref<T>
// that reads as empty once its target is gone (slot + generation, never a dangling pointer).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

namespace detail {
// A value that is never destroyed: the slots' books must outlast every object, an object freed by
// another static's destructor at exit among them, whichever was made first.
template <class T>
union Lasting {
    T value;
    constexpr Lasting() : value() {}
    ~Lasting() {}
};
}  // namespace detail

class Object {
  public:
    Object();
    Object(const Object&);  // a copy is a new object with its own slot
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return gen_; }
    // Where the object stands, for logs and traces ("GamePlay/HUD/FireButton").
    virtual std::string DebugName() const { return "object"; }

    // Inline: every Ref read asks it, many times a frame.
    static bool IsAlive(uint32_t slot, uint32_t gen) {
        return slot < gens_.value.size() && gens_.value[slot] == gen;
    }

  private:
    friend struct SlotTable;
    // The generation of each slot, raised when its object is freed (slot 0 is never used), and the
    // slots free for reuse. Constant-initialized and never destroyed, so they are there before and
    // after every object.
    static inline constinit detail::Lasting<std::vector<uint32_t>> gens_;
    static inline constinit detail::Lasting<std::vector<uint32_t>> free_;
    uint32_t slot_;
    uint32_t gen_;
};

// Thrown when code reaches through an empty or dead Ref; the engine catches it per callback and logs it.
class MissingReference : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class RefBase {
  public:
    RefBase() = default;
    explicit RefBase(Object* o) { Reset(o); }
    RefBase(const RefBase& o);
    RefBase& operator=(const RefBase& o) {
        ptr_ = o.ptr_;
        slot_ = o.slot_;
        gen_ = o.gen_;
        return *this;
    }
    ~RefBase() = default;

    bool alive() const { return ptr_ && Object::IsAlive(slot_, gen_); }
    Object* raw() const { return alive() ? ptr_ : nullptr; }
    void Reset(Object* o = nullptr);

  protected:
    Object* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

template <class T>
class Ref : public RefBase {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(p) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : RefBase(o) {}

    T* get() const { return alive() ? static_cast<T*>(ptr_) : nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) throw MissingReference(ptr_ ? "reference to a destroyed object" : "reference not set");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return alive(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    Ref& operator=(T* p) {
        Reset(p);
        return *this;
    }
};

// During Instantiate, refs copied into the clone that point inside the template are redirected to
// the matching clone objects (so a prefab's references to its own children stay local).
class CloneContext {
  public:
    static CloneContext* Current();
    void Map(Object* from, Object* to) { map_.push_back({from, to}); }
    void Note(RefBase* ref) { refs_.push_back(ref); }
    void Apply();
    CloneContext();
    ~CloneContext();

  private:
    std::vector<std::pair<Object*, Object*>> map_;
    std::vector<RefBase*> refs_;
    CloneContext* prev_;
};

}  // namespace eng
