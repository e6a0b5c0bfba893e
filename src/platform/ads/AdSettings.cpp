/*
 * Turns a mode word or a JSON text into the answers the simulated networks give, and refuses
 * whatever it does not know. readFile loads the text for readJson, which parses it, lets a "mode"
 * key rebuild the settings through forMode and hands the other keys to a Reader. Changes go into a
 * local copy that replaces the object only when the whole text was accepted. The names from
 * networkName and formatName double as the JSON keys, so changing one changes the file format.
 */
#include "platform/ads/AdSettings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace pelora::ads {

namespace {

using Json = nlohmann::json;

constexpr double kWindowLatency = 0.4;  // a phone on a good connection
// The upper limits are inclusive, and a larger value is an error rather than being clamped.
constexpr double kMaxLatency = 120;
constexpr double kMaxShowSeconds = 600;

// network() walks this list to match keys, so a new Format has to be added here as well or its key
// is reported as unknown.
constexpr Format kAllFormats[] = {Format::Rewarded, Format::Interstitial, Format::AppOpen, Format::Banner,
                                  Format::Native};

// Checks JSON values and writes them through references. A method that returns false has filled
// error, so callers stop at the first bad value; what was written before that stays written, which
// is why readJson works on a copy.
struct Reader {
    std::string label;
    std::string error;

    // Returns false so that a check can end with it. With the label a.json, where "mode" gives
    // "a.json: mode: ..." and an empty where gives "a.json: ...".
    bool fail(const std::string& where, const std::string& what) {
        error = label + ": " + (where.empty() ? "" : where + ": ") + what;
        return false;
    }

    bool flag(const Json& j, const std::string& where, bool& out) {
        if (!j.is_boolean()) return fail(where, "expects true or false, got " + j.dump());
        out = j.get<bool>();
        return true;
    }

    bool seconds(const Json& j, const std::string& where, double max, double& out) {
        // The type test has to come first, because get<double>() throws on a string or an object.
        if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < 0 || j.get<double>() > max)
            return fail(where, "expects seconds from 0 to " + std::to_string(int(max)) + ", got " + j.dump());
        out = j.get<double>();
        return true;
    }

    // Fields that are not named keep their value: {"fill": false} over a latency of 0.4 leaves the
    // 0.4.
    bool format(const Json& j, const std::string& where, FormatSettings& out) {
        if (!j.is_object()) return fail(where, "expects an object like {\"fill\": true, \"latency\": 0.5}");
        for (auto& [k, v] : j.items()) {
            std::string at = where + "." + k;
            bool ok = k == "fill"          ? flag(v, at, out.fill)
                      : k == "loadFailure" ? flag(v, at, out.loadFailure)
                      : k == "showFailure" ? flag(v, at, out.showFailure)
                      : k == "latency"
                          ? seconds(v, at, kMaxLatency, out.latency)
                          : fail(where, "unknown field '" + k + "' (fill, loadFailure, showFailure, latency)");
            if (!ok) return false;
        }
        return true;
    }

    // With {"all": {"latency": 1}, "banner": {"latency": 2}} the banner ends at 2 and the other
    // served formats at 1.
    bool network(const Json& j, Network n, AdSettings& s) {
        std::string where = networkName(n);
        if (!j.is_object()) return fail(where, "expects an object of formats");
        // "all" first, so that a format named beside it wins whatever the order in the file.
        if (j.contains("all"))
            for (Format f : kAllFormats)
                if (serves(n, f) && !format(j["all"], where + ".all", s.at(n, f))) return false;
        for (auto& [k, v] : j.items()) {
            if (k == "all") continue;
            const Format* found = nullptr;
            // Iterates by reference because found keeps the address, which must point into
            // kAllFormats and not at a loop variable.
            for (const Format& f : kAllFormats)
                if (k == formatName(f) && serves(n, f)) found = &f;
            if (!found) {
                std::string known;
                for (Format f : kAllFormats)
                    if (serves(n, f)) known += std::string(known.empty() ? "" : ", ") + formatName(f);
                return fail(where, "unknown format '" + k + "' (all, " + known + ")");
            }
            if (!format(v, where + "." + k, s.at(n, *found))) return false;
        }
        return true;
    }
};

}  // namespace

const char* networkName(Network n) { return n == Network::AdMob ? "admob" : "adfurikun"; }

const char* formatName(Format f) {
    switch (f) {
        case Format::Rewarded:
            return "rewarded";
        case Format::Interstitial:
            return "interstitial";
        case Format::AppOpen:
            return "appOpen";
        case Format::Banner:
            return "banner";
        case Format::Native:
            return "native";
    }
    return "?";
}

bool serves(Network n, Format f) { return n == Network::AdMob || (f != Format::AppOpen && f != Format::Native); }

bool AdSettings::forMode(const std::string& mode, bool window, AdSettings& out, std::string& error) {
    // Starts from the defaults, so on success out loses all it held; on an unknown mode it is left
    // as it was.
    AdSettings s;
    FormatSettings every;
    every.latency = window ? kWindowLatency : 0;
    if (mode == "fill") {
    } else if (mode == "nofill") {
        every.fill = false;
    } else if (mode == "off") {
        s.off = true;
        every.latency = 0;
    } else {
        error = "the ad mode must be fill, nofill or off, not '" + mode + "'";
        return false;
    }
    s.setAll(every);
    s.handOverBeforeReturning = !window;
    out = s;
    return true;
}

bool AdSettings::readJson(const std::string& text, const std::string& label, bool window, std::string& error) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        error = label + ": bad JSON: " + e.what();
        return false;
    }
    Reader r{label, {}};
    AdSettings s = *this;
    auto done = [&](bool ok) {
        if (!ok) {
            error = r.error;
            return false;
        }
        *this = s;
        return true;
    };
    if (!root.is_object()) return done(r.fail("", "expects a JSON object"));
    // The mode first: it is the ground the other keys change.
    if (root.contains("mode")) {
        const Json& m = root["mode"];
        // The type is tested before get, which would throw. A valid mode replaces the whole copy,
        // so a showSeconds of 10 set earlier returns to 5 unless this text sets it again.
        std::string why;
        if (!m.is_string() || !forMode(m.get<std::string>(), window, s, why))
            return done(r.fail("mode", "expects \"fill\", \"nofill\" or \"off\", got " + m.dump()));
    }
    for (auto& [k, v] : root.items()) {
        bool ok = true;
        if (k == "mode") continue;
        if (k == "showSeconds")
            ok = r.seconds(v, k, kMaxShowSeconds, s.showSeconds);
        else if (k == "nativeImage")
            ok = r.flag(v, k, s.nativeImage);
        else if (k == "nativeAdChoicesLogo")
            ok = r.flag(v, k, s.nativeAdChoicesLogo);
        else if (k == networkName(Network::AdMob))
            ok = r.network(v, Network::AdMob, s);
        else if (k == networkName(Network::Adfurikun))
            ok = r.network(v, Network::Adfurikun, s);
        else
            ok = r.fail("", "unknown field '" + k +
                                "' (mode, showSeconds, nativeImage, nativeAdChoicesLogo, admob, adfurikun)");
        if (!ok) return done(false);
    }
    return done(true);
}

bool AdSettings::readFile(const std::string& path, bool window, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the ad settings";
        return false;
    }
    std::stringstream ss;
    // An empty file gives an empty text, which readJson reports as bad JSON.
    ss << in.rdbuf();
    return readJson(ss.str(), path, window, error);
}

}  // namespace pelora::ads
