// Tests stand in for an event's owner: they raise it as the owner would, to drive a subscriber
// without building the owner's whole scene.
#pragma once

#include <utility>

#include "engine/core/Event.h"

namespace eng {

struct EventTestAccess {
    template <class O, class... A, class... Args>
    static void Raise(Event<O, A...>& ev, Args&&... args) {
        ev.Raise(std::forward<Args>(args)...);
    }
};

}  // namespace eng

template <class O, class... A, class... Args>
void RaiseAsOwner(eng::Event<O, A...>& ev, Args&&... args) {
    eng::EventTestAccess::Raise(ev, std::forward<Args>(args)...);
}
