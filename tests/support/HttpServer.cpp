/*
 * Serves loopback HTTP to the tests from a thread inside the test process. The base constructor
 * opens the listening socket and the wake-up pipe, and the subclass then calls start(), which runs
 * serve(): poll, accept, read the request up to its blank line, hand it to respond(). Calling
 * stop() writes a byte to the pipe, which ends that loop, and joins the thread. The raw server's
 * respond() passes the path to its handler on the server thread, sends what comes back and closes
 * the connection.
 */
#include "support/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace pelora::test {

namespace {

// The address keeps port 0, so the kernel picks a free port in bind, and getsockname afterwards
// tells which one it was. The caller owns the descriptor.
int boundLoopbackSocket(int& port, bool inheritable = false, bool reuse = true) {
    int fd = socket(AF_INET, SOCK_STREAM | (inheritable ? 0 : SOCK_CLOEXEC), 0);
    if (fd < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    int on = 1;
    if (reuse) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        throw std::runtime_error(std::string("bind 127.0.0.1: ") + std::strerror(errno));
    }
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

}  // namespace

int refusingLoopbackPort() {
    // Never closed: the socket holds the port until the process ends. Without SO_REUSEADDR no
    // other socket can bind it, and a bound socket that does not listen answers a connection
    // with a reset.
    int port = 0;
    boundLoopbackSocket(port, false, false);
    return port;
}

// The kernel completes connections into the backlog from here on, so a client may connect before
// anyone calls accept.
int listenOnLoopback(int& port, bool inheritable) {
    int fd = boundLoopbackSocket(port, inheritable);
    if (listen(fd, 64) != 0) {
        close(fd);
        throw std::runtime_error(std::string("listen on 127.0.0.1: ") + std::strerror(errno));
    }
    return fd;
}

LoopbackServer::LoopbackServer() {
    listen_ = listenOnLoopback(port_);
    if (pipe(wake_) != 0) {
        // A constructor that throws gets no destructor call, so the socket has to be closed here.
        close(listen_);
        throw std::runtime_error("the test server cannot make its wake-up pipe");
    }
}

LoopbackServer::~LoopbackServer() {
    // Does nothing when the subclass has already stopped the thread. The descriptors go only after
    // the join, because serve() polls them.
    stop();
    close(listen_);
    close(wake_[0]);
    close(wake_[1]);
}

void LoopbackServer::start() { thread_ = std::thread([this] { serve(); }); }

void LoopbackServer::stop() {
    if (!thread_.joinable()) return;
    char c = 'q';
    [[maybe_unused]] ssize_t n = write(wake_[1], &c, 1);
    thread_.join();
}

void LoopbackServer::sendAll(int fd, const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        // With MSG_NOSIGNAL a client that has hung up gives an error, which ends the sending,
        // instead of a SIGPIPE that would kill the test process.
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += size_t(n);
    }
}

std::string LoopbackServer::requestPath(const std::string& request) {
    // For "GET /a HTTP/1.1" start is 4 and end is 6, which cuts out "/a". Without a space, npos +
    // 1 wraps to 0, and the start > 0 test picks "/".
    const size_t start = request.find(' ') + 1, end = request.find(' ', start);
    return start > 0 && end != std::string::npos ? request.substr(start, end - start) : "/";
}

void LoopbackServer::serve() {
    for (;;) {
        pollfd fds[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        // Looked at before the listening socket, so a stop wins over a connection that is waiting.
        if (fds[1].revents) return;
        int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            // A client that closes early still reaches respond(), with whatever part of its
            // request arrived.
            if (n <= 0) break;
            request.append(buf, size_t(n));
        }
        // The descriptor now belongs to respond(); this loop never closes it.
        respond(fd, request);
    }
}

// The thread may call the handler at once, so handler_ is set before start().
RawHttpServer::RawHttpServer(Handler handler) : handler_(std::move(handler)) { start(); }

RawHttpServer::~RawHttpServer() { stop(); }

std::string RawHttpServer::answer(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Test\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::string RawHttpServer::cutOff(const std::string& body, size_t sent) {
    const std::string whole = answer(200, body);
    // The headers are the whole minus the body. With a body of 10 bytes and sent = 4, the client
    // is promised 10 bytes and gets the headers and 4.
    return whole.substr(0, whole.size() - body.size() + sent);
}

void RawHttpServer::respond(int fd, const std::string& request) {
    sendAll(fd, handler_(requestPath(request)));
    close(fd);
}

}  // namespace pelora::test
