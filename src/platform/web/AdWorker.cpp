// The primary ad network's "thread" in the page, which has none to spare: its jobs are timers
// of the browser's event loop, so they run between frames on the main thread. A job only posts
// its answer to the engine, which runs it at the start of the next step, as on the desktop.
#include "platform/ads/AdWorker.h"

#include <emscripten/eventloop.h>

#include <cmath>
#include <set>

namespace pelora::ads {

namespace {

struct Timer {
    AdWorker* worker;
};

// The workers that live: a timer that fires after its worker went finds it missing here.
std::set<AdWorker*>& live() {
    static std::set<AdWorker*> workers;
    return workers;
}

}  // namespace

AdWorker::AdWorker() { live().insert(this); }

AdWorker::~AdWorker() {
    live().erase(this);
    stop_ = true;
    jobs_.clear();
}

long long AdWorker::enqueue(double seconds, std::function<void()> job) {
    const double delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    const long long ticket = ++lastTicket_;
    jobs_.emplace(Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delay)),
                  Job{ticket, std::move(job)});
    emscripten_set_timeout(
        [](void* data) {
            auto* t = static_cast<Timer*>(data);
            if (live().count(t->worker)) t->worker->waitIdle();
            delete t;
        },
        delay * 1000.0, new Timer{this});
    return ticket;
}

void AdWorker::after(double seconds, std::function<void()> job) { enqueue(seconds, std::move(job)); }

// Due at once: run it now, the caller then finds its answer handed over.
void AdWorker::now(std::function<void()> job) {
    enqueue(0, std::move(job));
    waitIdle();
}

// Runs every job that is due; the ones still waiting for their time run from their timers.
void AdWorker::waitIdle() {
    if (stop_ || held_ || busy_) return;
    busy_ = true;
    while (!jobs_.empty() && !held_ && jobs_.begin()->first <= Clock::now()) {
        Job job = std::move(jobs_.begin()->second);
        jobs_.erase(jobs_.begin());
        running_ = job.ticket;
        job.run();
    }
    running_ = 0;
    busy_ = false;
}

void AdWorker::hold(bool held) {
    held_ = held;
    if (!held) waitIdle();
}

void AdWorker::run() {}

}  // namespace pelora::ads
