#include "platform/Deployment.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace pelora {

const std::array<DeploymentKey, 20>& deploymentKeys() {
    static const std::array<DeploymentKey, 20> keys = {{
        {"reviewUrlAndroid", "PELORA_REVIEW_URL_ANDROID", "the game's page in the Android store, for reviews"},
        {"reviewUrlIos", "PELORA_REVIEW_URL_IOS", "the game's page in the iOS store, for reviews"},
        {"otherGamesUrl", "PELORA_OTHER_GAMES_URL", "the maker's page of other games"},
        {"lineUrl", "PELORA_LINE_URL", "the maker's account page on the LINE messaging service"},
        {"privacyPolicyUrl", "PELORA_PRIVACY_POLICY_URL", "the privacy policy"},
        {"shareText", "PELORA_SHARE_TEXT", "the text shared from the title and the menu"},
        {"shareTitle", "PELORA_SHARE_TITLE", "the game's title in the message shared after an ending"},
        {"projectName", "PELORA_PROJECT_NAME", "the project's folder on the content server"},
        {"contentUrl", "PELORA_CONTENT_URL", "the content server's base address (--content-url)"},
        {"ads", "PELORA_ADS", "the ad networks: fill, nofill or off, the edition without ads (--ads)"},
        {"downloadConnectSeconds", "PELORA_DOWNLOAD_CONNECT_SECONDS", "seconds a download waits for its connection"},
        {"downloadStallSeconds", "PELORA_DOWNLOAD_STALL_SECONDS",
         "seconds under 1 KB a second after which a download gives up"},
        {"admobRewardedAndroid", "PELORA_ADMOB_REWARDED_ID", "rewarded-video unit of the primary network"},
        {"admobBannerAndroid", "PELORA_ADMOB_BANNER_ID", "banner unit of the primary network"},
        {"admobAppOpenAndroid", "PELORA_ADMOB_APP_OPEN_ID", "app-open unit of the primary network"},
        {"admobInterstitialAndroid", "PELORA_ADMOB_INTERSTITIAL_ID", "interstitial unit of the primary network"},
        {"admobRewardedIos", "PELORA_ADMOB_REWARDED_ID_IOS", "rewarded-video unit on iOS"},
        {"admobBannerIos", "PELORA_ADMOB_BANNER_ID_IOS", "banner unit on iOS"},
        {"admobAppOpenIos", "PELORA_ADMOB_APP_OPEN_ID_IOS", "app-open unit on iOS"},
        {"admobInterstitialIos", "PELORA_ADMOB_INTERSTITIAL_ID_IOS", "interstitial unit on iOS"},
    }};
    return keys;
}

const std::string& Deployment::get(std::string_view key) const {
    static const std::string none;
    auto it = values_.find(key);
    return it == values_.end() ? none : it->second;
}

bool Deployment::known(std::string_view key) const {
    for (auto& k : deploymentKeys())
        if (k.key == key) return true;
    return false;
}

void Deployment::set(std::string_view key, std::string value) { values_[std::string(key)] = std::move(value); }

bool Deployment::loadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) return error = path + ": cannot be read", false;
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return error = path + ": not a JSON object", false;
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
    for (auto& k : deploymentKeys())
        if (const char* v = std::getenv(std::string(k.environment).c_str()); v && *v) set(k.key, v);
}

bool Deployment::applyAssignment(const std::string& assignment, std::string& error) {
    auto eq = assignment.find('=');
    std::string key = assignment.substr(0, eq);
    if (eq == std::string::npos || key.empty()) return error = "--set expects KEY=VALUE, got '" + assignment + "'", false;
    if (!known(key)) return error = "--set: unknown setting '" + key + "' (the keys are in data/deployment.json)", false;
    set(key, assignment.substr(eq + 1));
    return true;
}

}  // namespace pelora
