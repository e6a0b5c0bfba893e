#pragma once
#include <array>
#include <string>

namespace pelora::ads {

// The primary network ("AdMob" in the game's logs) and the second one ("Adfurikun").
enum class Network { AdMob, Adfurikun };
enum class Format { Rewarded, Interstitial, AppOpen, Banner, Native };
inline constexpr int kNetworks = 2;
inline constexpr int kFormats = 5;

const char* networkName(Network n);  // "admob", "adfurikun"
const char* formatName(Format f);    // "rewarded", "interstitial", "appOpen", "banner", "native"
// The formats a network serves: the second network has no app-open or native ads.
bool serves(Network n, Format f);

// How one network answers for one format.
struct FormatSettings {
    bool fill = true;          // false: every request comes back with "no fill"
    bool loadFailure = false;  // true: every request fails with a network error
    bool showFailure = false;  // true: every show fails to open
    double latency = 0;        // seconds from a request to its answer
    friend bool operator==(const FormatSettings&, const FormatSettings&) = default;
};

// What the simulated networks do. `--ads fill|nofill|off` picks a starting point; a settings
// file (JSON, see readFile) changes any part of it; tests set the fields directly.
struct AdSettings {
    // Off: no network is there at all. Loads fail at once, nothing is drawn.
    bool off = false;
    // How long a full-screen ad runs: the countdown of the overlay in the window; headless the
    // ad completes after this much game time.
    double showSeconds = 5;
    // A request without latency waits until the worker has handed its answer to the main loop,
    // so that the answer runs in the very next frame however fast the frames go (headless runs
    // and their scripts). Off, the worker answers while the main loop goes on, as on a phone.
    bool handOverBeforeReturning = false;
    // What native ads carry besides their headline.
    bool nativeImage = true;
    bool nativeAdChoicesLogo = true;

    FormatSettings& at(Network n, Format f) { return formats_[size_t(n) * kFormats + size_t(f)]; }
    const FormatSettings& at(Network n, Format f) const { return formats_[size_t(n) * kFormats + size_t(f)]; }
    // Sets every format of every network.
    void setAll(const FormatSettings& s) { formats_.fill(s); }

    // "fill": every request fills; "nofill": none does; "off": no network. In the window the
    // answers take a moment, as on a phone; headless they come at once, in the next frame.
    static bool forMode(const std::string& mode, bool window, AdSettings& out, std::string& error);

    // Applies a settings file over these settings. Keys, all optional:
    //   {"mode": "fill" | "nofill" | "off", "showSeconds": 5, "nativeImage": true,
    //    "nativeAdChoicesLogo": true,
    //    "admob":     {"all": {...}, "rewarded": {...}, "interstitial": {...}, "appOpen": {...},
    //                  "banner": {...}, "native": {...}},
    //    "adfurikun": {"all": {...}, "rewarded": {...}, "interstitial": {...}, "banner": {...}}}
    // where each {...} is {"fill": bool, "loadFailure": bool, "showFailure": bool, "latency": seconds}.
    // On a bad file nothing changes and error says what and where.
    bool readJson(const std::string& text, const std::string& label, bool window, std::string& error);
    bool readFile(const std::string& path, bool window, std::string& error);

    friend bool operator==(const AdSettings&, const AdSettings&) = default;

private:
    std::array<FormatSettings, size_t(kNetworks* kFormats)> formats_{};
};

}  // namespace pelora::ads
