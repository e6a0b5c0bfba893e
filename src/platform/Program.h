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
    std::string ads = "fill";
    int windowW = 450, windowH = 800;
    bool fullscreen = false;
    bool headless = false;
    std::string script;
    std::string scene;
    std::vector<std::string> settings;  // --set KEY=VALUE, in order
    std::string checkContent;
    bool help = false;
};

// Parses the command line; false with a one-line reason on bad usage.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
std::string usageText();

// What the game adds to the program (filled in by main).
struct ProgramHooks {
    // --check-content DIR: returns the exit status.
    std::function<int(const Options&, const std::string& dir)> checkContent;
};

// Runs the program; returns the exit status (0, 1 on a runtime failure, 2 on bad usage).
int runProgram(int argc, char** argv, const ProgramHooks& hooks);

}  // namespace pelora
