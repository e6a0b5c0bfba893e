/*
 * Runs programs as child processes for the tests and collects their exit status and output.
 * runPelora() completes the arguments for the game's binary and hands them to runProcess(), which
 * forks, sends both output streams to temporary files, waits for the end and reads the files back
 * with readText().
 */
#include "support/Process.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace pelora::test {

// A file that cannot be opened gives an empty string, not an error.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

ProcessResult runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    char outPath[] = "/tmp/pelora-out-XXXXXX";
    char errPath[] = "/tmp/pelora-err-XXXXXX";
    // Files rather than pipes: the child can write any amount while the parent only waits, with no
    // full pipe to block it.
    int outFd = mkstemp(outPath), errFd = mkstemp(errPath);
    if (outFd < 0 || errFd < 0) throw std::runtime_error("mkstemp failed");
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, 1);
        dup2(errFd, 2);
        // Applied in the child, so the test's own environment stays as it is. The first '=' splits
        // the entry: "A=b=c" sets A to "b=c".
        for (auto& e : env) {
            if (!e.empty() && e[0] == '-') unsetenv(e.c_str() + 1);
            else if (auto eq = e.find('='); eq != std::string::npos)
                setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Standard error is already redirected, so this message ends up in the result's err,
        // beside status 127.
        std::fprintf(stderr, "exec %s: %s\n", args[0], std::strerror(errno));
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    close(outFd);
    close(errFd);
    ProcessResult r;
    // An exit with 3 gives 3; a death by SIGKILL, signal 9, gives 137.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.out = readText(outPath);
    r.err = readText(errPath);
    unlink(outPath);
    unlink(errPath);
    return r;
}

ProcessResult runPelora(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<std::string> argv = {PELORA_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    // A run with a data folder of its own gets a bundle cache of its own too: the title clears
    // the cache, and runs side by side must not clear each other's.
    auto has = [&](const char* option) { return std::find(args.begin(), args.end(), option) != args.end(); };
    // "--data-dir /tmp/x" adds "--cache-dir /tmp/x/cache". A cache folder named by the caller is
    // left alone.
    if (!has("--cache-dir"))
        if (auto data = std::find(args.begin(), args.end(), "--data-dir"); data != args.end() && data + 1 != args.end())
            argv.insert(argv.end(), {"--cache-dir", *(data + 1) + "/cache"});
    return runProcess(argv, env);
}

}  // namespace pelora::test
