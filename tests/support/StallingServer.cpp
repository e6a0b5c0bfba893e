#include "support/StallingServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "support/HttpServer.h"

namespace pelora::test {

namespace {

// Connects without waiting (the queue it fills never answers back).
int connectNonBlocking(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return fd;
}

void sendAll(int fd, const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += size_t(n);
    }
}

}  // namespace

StallingServer::StallingServer(Stall how, size_t bodyBytes, size_t sentBeforeStall)
    : how_(how), bodyBytes_(bodyBytes), sentBeforeStall_(sentBeforeStall) {
    listen_ = listenOnLoopback(port_);
    if (how_ == Stall::NeverAccepts) {
        // Linux drops a SYN while the accept queue is full; with a queue of one and two
        // connections waiting in it, every later connect waits for an answer that never comes.
        listen(listen_, 0);
        for (int i = 0; i < 2; ++i) held_.push_back(connectNonBlocking(port_));
        return;
    }
    if (pipe(wake_) != 0) throw std::runtime_error("the stalling server cannot make its wake-up pipe");
    thread_ = std::thread([this] { serve(); });
}

StallingServer::~StallingServer() {
    if (thread_.joinable()) {
        char c = 'q';
        [[maybe_unused]] ssize_t n = write(wake_[1], &c, 1);
        thread_.join();
        close(wake_[0]);
        close(wake_[1]);
    }
    for (int fd : held_) close(fd);
    close(listen_);
}

void StallingServer::serve() {
    for (;;) {
        pollfd fds[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) handle(fd);
    }
}

void StallingServer::handle(int fd) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, size_t(n));
    }
    ++requests_;
    if (how_ == Stall::MidBody)
        sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                        std::to_string(bodyBytes_) + "\r\n\r\n" + std::string(sentBeforeStall_, 'x'));
    held_.push_back(fd);
}

}  // namespace pelora::test
