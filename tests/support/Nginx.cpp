#include "support/Nginx.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "support/HttpServer.h"
#include "support/Process.h"

extern char** environ;

namespace pelora::test {

namespace {

const char* kNginx = "/usr/sbin/nginx";

}  // namespace

NginxServer::NginxServer(std::string root, Options options) : tls_(options.tls) {
    if (access(kNginx, X_OK) != 0)
        throw std::runtime_error(std::string(kNginx) +
                                 " is missing: the download tests need nginx-light (scripts/deps.sh installs it)");
    std::string tlsLines;
    if (tls_) {
        ProcessResult r = runProcess({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                      "ec_paramgen_curve:prime256v1", "-nodes", "-subj", "/CN=127.0.0.1", "-days", "2",
                                      "-keyout", dir_.file("key.pem"), "-out", dir_.file("cert.pem")});
        if (r.status != 0) throw std::runtime_error("openssl could not make a test certificate: " + r.err);
        tlsLines = "        ssl_certificate " + dir_.file("cert.pem") + ";\n        ssl_certificate_key " +
                   dir_.file("key.pem") + ";\n";
    }
    // The port is bound and listening before nginx starts and handed to it as an inherited
    // socket (the NGINX variable of its binary upgrade): no other process can take the port in
    // between, and a request made at once waits in the backlog until nginx accepts it.
    const int listening = listenOnLoopback(port_, true);
    const std::string& d = dir_.path();
    // In the foreground, one worker, every path in our folder: nothing of the system's nginx
    // set-up is read or written. (The inherited socket needs the master process; as root the
    // worker stays root, or it could not read our private folder.)
    dir_.write("nginx.conf",
               std::string(geteuid() == 0 ? "user root;\n" : "") +
                   "daemon off;\nworker_processes 1;\npid " + d + "/nginx.pid;\nerror_log " + d +
                   "/error.log warn;\nevents { worker_connections 64; }\nhttp {\n    access_log off;\n"
                   "    client_body_temp_path " + d + "/body;\n    proxy_temp_path " + d + "/proxy;\n"
                   "    fastcgi_temp_path " + d + "/fastcgi;\n    uwsgi_temp_path " + d + "/uwsgi;\n"
                   "    scgi_temp_path " + d + "/scgi;\n    default_type application/octet-stream;\n"
                   "    server {\n        listen 127.0.0.1:" + std::to_string(port_) + (tls_ ? " ssl" : "") + ";\n" +
                   tlsLines + "        root " + root + ";\n" + options.locations + "\n    }\n}\n");
    const std::vector<std::string> args = {kNginx, "-p", d, "-c", d + "/nginx.conf", "-e", d + "/error.log"};
    std::vector<std::string> check = args;
    check.insert(check.begin() + 1, {"-t", "-q"});
    ProcessResult checked = runProcess(check);
    if (checked.status != 0) {
        close(listening);
        throw std::runtime_error("nginx refuses the test configuration: " + checked.err + readText(d + "/error.log"));
    }
    // Everything the child needs is made before fork: after it, only calls that are safe in a
    // child of a threaded process.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment = {"NGINX=" + std::to_string(listening) + ";"};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "NGINX=", 6) != 0) environment.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string errPath = d + "/stderr.log";
    pid_ = fork();
    if (pid_ == 0) {
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) dup2(err, 2);
        execve(kNginx, argv.data(), envp.data());
        _exit(127);
    }
    close(listening);
    if (pid_ < 0) throw std::runtime_error(std::string("cannot start nginx: ") + std::strerror(errno));
}

NginxServer::~NginxServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

std::string NginxServer::url() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/";
}

}  // namespace pelora::test
