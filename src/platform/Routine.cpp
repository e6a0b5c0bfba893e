/*
 * Runs coroutines in steps spread over the frames. A co_await in a routine goes through
 * await_transform, which records on its RoutineState what it waits for; update() and endOfFrame()
 * then ask ready() and resume() the routines whose wait is over. The scheduler and the RoutineRefs
 * share the state, which owns the coroutine frame. Ended routines are first marked done and leave
 * the list in sweep(), after the pass, so indexes hold while routines start or stop others.
 */
#include "platform/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/Log.h"

namespace pelora {

bool RoutineRef::done() const { return !state_ || state_->done; }

void RoutineRef::stop() {
    if (state_ && state_->scheduler && !state_->done) state_->scheduler->stop(*state_);
}

// The exception goes no further than the log. The coroutine then reaches its final suspend point,
// so resume() finds it done and routines waiting for it go on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        LogError(std::string("a routine stopped with an exception: ") + e.what());
    } catch (...) {
        LogError("a routine stopped with an unknown exception");
    }
}

namespace {
void setWait(RoutineState* s, RoutineWait w) {
    if (!s) return;
    s->wait = std::move(w);
    s->waitFrame = s->scheduler->clock().frame();
}
}  // namespace

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
    setWait(state, {RoutineWait::Kind::NextFrame});
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitSeconds w) {
    RoutineWait rw{RoutineWait::Kind::Seconds};
    // Kept as a deadline, not a remainder: 0.5 seconds asked for at game time 2.0 stores 2.5.
    rw.seconds = state->scheduler->clock().gameTime() + w.seconds;
    setWait(state, std::move(rw));
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitSecondsRealtime w) {
    RoutineWait rw{RoutineWait::Kind::SecondsRealtime};
    rw.seconds = state->scheduler->clock().realTime() + w.seconds;
    setWait(state, std::move(rw));
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil w) {
    RoutineWait rw{RoutineWait::Kind::Until};
    rw.until = std::move(w.condition);
    setWait(state, std::move(rw));
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(EndOfFrame) {
    setWait(state, {RoutineWait::Kind::EndOfFrame});
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(RoutineRef r) {
    RoutineWait rw{RoutineWait::Kind::Routine};
    rw.other = r.state();
    setWait(state, std::move(rw));
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine&& r) {
    // The child runs up to its first wait inside start(), before the parent's wait is recorded. If
    // it has finished by then, ready() lets the parent go on in a later frame.
    RoutineRef ref = state->scheduler->start(state->owner, std::move(r));
    return await_transform(ref);
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

RoutineScheduler::~RoutineScheduler() {
    // A RoutineRef can keep a state beyond the scheduler; once marked done, its stop() leaves the
    // scheduler pointer alone.
    for (auto& r : routines_) r->done = true;
    routines_.clear();
}

RoutineRef RoutineScheduler::start(Behaviour* owner, Routine r) {
    auto s = std::make_shared<RoutineState>();
    s->owner = owner;
    s->scheduler = this;
    s->handle = r.release();
    if (!s->handle) {
        s->done = true;
        return RoutineRef(s);
    }
    // Must be set before the first resume: await_transform reaches the scheduler and the owner
    // through it.
    s->handle.promise().state = s.get();
    routines_.push_back(s);
    resume(*s);  // runs up to its first wait, as a started routine does
    return RoutineRef(s);
}

void RoutineScheduler::resume(RoutineState& s) {
    s.wait = {};
    s.running = true;
    s.handle.resume();
    s.running = false;
    if (s.handle.done()) {
        s.done = true;
        s.handle.destroy();
        s.handle = {};
        // A routine waiting for this one goes on at once, as if the two were one.
        for (size_t i = 0; i < routines_.size(); ++i) {
            auto w = routines_[i];
            if (!w->done && !w->running && w->wait.kind == RoutineWait::Kind::Routine && w->wait.other.get() == &s)
                resume(*w);
        }
    }
}

bool RoutineScheduler::ready(const RoutineState& s, bool endOfFrame) const {
    if (s.done || s.running) return false;
    using K = RoutineWait::Kind;
    // Tested before the frame check below, so a wait for the end of frame begun in update() can
    // end in that same frame.
    if (endOfFrame) return s.wait.kind == K::EndOfFrame;
    if (s.wait.kind == K::EndOfFrame) return false;
    if (s.waitFrame >= clock_.frame()) return false;  // never in the frame the wait began
    switch (s.wait.kind) {
        case K::None:
        case K::NextFrame: return true;
        // The tolerance accepts a clock that rounding left just short, such as 2.4999999999 for a
        // deadline of 2.5.
        case K::Seconds: return clock_.gameTime() >= s.wait.seconds - 1e-9;
        case K::SecondsRealtime: return clock_.realTime() >= s.wait.seconds - 1e-9;
        case K::Until: return !s.wait.until || s.wait.until();
        case K::Routine: return !s.wait.other || s.wait.other->done;
        case K::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::update() {
    // Routines started while this pass runs wait for the next one.
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        // The copied pointer stays valid when the resumed routine starts others and routines_
        // reallocates.
        auto s = routines_[i];
        if (ready(*s, false)) resume(*s);
    }
    sweep();
}

void RoutineScheduler::endOfFrame() {
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        auto s = routines_[i];
        if (ready(*s, true)) resume(*s);
    }
    sweep();
}

void RoutineScheduler::stop(RoutineState& s) {
    if (s.done) return;
    s.done = true;
    // A routine that stops itself is still executing in its frame, so the frame is kept here and
    // sweep() destroys it once the routine has suspended.
    if (!s.running && s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
}

void RoutineScheduler::stopAll(Behaviour* owner) {
    for (auto& r : routines_)
        if (r->owner == owner) stop(*r);
}

void RoutineScheduler::sweep() {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) {
        if (!s->done || s->running) return false;
        if (s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
        return true;
    });
}

}  // namespace pelora
