#pragma once
#include <sys/types.h>

#include <string>

#include "support/World.h"

namespace pelora::test {

// A real nginx serving a folder on a free loopback port, started by the test and stopped when
// it ends. nginx comes from Debian (nginx-light, installed by scripts/deps.sh); when it is
// missing or refuses the configuration, the constructor throws with the reason, so the test
// fails and says why rather than passing without a server.
class NginxServer {
public:
    struct Options {
        std::string locations;  // extra directives inside the server block
        bool tls = false;       // https with a self-signed certificate made for this server
    };
    explicit NginxServer(std::string root) : NginxServer(std::move(root), Options{}) {}
    NginxServer(std::string root, Options options);
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT/" (https with tls)
    std::string url() const;

private:
    TempDir dir_;
    bool tls_;
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace pelora::test
