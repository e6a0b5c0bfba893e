#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "support/HttpServer.h"

namespace pelora::test {

// A content server on a loopback port that hangs, as a broken one out on the network does:
// every request stalls in the same way, and the connections stay open until the server goes.
class StallingServer : public LoopbackServer {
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
    ~StallingServer() override;

    // Requests that reached the server.
    int requests() const { return requests_.load(); }

private:
    void respond(int fd, const std::string& request) override;

    Stall how_;
    size_t bodyBytes_, sentBeforeStall_;
    std::vector<int> held_;  // connections kept open, never answered further
    std::atomic<int> requests_{0};
};

}  // namespace pelora::test
