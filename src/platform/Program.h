#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// Parses the command line; false with a one-line reason on bad usage.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
std::string usageText();
std::string versionText();
// The manual page pelora(6), in roff, from the same option table as usageText.
std::string manPage();

// What the game adds to the program (filled in by main).
struct ProgramHooks {
    // --check-content DIR: returns the exit status.
    std::function<int(const Options&, const std::string& dir)> checkContent;
};

// Runs the program; returns the exit status (0, 1 on a runtime failure, 2 on bad usage).
int runProgram(int argc, char** argv, const ProgramHooks& hooks);

}  // namespace pelora
