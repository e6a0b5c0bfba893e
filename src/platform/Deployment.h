#pragma once
// Deployment settings: what changes from one release of the game to the next without touching
// the code (store pages, the maker's pages, the share text, the project's folder on the content
// server, whether the edition has ad networks, the ad unit identifiers). They come from the program's settings file
// (data/deployment.json), each overridable from the environment and the command line.
#include <array>
#include <map>
#include <string>
#include <string_view>

namespace pelora {

struct DeploymentKey {
    std::string_view key;          // in data/deployment.json and for --set KEY=VALUE
    std::string_view environment;  // the environment variable that overrides it
    std::string_view about;
};

// Every key the program knows; the settings file may hold no other.
const std::array<DeploymentKey, 20>& deploymentKeys();

class Deployment {
public:
    // "" for a key that is not set.
    const std::string& get(std::string_view key) const;
    void set(std::string_view key, std::string value);
    bool known(std::string_view key) const;

    // Reads the settings file (keys of deploymentKeys() with string values), then the
    // environment. False with a message naming the file and the problem; nothing is changed then.
    bool loadFile(const std::string& path, std::string& error);
    void applyEnvironment();
    // "KEY=VALUE" from the command line (--set); false with a message for a bad one.
    bool applyAssignment(const std::string& assignment, std::string& error);

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace pelora
