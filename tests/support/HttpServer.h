#pragma once
#include <functional>
#include <string>
#include <thread>

namespace pelora::test {

// A loopback port that nothing listens on right now (bound, read and released).
int freeLoopbackPort();
// A socket listening on a free loopback port; `inheritable` leaves it open across exec.
int listenOnLoopback(int& port, bool inheritable = false);

// A bare HTTP server on a loopback port, in the test process, for the answers a real server
// never gives (a body cut off half way, a lying length). Each request gets the raw bytes its
// handler returns for the path, and then the connection is closed.
class RawHttpServer {
public:
    using Handler = std::function<std::string(const std::string& path)>;
    explicit RawHttpServer(Handler handler);
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    // A whole answer with a status and a body.
    static std::string answer(int status, const std::string& body);
    // Announces the whole body but sends only the first `sent` bytes of it.
    static std::string cutOff(const std::string& body, size_t sent);

private:
    void serve();
    void handle(int fd);
    Handler handler_;
    int listen_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
};

}  // namespace pelora::test
