#pragma once
// Deployment settings: what changes from one release of the game to the next without touching
// the code. The engine reads a few of them itself (the content server, whether the edition has ad
// networks, how long a download may wait); the game brings the rest (its store pages, the maker's
// pages, share texts, ad units) as a table of its own, handed over through ProgramHooks. They come
// from the program's settings file (data/deployment.json), each overridable from the environment
// and the command line.
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelora {

struct DeploymentKey {
    std::string_view key;          // in data/deployment.json and for --set KEY=VALUE
    std::string_view environment;  // the environment variable that overrides it
    std::string_view about;
};

// The keys the engine itself reads: contentUrl, ads, downloadConnectSeconds, downloadStallSeconds.
std::span<const DeploymentKey> engineDeploymentKeys();

class Deployment {
public:
    // Knows the engine's keys and the game's `gameKeys`; the settings file, the environment and
    // --set may name no other.
    explicit Deployment(std::span<const DeploymentKey> gameKeys);
    Deployment() : Deployment(std::span<const DeploymentKey>{}) {}

    const std::vector<DeploymentKey>& keys() const { return keys_; }
    // "" for a key that is not set.
    const std::string& get(std::string_view key) const;
    void set(std::string_view key, std::string value);
    bool known(std::string_view key) const;

    // Reads the settings file (known keys with string values). False with a message naming the
    // file and the problem; nothing is changed then.
    bool loadFile(const std::string& path, std::string& error);
    // Each known key's environment variable, where it is set, overrides the key.
    void applyEnvironment();
    // "KEY=VALUE" from the command line (--set); false with a message for a bad one.
    bool applyAssignment(const std::string& assignment, std::string& error);

private:
    std::vector<DeploymentKey> keys_;
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace pelora
