/*
 * A single background thread runs delayed jobs from a multimap keyed by due time. Callers add a
 * job under the mutex and signal wake_; run() sleeps on that, takes out the earliest due job and
 * runs it with the lock released. Waiters in now() and waitIdle() recheck their condition when
 * idle_ is signalled.
 */
#include "platform/ads/AdWorker.h"

#include <cmath>

namespace pelora::ads {

AdWorker::AdWorker() : thread_([this] { run(); }) {}

AdWorker::~AdWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// Tickets start at 1, so running_ == 0 means that no job runs. A negative, NaN or infinite delay
// counts as 0.
long long AdWorker::enqueue(double seconds, std::function<void()> job) {
    auto delay = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::isfinite(seconds) && seconds > 0 ? seconds : 0));
    long long ticket;
    {
        std::lock_guard lock(mutex_);
        ticket = ++lastTicket_;
        jobs_.emplace(Clock::now() + delay, Job{ticket, std::move(job)});
    }
    wake_.notify_all();
    return ticket;
}

void AdWorker::after(double seconds, std::function<void()> job) { enqueue(seconds, std::move(job)); }

// Returns without waiting while held or stopping. A job must not call this: it would wait for the
// thread it occupies.
void AdWorker::now(std::function<void()> job) {
    long long ticket = enqueue(0, std::move(job));
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] {
        if (stop_ || held_) return true;
        if (running_ == ticket) return false;
        for (auto& [due, j] : jobs_)
            if (j.ticket == ticket) return false;
        return true;
    });
}

void AdWorker::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stop_ || (!busy_ && (jobs_.empty() || held_)); });
}

void AdWorker::hold(bool held) {
    {
        std::lock_guard lock(mutex_);
        held_ = held;
    }
    wake_.notify_all();
}

void AdWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stop_) break;
        if (jobs_.empty() || held_) {
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        auto first = jobs_.begin();
        if (first->first > Clock::now()) {
            // A new job or hold() wakes this early, and the loop then chooses afresh.
            wake_.wait_until(lock, first->first);
            continue;
        }
        Job job = std::move(first->second);
        jobs_.erase(first);
        busy_ = true;
        running_ = job.ticket;
        // Unlocked, so a job may itself call after().
        lock.unlock();
        job.run();
        job.run = nullptr;  // whatever it captured goes before the next job starts
        lock.lock();
        busy_ = false;
        running_ = 0;
        idle_.notify_all();
    }
    jobs_.clear();
    idle_.notify_all();
}

}  // namespace pelora::ads
