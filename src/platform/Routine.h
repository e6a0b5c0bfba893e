#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace pelora {

class Behaviour;
class Routine;
class RoutineScheduler;
struct RoutineState;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, SecondsRealtime, Until, EndOfFrame, Routine };
    Kind kind = Kind::None;
    double seconds = 0;  // for Seconds / SecondsRealtime: resume once the clock reaches this
    std::function<bool()> until;
    std::shared_ptr<RoutineState> other;
};

// A running routine as its starter sees it: finished or not, and a way to stop it.
class RoutineRef {
public:
    RoutineRef() = default;
    explicit RoutineRef(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool valid() const { return state_ != nullptr; }
    bool done() const;
    void stop();
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

// Awaitables: co_await NextFrame{}; co_await WaitSeconds{2}; co_await WaitUntil{[&]{...}};
// co_await EndOfFrame{}; co_await someRef; co_await OtherRoutine() (started and waited for).
struct NextFrame {};
struct WaitSeconds { double seconds; };
struct WaitSecondsRealtime { double seconds; };
// g++ 12 miscompiles a temporary whose lambda captures an owning value (a shared_ptr, a
// string) inside `co_await WaitUntil{...}`: the capture is destroyed too early and the routine
// crashes when it next looks. Capture `this` or references, or name the wait first:
//   WaitUntil ready{[keep = ptr] { return keep->done(); }};
//   co_await std::move(ready);
struct WaitUntil { std::function<bool()> condition; };
struct EndOfFrame {};

// A C++20 coroutine that the engine resumes between frames. It starts suspended; a behaviour
// starts it with StartCoroutine, which runs it up to its first wait.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;  // set when started
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(NextFrame);
        Suspend await_transform(WaitSeconds w);
        Suspend await_transform(WaitSecondsRealtime w);
        Suspend await_transform(WaitUntil w);
        Suspend await_transform(EndOfFrame);
        Suspend await_transform(RoutineRef r);
        Suspend await_transform(Routine&& r);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    Handle release() { Handle h = h_; h_ = {}; return h; }
    explicit operator bool() const { return bool(h_); }

private:
    Handle h_{};
};

struct RoutineState {
    Behaviour* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle handle{};
    RoutineWait wait;
    long long waitFrame = 0;  // the frame in which the wait began: nothing resumes in it
    bool done = false;
    bool running = false;
    ~RoutineState();
};

// Owned by the engine: resumes the routines whose waits are over.
class RoutineScheduler {
public:
    struct Clock {
        virtual ~Clock() = default;
        virtual double gameTime() const = 0;
        virtual double realTime() const = 0;
        virtual long long frame() const = 0;
    };
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    RoutineRef start(Behaviour* owner, Routine r);
    // Resume every routine whose wait is over (not EndOfFrame waits).
    void update();
    // Resume the routines waiting for the end of the frame.
    void endOfFrame();
    void stopAll(Behaviour* owner);
    void stop(RoutineState& s);
    size_t running() const { return routines_.size(); }
    const Clock& clock() const { return clock_; }

private:
    void resume(RoutineState& s);
    bool ready(const RoutineState& s, bool endOfFrame) const;
    void sweep();
    const Clock& clock_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace pelora
