// Compiled by the Events.* tests, never linked: anyone may subscribe to an event, but only the class
// that declares it may raise it. With RAISE_FROM_OUTSIDE this file must not compile.
#include "engine/core/Event.h"

struct Owner {
    static inline eng::Event<Owner, int> Changed{"Owner.Changed"};
    static void Change(int v) { Changed.Raise(v); }
};

void Outsider() {
    eng::EventToken t = Owner::Changed.Subscribe([](int) {});
    Owner::Changed.Unsubscribe(t);
    Owner::Change(1);
#ifdef RAISE_FROM_OUTSIDE
    Owner::Changed.Raise(2);
#endif
}
