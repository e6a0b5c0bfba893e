#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace pelora::ads {

// The primary network's own thread, as its SDK has one on the phones: jobs run there after
// their delay, in the order of their due times (equal times in the order they were given).
// Jobs touch nothing of the game; what they produce they hand to the main loop.
class AdWorker {
public:
    AdWorker();
    ~AdWorker();  // stops the thread; jobs not yet due are dropped
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    void after(double seconds, std::function<void()> job);
    // A job due at once, and the wait until the worker has run it (and so handed over what it
    // hands over). Later jobs that are still waiting for their time do not hold it up.
    void now(std::function<void()> job);
    // Blocks until every job given so far has run. With delays of 0 that is at once; tests use
    // it to know that an answer has been handed over, without looking at a clock.
    void waitIdle();
    // While held, nothing runs (waitIdle does not wait for held jobs). Tests use it to let a
    // request stay unanswered for as long as they need.
    void hold(bool held);
    bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    using Clock = std::chrono::steady_clock;
    void run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    struct Job {
        long long ticket;
        std::function<void()> run;
    };
    long long enqueue(double seconds, std::function<void()> job);  // with the lock not held
    std::multimap<Clock::time_point, Job> jobs_;
    long long lastTicket_ = 0;
    long long running_ = 0;  // the ticket of the job that runs now
    bool busy_ = false;
    bool held_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace pelora::ads
