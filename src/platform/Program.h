#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Deployment.h"

namespace pelora {

struct Options {
    std::string contentUrl;
    std::string dataDir, cacheDir;
    std::string lang;  // empty: from the environment
    std::string platform = "android";
    std::string ads;  // empty: the deployment's "ads", else fill
    int windowW = 450, windowH = 800;
    bool windowGiven = false;  // --window was given: it wins over the size the window had last time
    bool fullscreen = false;
    bool headless = false;
    std::string script;
    std::string scene;
    std::vector<std::string> settings;  // --set KEY=VALUE, in order
    std::string checkContent;
    bool help = false;
    bool version = false;
};

// The settings keys of the store in which the window keeps its size and full-screen state from
// one start to the next. They are no progress keys: a new game leaves them alone.
inline constexpr const char* kWindowWidthKey = "Settings_WindowWidth";
inline constexpr const char* kWindowHeightKey = "Settings_WindowHeight";
inline constexpr const char* kWindowFullScreenKey = "Settings_WindowFullScreen";

// Parses the command line; false with a one-line reason on bad usage. --set takes the engine's
// deployment keys and `gameKeys`.
bool parseOptions(int argc, char** argv, std::span<const DeploymentKey> gameKeys, Options& out, std::string& error);
std::string usageText();
std::string versionText();
// The manual page pelora(6), in roff, from the same option table as usageText.
std::string manPage();

// What the game adds to the program (filled in by main).
struct ProgramHooks {
    // --check-content DIR: returns the exit status.
    std::function<int(const Options&, const std::string& dir)> checkContent;
    // The game's deployment keys (store pages, the maker's pages, ad units), known beside the
    // engine's own in the settings file, the environment and --set.
    std::span<const DeploymentKey> deploymentKeys;
};

// The running program, in the steps runProgram takes: start() reads the command line, the
// script, the deployment settings, opens the backend, wires the simulated ad networks and loads
// the first scene; then step() runs one frame at a time until it says stop, with
// waitForNextFrame() between frames; finish() keeps the window's size and saves the store. A
// host with a frame loop of its own (a browser) calls step() from it and leaves out the waits.
class Program {
public:
    explicit Program(ProgramHooks hooks);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Empty when the game is ready to run; else the exit status to end with now (--help,
    // --version, --check-content, bad usage: 2, a failure: 1, each with its message on stderr).
    std::optional<int> start(int argc, char** argv);
    // One frame: the script's next line, the input, the update and, in a window, the drawing.
    // False once the program should stop: the game quit, the script ended or failed, a fatal
    // error, SIGINT or SIGTERM. Never waits.
    bool step();
    // The rest of the frame: in a window, sleeps until the next frame is due; headless, a frame
    // takes its real time while a download is in flight.
    void waitForNextFrame();
    // After the last step: keeps the window's size and full-screen state, saves the store and
    // returns the exit status.
    int finish();

private:
    struct Running;
    ProgramHooks hooks_;
    std::unique_ptr<Running> run_;
};

// Runs the program; returns the exit status (0, 1 on a runtime failure, 2 on bad usage).
// Names the system's time zone file in TZ when nothing names a zone, before any thread starts:
// without TZ the C library looks at /etc/localtime again on every local-time conversion, and
// opening a bundle converts the date of every entry (a fifth of the content load went there).
// The zone stays the one the system names.
void settleTimeZone();
int runProgram(int argc, char** argv, const ProgramHooks& hooks);

}  // namespace pelora
