/*
 * Owns the started coroutines and resumes them when their waits are over. Start runs a routine to
 * its first co_await, which stores a condition in the promise through SetWait; ResumeDue later
 * tests it with Due and runs the next segment with Step. Ended records are only marked dead and
 * stay in the list until Compact, so routines may start or stop others while the list is being
 * walked.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
// `stopped` asks for an end, `running` means the coroutine is executing right now, and `dead`
// means its frame has been destroyed. A record that is both stopped and running is killed by Step
// once the segment returns.
struct Rec {
    uint64_t id;
    Behaviour* owner;
    Routine::Handle h;
    bool stopped = false;
    bool running = false;
    bool dead = false;
};
struct State {
    std::vector<std::unique_ptr<Rec>> recs;
    uint64_t nextId = 1;
    int resumeDepth = 0;
};
State& S() {
    static State s;
    return s;
}
// Absorbs rounding in the summed frame times: a wait until 2.0 is already due at 1.9999995.
constexpr double kEps = 1e-6;

bool Due(const RoutineWait& w) {
    int frame = Time::frameCount();
    switch (w.kind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::NextFrame:
            return frame > w.frame;
        case RoutineWait::Kind::GameTime:
            // The frame test makes even Seconds(0) wait: set in frame 10, it is due in frame 11 at
            // the earliest.
            return frame > w.frame && Time::timeD() + kEps >= w.until;
        case RoutineWait::Kind::RealTime:
            return frame > w.frame && Time::unscaledTimeD() + kEps >= w.until;
        case RoutineWait::Kind::Until:
            return frame > w.frame && (!w.pred || w.pred());
    }
    return true;
}

void Kill(Rec& r) {
    if (r.dead) return;
    r.dead = true;
    if (r.h) r.h.destroy();
    r.h = {};
}

// Runs one segment of the routine; afterwards a finished or stopped routine is released.
void Step(Rec& r) {
    // A coroutine frame must not be destroyed while it executes, so Stop, StopAll and Clear check
    // this flag. The depth counter likewise holds back Compact, which would free the record `r`
    // refers to.
    r.running = true;
    ++S().resumeDepth;
    r.h.resume();
    --S().resumeDepth;
    r.running = false;
    if (r.stopped || r.h.done()) Kill(r);
}

void Compact() {
    auto& v = S().recs;
    std::erase_if(v, [](const std::unique_ptr<Rec>& r) { return r->dead; });
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing is how the exception's type is recovered. Once this handler returns, the
        // coroutine reaches its final suspend, so Step sees done() and releases it.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an error: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown error");
    }
}

void detail::SetWait(Routine::promise_type& p, RoutineWait::Kind kind, double seconds) {
    p.wait.kind = kind;
    p.wait.frame = Time::frameCount();
    // Drops the predicate of an earlier wait; WaitUntil stores its own after this call.
    p.wait.pred = nullptr;
    if (kind == RoutineWait::Kind::GameTime) p.wait.until = Time::timeD() + seconds;
    if (kind == RoutineWait::Kind::RealTime) p.wait.until = Time::unscaledTimeD() + seconds;
}

RoutineHandle Routines::Start(Behaviour* owner, Routine routine) {
    // The record now owns the frame; without Release, the parameter's destructor would destroy it
    // as well.
    auto h = routine.Release();
    if (!h) return {};
    auto rec = std::make_unique<Rec>();
    rec->id = S().nextId++;
    rec->owner = owner;
    rec->h = h;
    Rec* r = rec.get();
    S().recs.push_back(std::move(rec));
    RoutineHandle handle{r->id};
    Step(*r);  // runs at once up to its first wait, as the game expects
    return handle;
}

void Routines::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& r : S().recs)
        if (r->id == handle.id && !r->dead) {
            r->stopped = true;
            if (!r->running) Kill(*r);
            return;
        }
}

void Routines::StopAll(Behaviour* owner) {
    for (auto& r : S().recs)
        if (r->owner == owner && !r->dead) {
            r->stopped = true;
            if (!r->running) Kill(*r);
        }
}

bool Routines::IsRunning(RoutineHandle handle) {
    if (!handle) return false;
    for (auto& r : S().recs)
        if (r->id == handle.id) return !r->dead && !r->stopped;
    return false;
}

void Routines::ResumeDue() {
    auto& v = S().recs;
    size_t n = v.size();  // routines started during this walk wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        // Fetched by index each time, since a routine that starts another may make the vector
        // reallocate; the record itself stays put behind its unique_ptr.
        Rec* r = v[i].get();
        if (r->dead || r->stopped || r->running) continue;
        if (!Due(r->h.promise().wait)) continue;
        Step(*r);
    }
    if (S().resumeDepth == 0) Compact();
}

void Routines::Clear() {
    auto& v = S().recs;
    for (auto& r : v) {
        r->stopped = true;
        if (!r->running) Kill(*r);
    }
    // When a routine itself triggers the clear, its record must outlive this call, so removal is
    // left to a later pass.
    if (S().resumeDepth == 0) Compact();
}

size_t Routines::Count() {
    size_t n = 0;
    for (auto& r : S().recs)
        if (!r->dead && !r->stopped) ++n;
    return n;
}

}  // namespace eng
