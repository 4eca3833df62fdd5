// Multicast events, declared on the class that raises them, which is named as the event's owner:
//   static inline eng::Event<LevelHandler, int> SetLevelType{"LevelHandler.SetLevelType"};
// Only the owner can raise the event or drop all its subscribers; everyone else can subscribe and
// unsubscribe, and nothing more (the compiler refuses the rest). Subscribing returns a token; raising
// walks a snapshot of the subscribers in subscription order (handlers added during a raise wait for
// the next one, handlers removed during it are skipped). Raising with no subscriber does nothing.
// Every raise with subscribers is traced as kind "event".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Trace.h"

namespace eng {

namespace detail {
template <class T>
Trace::Json TraceArg(const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool> || std::is_arithmetic_v<D>) {
        return v;
    } else if constexpr (std::is_convertible_v<D, std::string>) {
        return std::string(v);
    } else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>) {
        if (!v) return nullptr;
        return v->DebugName();
    } else if constexpr (std::is_base_of_v<RefBase, D>) {
        Object* o = v.raw();
        if (!o) return nullptr;
        return o->DebugName();
    } else {
        return "?";
    }
}
}  // namespace detail

using EventToken = uint64_t;

// Tests raise events in the owner's place; this is declared here and defined in tests/ alone.
struct EventTestAccess;

template <class Owner, class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    explicit Event(const char* name) : name_(name) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    const char* name() const { return name_; }

    EventToken Subscribe(Handler h) {
        auto e = std::make_shared<Entry>();
        e->token = nextToken_++;
        e->handler = std::move(h);
        entries_.push_back(e);
        return e->token;
    }

    void Unsubscribe(EventToken token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->token == token) {
                (*it)->removed = true;
                entries_.erase(it);
                return;
            }
    }

    size_t subscriberCount() const { return entries_.size(); }

  private:
    friend Owner;
    friend struct EventTestAccess;

    bool HasSubscribers() const { return !entries_.empty(); }

    void Raise(Args... args) {
        if (entries_.empty()) return;
        if (Trace::Enabled()) {
            Trace::Json j;
            j["name"] = name_;
            Trace::Json a = Trace::Json::array();
            (a.push_back(detail::TraceArg(args)), ...);
            j["args"] = std::move(a);
            Trace::Emit("event", std::move(j));
        }
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (!e->removed) e->handler(args...);
    }
    void operator()(Args... args) { Raise(args...); }

    // Tests and a fresh process: drop every subscriber.
    void Reset() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

    struct Entry {
        EventToken token;
        Handler handler;
        bool removed = false;
    };
    const char* name_;
    std::vector<std::shared_ptr<Entry>> entries_;
    EventToken nextToken_ = 1;
};

// The subscriptions a component holds; cleared in OnDisable so no event calls into a dead object.
// Copying (Instantiate) yields an empty set.
class Subscriptions {
  public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) {}
    Subscriptions& operator=(const Subscriptions&) { return *this; }
    ~Subscriptions() { Clear(); }

    template <class O, class... A, class F>
    void Add(Event<O, A...>& ev, F&& f) {
        EventToken t = ev.Subscribe(std::function<void(A...)>(std::forward<F>(f)));
        cancels_.push_back([&ev, t] { ev.Unsubscribe(t); });
    }
    void Clear() {
        auto c = std::move(cancels_);
        cancels_.clear();
        for (auto& f : c) f();
    }
    size_t size() const { return cancels_.size(); }

  private:
    std::vector<std::function<void()>> cancels_;
};

}  // namespace eng
