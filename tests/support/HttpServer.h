#pragma once
#include <functional>
#include <string>
#include <thread>

namespace pelora::test {

// A loopback port that refuses every connection for as long as the tests run. (A port that was
// merely free when asked could be taken meanwhile by a server of a test running beside this one.)
int refusingLoopbackPort();
// A socket listening on a free loopback port; `inheritable` leaves it open across exec.
int listenOnLoopback(int& port, bool inheritable = false);

// A server on a loopback port in the test process: the listening socket, a thread that takes one
// connection after another and reads its request up to the blank line, and a wake-up pipe that
// ends the thread. What it answers is its subclass's.
class LoopbackServer {
public:
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

protected:
    LoopbackServer();
    virtual ~LoopbackServer();
    // Starts taking connections; the subclass calls it once it is ready to answer.
    void start();
    // Ends the thread; the subclass calls it in its destructor, before its own members go.
    void stop();
    // A connection and its request: answer it, then close the connection or keep it.
    virtual void respond(int fd, const std::string& request) = 0;

    int listenSocket() const { return listen_; }
    static void sendAll(int fd, const std::string& bytes);
    // "/path" of "GET /path HTTP/1.1"; "/" when the request has none.
    static std::string requestPath(const std::string& request);

private:
    void serve();
    int listen_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

// A bare HTTP server on a loopback port, for the answers a real server never gives (a body cut
// off half way, a lying length). Each request gets the raw bytes its handler returns for the
// path, and then the connection is closed.
class RawHttpServer : public LoopbackServer {
public:
    using Handler = std::function<std::string(const std::string& path)>;
    explicit RawHttpServer(Handler handler);
    ~RawHttpServer() override;

    // A whole answer with a status and a body.
    static std::string answer(int status, const std::string& body);
    // Announces the whole body but sends only the first `sent` bytes of it.
    static std::string cutOff(const std::string& body, size_t sent);

private:
    void respond(int fd, const std::string& request) override;
    Handler handler_;
};

}  // namespace pelora::test
