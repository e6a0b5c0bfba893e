#include "support/StallingServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

}  // namespace

StallingServer::StallingServer(Stall how, size_t bodyBytes, size_t sentBeforeStall)
    : how_(how), bodyBytes_(bodyBytes), sentBeforeStall_(sentBeforeStall) {
    if (how_ == Stall::NeverAccepts) {
        // Linux drops a SYN while the accept queue is full; with a queue of one and two
        // connections waiting in it, every later connect waits for an answer that never comes.
        listen(listenSocket(), 0);
        for (int i = 0; i < 2; ++i) held_.push_back(connectNonBlocking(port()));
        return;
    }
    start();
}

StallingServer::~StallingServer() {
    stop();
    for (int fd : held_) close(fd);
}

void StallingServer::respond(int fd, const std::string&) {
    ++requests_;
    if (how_ == Stall::MidBody)
        sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                        std::to_string(bodyBytes_) + "\r\n\r\n" + std::string(sentBeforeStall_, 'x'));
    held_.push_back(fd);
}

}  // namespace pelora::test
