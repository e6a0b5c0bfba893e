#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pelora::test {

// A content server on a loopback port that hangs, as a broken one out on the network does:
// every request stalls in the same way, and the connections stay open until the server goes.
class StallingServer {
public:
    enum class Stall {
        MidBody,      // answers 200 with a length, sends the first part of the body, then nothing
        NeverAnswers, // accepts the connection and reads the request, then nothing
        NeverAccepts, // a full accept queue: the connection itself never comes
    };
    // The part of the body sent before the stall is less than a second's worth at the stall
    // speed: libcurl averages the speed over up to five seconds, and a burst first only puts the
    // stall off by those seconds.
    explicit StallingServer(Stall how, size_t bodyBytes = 4 << 20, size_t sentBeforeStall = 512);
    ~StallingServer();
    StallingServer(const StallingServer&) = delete;
    StallingServer& operator=(const StallingServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Requests that reached the server.
    int requests() const { return requests_.load(); }

private:
    void serve();
    void handle(int fd);

    Stall how_;
    size_t bodyBytes_, sentBeforeStall_;
    int listen_ = -1, port_ = 0;
    int wake_[2] = {-1, -1};
    std::vector<int> held_;  // connections kept open, never answered further
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace pelora::test
