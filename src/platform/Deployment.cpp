/*
 * Keeps deployment settings as strings in one map, guarded by a list of known keys. The file, the
 * environment and assignments each overwrite what is already there, so the order of the calls
 * decides which source wins: the command line has the last word only if it is applied last. set
 * itself does not check the key; its callers here do.
 */
#include "platform/Deployment.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace pelora {

std::span<const DeploymentKey> engineDeploymentKeys() {
    static const DeploymentKey keys[] = {
        {"contentUrl", "PELORA_CONTENT_URL", "the content server's base address (--content-url)"},
        {"ads", "PELORA_ADS", "the ad networks: fill, nofill or off, the edition without ads (--ads)"},
        {"downloadConnectSeconds", "PELORA_DOWNLOAD_CONNECT_SECONDS", "seconds a download waits for its connection"},
        {"downloadStallSeconds", "PELORA_DOWNLOAD_STALL_SECONDS",
         "seconds under 1 KB a second after which a download gives up"},
    };
    return keys;
}

Deployment::Deployment(std::span<const DeploymentKey> gameKeys) {
    auto engine = engineDeploymentKeys();
    // Copies the key records but not their texts, which are string views, so the game's strings
    // must outlive this object.
    keys_.assign(engine.begin(), engine.end());
    keys_.insert(keys_.end(), gameKeys.begin(), gameKeys.end());
}

const std::string& Deployment::get(std::string_view key) const {
    // Lets an unset key return a reference that stays valid.
    static const std::string none;
    auto it = values_.find(key);
    return it == values_.end() ? none : it->second;
}

bool Deployment::known(std::string_view key) const {
    for (auto& k : keys_)
        if (k.key == key) return true;
    return false;
}

void Deployment::set(std::string_view key, std::string value) { values_[std::string(key)] = std::move(value); }

bool Deployment::loadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) return error = path + ": cannot be read", false;
    // With exceptions turned off, a syntax error gives a discarded value, tested below.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return error = path + ": not a JSON object", false;
    // Collected aside so that a bad entry late in the file cannot leave half of it applied.
    std::map<std::string, std::string, std::less<>> read;
    for (auto& [key, value] : j.items()) {
        if (key == "about") continue;
        if (!known(key)) return error = path + ": unknown setting \"" + key + "\"", false;
        if (!value.is_string()) return error = path + ": \"" + key + "\" must be a string", false;
        read[key] = value.get<std::string>();
    }
    for (auto& [k, v] : read) values_[k] = v;
    return true;
}

void Deployment::applyEnvironment() {
    // An empty variable counts as unset, so it cannot blank a setting.
    for (auto& k : keys_)
        if (const char* v = std::getenv(std::string(k.environment).c_str()); v && *v) set(k.key, v);
}

bool Deployment::applyAssignment(const std::string& assignment, std::string& error) {
    // Splits at the first '=', so "ads=a=b" gives the value "a=b", and "ads=" sets an empty one.
    auto eq = assignment.find('=');
    std::string key = assignment.substr(0, eq);
    if (eq == std::string::npos || key.empty()) return error = "--set expects KEY=VALUE, got '" + assignment + "'", false;
    if (!known(key)) return error = "--set: unknown setting '" + key + "' (the keys are in data/deployment.json)", false;
    set(key, assignment.substr(eq + 1));
    return true;
}

}  // namespace pelora
