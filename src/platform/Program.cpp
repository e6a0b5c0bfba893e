/*
 * Runs the game from command line to exit status. runProgram calls start, then alternates step and
 * waitForNextFrame until step returns false, then calls finish. start parses the options, reads
 * the script, settles the folders, opens the store and the backend, layers the deployment settings
 * and builds the engine; it returns a status if the program should end there. What these calls
 * share lives in Running, and a signal handler asks the loop to stop through one flag.
 */
#include "platform/Program.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/Download.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Script.h"
#include "platform/ads/AdSimulation.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/TextRenderer.h"

namespace pelora {
namespace fs = std::filesystem;

namespace {

// The handler does nothing but set this flag, since little else is allowed inside one. step reads
// it at the start of each frame, so the normal exit path still saves the store.
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

// One row feeds the usage text, the manual page and the parser. A new row also needs a branch in
// parseOptions; without one the option is accepted and has no effect.
struct OptionSpec {
    const char* name;
    const char* arg;  // null: a flag
    const char* help;
};

const OptionSpec kOptions[] = {
    {"--content-url", "URL", "base address of the content server (default: the built content folder)"},
    {"--data-dir", "DIR", "the data folder: store, log, screenshots (default $XDG_DATA_HOME/pelora)"},
    {"--cache-dir", "DIR", "the bundle cache (default $XDG_CACHE_HOME/pelora)"},
    {"--lang", "CODE", "system language: ja, en, ko, pt, ru, es, zh-Hans, zh-Hant, zh, ar, de, fr, it"},
    {"--platform", "NAME", "android, ios or editor (default android)"},
    {"--ads", "MODE", "simulated ad networks: fill, nofill or off (default fill)"},
    {"--window", "WxH", "window size in pixels (default 450x800)"},
    {"--fullscreen", nullptr, "start in full screen"},
    {"--headless", nullptr, "no window; the clock steps one frame per update, as fast as it can"},
    {"--script", "FILE", "play a script; exit 0 when it ends, 1 when a line fails"},
    {"--scene", "FILE", "start with this scene design instead of the first scene of the build"},
    {"--set", "KEY=VALUE", "a deployment setting of data/deployment.json (repeatable)"},
    {"--check-content", "DIR", "list the names the game looks up that the pack at DIR lacks"},
    {"--version", nullptr, "print the version"},
    {"--help", nullptr, "this list"},
};

std::string envOr(const char* name, const std::string& def) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return v && *v ? v : def;
}

std::string defaultDir(const char* xdg, const char* fallback) {
    std::string base = envOr(xdg, "");
    // With the XDG variable unset and HOME=/h, the fallback ".local/share" gives
    // /h/.local/share/pelora.
    if (base.empty()) base = envOr("HOME", ".") + "/" + fallback;
    return base + "/pelora";
}

// An installed game keeps its data in share/pelora beside its bin/ folder (found from where the
// binary is, so that any prefix or a package unpacked anywhere works); a build in the checkout
// uses the checkout's data/ and the content pack built into build/content.
struct DataPlace {
    std::string root;        // scene designs, resources, deployment settings
    std::string contentUrl;  // the content pack the game loads unless told otherwise
    std::string icon;        // the window's icon
    std::string fonts;       // the game's own cut of its fonts (made by ./run and bench/build.sh)
};

DataPlace dataPlace() {
    std::error_code ec;
    // On Linux this link names the running binary, whatever the working directory is. If it cannot
    // be read, ec is set and the checkout's paths are used.
    fs::path bin = fs::read_symlink("/proc/self/exe", ec).parent_path();
    fs::path share = bin.parent_path() / "share";
    const std::string icon = "icons/hicolor/64x64/apps/pelora.png";
    DataPlace place;
    // The scene list decides: if it lies in share/pelora beside the binary's folder, the game
    // counts as installed.
    if (!ec && fs::is_regular_file(share / "pelora/scenes/build.json", ec)) {
        place = {(share / "pelora").string(), "file://" + (share / "pelora/content/").string(), (share / icon).string(),
                 (share / "pelora/fonts").string()};
    } else {
        place = {PELORA_SOURCE_DIR "/data", "file://" PELORA_SOURCE_DIR "/build/content/", (bin / icon).string(),
                 PELORA_SOURCE_DIR "/build/fonts"};
    }
    // PELORA_DATA moves only the game data; content, icon and fonts stay where they were found
    // above.
    place.root = envOr("PELORA_DATA", place.root);
    return place;
}

// The window as the player left it last time, unless the command line says otherwise.
void rememberedWindow(Store& store, Options& opt) {
    int w = store.GetInt(kWindowWidthKey, 0), h = store.GetInt(kWindowHeightKey, 0);
    // HasKey tells a first run from a bad value; without it, a store with no size yet would warn
    // about 0x0.
    if (!opt.windowGiven && store.HasKey(kWindowWidthKey)) {
        // The same bounds as --window. A stored size outside them is ignored and the current one
        // kept.
        if (w >= 100 && h >= 100 && w <= 16384 && h <= 16384) {
            opt.windowW = w;
            opt.windowH = h;
        } else {
            LogWarning("window: the remembered size " + std::to_string(w) + "x" + std::to_string(h) +
                       " is no window size; using " + std::to_string(opt.windowW) + "x" + std::to_string(opt.windowH));
        }
    }
    // This can only switch full screen on, and it applies even when --window was given.
    if (store.GetInt(kWindowFullScreenKey, 0) == 1) opt.fullscreen = true;
}

void rememberWindow(Store& store, const SdlBackend& window) {
    auto [w, h] = window.windowedSize();
    store.SetInt(kWindowWidthKey, w);
    store.SetInt(kWindowHeightKey, h);
    store.SetInt(kWindowFullScreenKey, window.fullscreen() ? 1 : 0);
}

std::vector<std::string> readBuildList(const std::string& sceneDir) {
    std::vector<std::string> list;
    std::ifstream in(sceneDir + "/build.json");
    // A missing list is no error here. start complains about the empty list, and only if --scene
    // was not given.
    if (!in) return list;
    try {
        Json j = Json::parse(in);
        // Entries that are not strings are skipped, and a document that is not an array gives an
        // empty list.
        if (j.is_array())
            for (auto& n : j)
                if (n.is_string()) list.push_back(n.get<std::string>());
    } catch (const std::exception& e) {
        LogError(sceneDir + "/build.json: " + e.what());
    }
    return list;
}

// A deployment setting that is a number of seconds; an empty one keeps `out`.
bool seconds(const Deployment& d, std::string_view key, bool whole, double& out, std::string& error) {
    const std::string& text = d.get(key);
    if (text.empty()) return true;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The end test refuses trailing text such as "10s". The range is tested in negated form so
    // that NaN fails too, as comparisons with it are false.
    if (*end != '\0' || !(v >= (whole ? 1 : 0.1) && v <= 3600) || (whole && v != std::floor(v))) {
        error = std::string(key) + " must be " + (whole ? "a whole number of seconds from 1" : "a number of seconds from 0.1") +
                " to 3600, not '" + text + "'";
        return false;
    }
    out = v;
    return true;
}

// How long a download may wait for its server, from the deployment settings.
bool downloadLimits(const Deployment& d, Download::Limits& limits, std::string& error) {
    // seconds writes doubles, so the whole-number limit passes through one. It starts from the
    // current limit, which therefore survives an empty setting.
    double stall = double(limits.stallSeconds);
    if (!seconds(d, "downloadConnectSeconds", false, limits.connectSeconds, error) ||
        !seconds(d, "downloadStallSeconds", true, stall, error))
        return false;
    // No fraction is lost in the cast, since a value read with whole set has none.
    limits.stallSeconds = long(stall);
    return true;
}

}  // namespace

std::string usageText() {
    std::ostringstream o;
    o << "usage: pelora [options]\n\n";
    for (auto& s : kOptions) {
        std::string left = std::string(s.name) + (s.arg ? std::string(" ") + s.arg : "");
        // Pads the left column to 22 characters: "--lang CODE" has 11 and gets 11 spaces. A longer
        // entry still gets one, so the help text does not run into it.
        o << "  " << left << std::string(left.size() < 22 ? 22 - left.size() : 1, ' ') << s.help << "\n";
    }
    o << "\nExit status: 0; 1 on a runtime failure; 2 on bad usage.\n";
    return o.str();
}

std::string versionText() { return std::string("pelora ") + PELORA_VERSION + "\n"; }

namespace {

// Text for roff: a leading dot or quote would start a request, a backslash an escape, and a
// hyphen in an option should print as a minus sign.
std::string roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    // Inserted after the loop, so that this backslash is not itself escaped. The sequence prints
    // nothing but keeps the dot or quote from coming first on the line.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace

std::string manPage() {
    std::ostringstream o;
    o << ".TH PELORA 6 \"\" \"pelora " << PELORA_VERSION << "\" \"Games\"\n"
      << ".SH NAME\npelora \\- Escape from Caf\\('e Pelora, a point\\-and\\-click escape game\n"
      << ".SH SYNOPSIS\n.B pelora\n[\\fIoptions\\fR]\n"
      << ".SH DESCRIPTION\n"
         "Locked in a coffee house of six rooms, the player taps things to look closer, collects items into a "
         "five\\-slot bar, combines and uses them, and opens locks and small puzzles until the front door "
         "opens; a bonus stage follows. Progress is saved after every meaningful action. Hints are unlocked by "
         "simulated rewarded videos, or at once in the edition without ads.\n"
         ".PP\nThe game runs in a window, or headless with a script that taps through it as a player would.\n"
      << ".SH OPTIONS\n";
    // Built from the same table as the usage text, so the two list the same options in the same
    // order.
    for (auto& spec : kOptions) {
        o << ".TP\n.B " << roff(spec.name);
        // The quotes keep the leading space and the argument's name together as one macro
        // argument.
        if (spec.arg) o << " \" \\fI" << roff(spec.arg) << "\\fR\"";
        o << "\n" << roff(spec.help) << "\n";
    }
    o << ".SH EXIT STATUS\n0 on success; 1 on a runtime failure, with a message that says what failed; "
         "2 on bad usage, with a one\\-line reason.\n"
      << ".SH FILES\n"
         ".TP\n.I $XDG_DATA_HOME/pelora/store.sqlite\nthe saved game and the settings\n"
         ".TP\n.I $XDG_DATA_HOME/pelora/pelora.log\nthe log of the last runs\n"
         ".TP\n.I $XDG_CACHE_HOME/pelora\nthe downloaded content bundles\n"
         ".TP\n.I share/pelora/deployment.json\nthe deployment settings of this edition (content server, ads)\n"
      << ".SH ENVIRONMENT\n"
         ".TP\n.B PELORA_CONTENT_URL\nthe content server's base address (\\-\\-content\\-url wins)\n"
         ".TP\n.B PELORA_ADS\nthe ad networks: fill, nofill or off (\\-\\-ads wins)\n"
         ".TP\n.B PELORA_DEPLOYMENT\nanother deployment settings file\n";
    return o.str();
}

// Accepts "--name value" and "--name=value" and stops at the first error, with options before it
// already written to out. A repeated option takes its last value, except --set, which collects
// them.
bool parseOptions(int argc, char** argv, std::span<const DeploymentKey> gameKeys, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], value;
        bool inlineValue = false;
        // Splits at the first '=' only, so "--set=ads=off" becomes "--set" with the value
        // "ads=off".
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            inlineValue = true;
        }
        const OptionSpec* spec = nullptr;
        for (auto& s : kOptions)
            if (a == s.name) spec = &s;
        if (!spec) {
            error = "unknown option '" + a + "' (see --help)";
            return false;
        }
        if (spec->arg && !inlineValue) {
            if (i + 1 >= argc) {
                error = a + " needs " + spec->arg;
                return false;
            }
            // Takes the next argument whatever it looks like, and moves i past it so that it is
            // not parsed as an option.
            value = argv[++i];
        } else if (!spec->arg && inlineValue) {
            error = a + " takes no value";
            return false;
        }
        // With empty values refused here, later code can read an empty string as "not given".
        if (spec->arg && value.empty()) {
            error = a + " needs " + spec->arg + ", got nothing";
            return false;
        }
        if (a == "--content-url") out.contentUrl = value;
        else if (a == "--data-dir") out.dataDir = value;
        else if (a == "--cache-dir") out.cacheDir = value;
        else if (a == "--lang") {
            if (parseLanguage(value) == SystemLanguage::Unknown) {
                error = "--lang: unknown language '" + value + "'";
                return false;
            }
            out.lang = value;
        } else if (a == "--platform") {
            Platform p;
            if (!parsePlatform(value, p)) {
                error = "--platform must be android, ios or editor, not '" + value + "'";
                return false;
            }
            out.platform = value;
        } else if (a == "--ads") {
            if (value != "fill" && value != "nofill" && value != "off") {
                error = "--ads must be fill, nofill or off, not '" + value + "'";
                return false;
            }
            out.ads = value;
        } else if (a == "--window") {
            int w = 0, h = 0;
            char x = 0, rest = 0;
            // Exactly three conversions must succeed. The fourth catches trailing text: "800x600"
            // gives 3 and passes, "800x600p" gives 4 and fails.
            if (std::sscanf(value.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 100 ||
                h < 100 || w > 16384 || h > 16384) {
                error = "--window must be WIDTHxHEIGHT (100 to 16384), not '" + value + "'";
                return false;
            }
            out.windowW = w;
            out.windowH = h;
            // Marks the size as chosen, so that rememberedWindow does not replace it with the
            // stored one.
            out.windowGiven = true;
        } else if (a == "--fullscreen") out.fullscreen = true;
        else if (a == "--headless") out.headless = true;
        else if (a == "--script") out.script = value;
        else if (a == "--scene") out.scene = value;
        else if (a == "--check-content") out.checkContent = value;
        else if (a == "--set") {
            // A throwaway copy tests the assignment, so a mistake is reported as bad usage before
            // anything starts. The text is kept and applied for real in readDeployment, once the
            // file and the environment have been read.
            Deployment probe(gameKeys);
            Download::Limits limits;
            if (!probe.applyAssignment(value, error)) return false;
            if (!downloadLimits(probe, limits, error)) return error = "--set: " + error, false;
            out.settings.push_back(value);
        }
        else if (a == "--help") out.help = true;
        else if (a == "--version") out.version = true;
    }
    return true;
}

namespace {

// Reads the script before anything starts: a bad line costs nothing. Empty when it is read (or
// there is none), else the exit status.
std::optional<int> readScript(const Options& opt, std::vector<ScriptLine>& script) {
    if (opt.script.empty()) return std::nullopt;
    // Tested on its own because opening a folder as a stream can succeed on Linux. It counts as
    // bad usage, 2, while an unreadable or faulty script gives 1.
    if (std::error_code ec; fs::is_directory(opt.script, ec)) {
        std::fprintf(stderr, "pelora: --script: %s is a folder, not a script file\n", opt.script.c_str());
        return 2;
    }
    std::ifstream in(opt.script);
    if (!in) {
        std::fprintf(stderr, "pelora: cannot read the script %s\n", opt.script.c_str());
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    if (!parseScript(ss.str(), script, error)) {
        std::fprintf(stderr, "pelora: %s:%s\n", opt.script.c_str(), error.c_str());
        return 1;
    }
    return std::nullopt;
}

// The window, or headless frames with --headless; null (with the message on stderr) when there
// is no display for the window.
std::unique_ptr<Backend> openBackend(const Options& opt, const DataPlace& place, HeadlessBackend*& headless,
                                     SdlBackend*& window) {
    if (opt.headless) {
        auto h = std::make_unique<HeadlessBackend>();
        // The caller owns the backend through the returned pointer; headless and window are plain
        // views of it, and only the one that matches the mode is set.
        headless = h.get();
        return h;
    }
    std::string error;
    TextRenderer::useCutFonts(place.fonts);
    auto sdl = SdlBackend::create(opt.windowW, opt.windowH, opt.fullscreen, error);
    if (!sdl) {
        std::fprintf(stderr,
                     "pelora: no display to open the game window on (%s).\n"
                     "Play headless with a script:   ./run --headless --script FILE\n"
                     "or start it under Xvfb:         xvfb-run -s \"-screen 0 1280x1024x24\" ./run\n",
                     error.c_str());
        return nullptr;
    }
    window = sdl.get();
    window->setIcon(place.icon);
    return sdl;
}

OperatingSystem::Settings systemSettings(const Options& opt, const std::string& dataDir, const std::string& cacheDir) {
    OperatingSystem::Settings os;
    // The option comes first, then the variables from LANGUAGE to LANG. The first one that is not
    // empty is used even if it names no known language, in which case the next line settles on
    // English.
    os.language = parseLanguage(!opt.lang.empty() ? opt.lang
                                                  : envOr("LANGUAGE", envOr("LC_ALL", envOr("LC_MESSAGES", envOr("LANG", "en")))));
    if (os.language == SystemLanguage::Unknown) os.language = SystemLanguage::English;
    // The result is not checked: parseOptions has vetted any --platform value, and text that names
    // no platform leaves the default, Android.
    parsePlatform(opt.platform, os.platform);
    os.dataPath = dataDir;
    os.cachePath = cacheDir;
    os.headless = opt.headless;
    return os;
}

// The deployment settings: the file (PELORA_DEPLOYMENT, else the game data's deployment.json),
// then the environment, then --set; the download limits and the content server they name. False
// with the message on stderr.
bool readDeployment(const Options& opt, const DataPlace& place, std::span<const DeploymentKey> gameKeys,
                    std::string& deploymentFile, Engine::Settings& es) {
    std::string error;
    deploymentFile = envOr("PELORA_DEPLOYMENT", place.root + "/deployment.json");
    es.deployment = Deployment(gameKeys);
    if (!es.deployment.loadFile(deploymentFile, error)) {
        std::fprintf(stderr, "pelora: deployment settings: %s\n", error.c_str());
        return false;
    }
    es.deployment.applyEnvironment();
    // The error is not looked at, because each assignment already passed the trial in
    // parseOptions.
    for (auto& assignment : opt.settings) es.deployment.applyAssignment(assignment, error);
    Download::Limits limits;
    // Checked again here, since the file and the environment may have set limits that the trial on
    // --set did not see.
    if (!downloadLimits(es.deployment, limits, error)) {
        std::fprintf(stderr, "pelora: deployment settings: %s\n", error.c_str());
        return false;
    }
    Download::setLimits(limits);
    // The pack that came with the game (or that the builder made beside the build), unless a
    // deployment names its server.
    es.contentUrl = !opt.contentUrl.empty()                   ? opt.contentUrl
                    : !es.deployment.get("contentUrl").empty() ? es.deployment.get("contentUrl")
                                                               : place.contentUrl;
    if (es.contentUrl.back() != '/') es.contentUrl += '/';
    return true;
}

// The simulated ad networks' settings: --ads wins over the deployment's "ads" (an edition without
// ad networks says "off" there), then the test settings file PELORA_AD_SETTINGS names. False with
// the message on stderr.
bool adSettings(const Options& opt, const Deployment& deployment, const std::string& deploymentFile, bool hasWindow,
                ads::AdSettings& out) {
    std::string error;
    const std::string& deployedAds = deployment.get("ads");
    // With neither --ads nor a deployed value, the mode is "fill".
    if (!ads::AdSettings::forMode(!opt.ads.empty() ? opt.ads : !deployedAds.empty() ? deployedAds : "fill", hasWindow,
                                  out, error)) {
        std::fprintf(stderr, "pelora: deployment settings: %s: \"ads\": %s\n", deploymentFile.c_str(), error.c_str());
        return false;
    }
    // Read after the mode has filled out, so the file works on top of the mode's settings.
    if (std::string file = envOr("PELORA_AD_SETTINGS", ""); !file.empty() && !out.readFile(file, hasWindow, error)) {
        std::fprintf(stderr, "pelora: PELORA_AD_SETTINGS: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Declared in the order they are made, so they go in the reverse one: the script runner and the
// ad networks before the engine, the engine before the backend and the store.
struct Program::Running {
    Options opt;
    std::string dataDir;
    Store store;
    std::unique_ptr<Backend> backend;
    // This and window are views into backend, not owners. At most one of them is set.
    HeadlessBackend* headless = nullptr;
    SdlBackend* window = nullptr;
    std::unique_ptr<OperatingSystem> system;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ads::AdSimulation> adNetworks;
    std::unique_ptr<ScriptRunner> runner;
    std::vector<InputEvent> events;
    // The backend's time at the latest frame, from which step takes the elapsed time and
    // waitForNextFrame the next deadline.
    double last = 0;
    int status = 0;
};

Program::Program(ProgramHooks hooks) : hooks_(std::move(hooks)) {}
// Defined after Running, because deleting it through the smart pointer needs the complete type.
Program::~Program() = default;

// Returns an exit status when the program should end here, after help, a content check or a
// failure, and nothing when the loop may run. step and finish rely on the latter, as they use the
// backend and the engine unchecked.
std::optional<int> Program::start(int argc, char** argv) {
    run_ = std::make_unique<Running>();
    Options& opt = run_->opt;
    std::string error;
    if (!parseOptions(argc, argv, hooks_.deploymentKeys, opt, error)) {
        std::fprintf(stderr, "pelora: %s\n", error.c_str());
        return 2;
    }
    // Handled before any folder, log file or store is touched, so asking for help leaves nothing
    // behind. The options are parsed first, so a bad one still wins over --help.
    if (opt.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::fputs(versionText().c_str(), stdout);
        return 0;
    }
    // Switched on before the log file exists, so that messages from the steps in between are seen.
    setLogToStderr(true);
    if (!opt.checkContent.empty()) {
        if (!hooks_.checkContent) {
            std::fprintf(stderr, "pelora: --check-content: this build has no content checker\n");
            return 1;
        }
        return hooks_.checkContent(opt, opt.checkContent);
    }
    std::vector<ScriptLine> script;
    if (auto status = readScript(opt, script)) return status;

    std::string& dataDir = run_->dataDir;
    dataDir = opt.dataDir.empty() ? defaultDir("XDG_DATA_HOME", ".local/share") : opt.dataDir;
    std::string cacheDir = opt.cacheDir.empty() ? defaultDir("XDG_CACHE_HOME", ".cache") : opt.cacheDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // An existing folder is no error for create_directories; the second test catches a path that
    // is something other than a folder.
    if (ec || !fs::is_directory(dataDir)) {
        std::fprintf(stderr, "pelora: cannot use the data folder %s: %s\n", dataDir.c_str(), ec.message().c_str());
        return 1;
    }
    fs::create_directories(cacheDir, ec);
    // A log file that cannot be opened costs only a warning, unlike the data folder, without which
    // the start ends.
    if (!setLogFile(dataDir + "/pelora.log", std::string("pelora ") + PELORA_VERSION))
        LogWarning("cannot write the log file " + dataDir + "/pelora.log");
    const DataPlace place = dataPlace();
    // Opened before the window is made, because the remembered size and full-screen state are read
    // from it and go into opt, which openBackend uses.
    run_->store.open(dataDir + "/store.sqlite");
    if (!opt.headless) rememberedWindow(run_->store, opt);

    run_->backend = openBackend(opt, place, run_->headless, run_->window);
    if (!run_->backend) return 1;
    Backend& backend = *run_->backend;
    const OperatingSystem::Settings os = systemSettings(opt, dataDir, cacheDir);
    run_->system = std::make_unique<OperatingSystem>(os, backend);

    Engine::Settings es;
    es.sceneDir = place.root + "/scenes";
    es.resourceDir = place.root + "/resources";
    es.buildList = readBuildList(es.sceneDir);
    std::string deploymentFile;
    if (!readDeployment(opt, place, hooks_.deploymentKeys, deploymentFile, es)) return 1;
    run_->engine = std::make_unique<Engine>(es, backend, run_->store, *run_->system);
    Engine& engine = *run_->engine;
    // Any value that is not empty turns the trace on, "0" included.
    engine.setInputTrace(!envOr("PELORA_TRACE_INPUT", "").empty());
    // Sounds end on the engine's clock, so a clip's length means the same headless and in the window.
    if (run_->headless) run_->headless->setAudioClock([&engine] { return engine.time().unscaledTime; });
    if (run_->window) run_->window->setAudioClock([&engine] { return engine.time().unscaledTime; });

    ads::AdSettings ads;
    if (!adSettings(opt, es.deployment, deploymentFile, backend.hasWindow(), ads)) return 1;
    run_->adNetworks = std::make_unique<ads::AdSimulation>(engine, ads);  // after the engine: it goes first
    Log(std::string("pelora ") + PELORA_VERSION + ": language " + languageName(os.language) + ", platform " +
        platformName(os.platform) + ", data folder " + dataDir + ", game data " + place.root + ", content " +
        es.contentUrl);

    try {
        // --scene wins over the build list, whose first entry is otherwise the starting scene.
        if (!opt.scene.empty()) engine.loadSceneFile(opt.scene);
        else if (!es.buildList.empty()) engine.startScene(es.buildList.front());
        else {
            std::fprintf(stderr, "pelora: no scenes: %s/build.json lists none\n", es.sceneDir.c_str());
            return 1;
        }
    } catch (const SceneDesignError& e) {
        std::fprintf(stderr, "pelora: %s\n", e.what());
        return 1;
    }

    if (!opt.script.empty()) run_->runner = std::make_unique<ScriptRunner>(engine, std::move(script), opt.script);
    // Installed at the end of the start, so until then an interrupt ends the process in the
    // default way. From here on it leads through step to finish.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Taken last, so that the time spent loading does not count towards the first frame.
    run_->last = backend.now();
    return std::nullopt;
}

// One frame: run the script, queue the input, advance the engine, draw. Returns false when the
// loop should end, with the reason left in status, which stays 0 for a signal, a finished script
// or a quit request.
bool Program::step() {
    Running& r = *run_;
    if (gStop) return false;
    if (r.runner) {
        // Ticked ahead of the engine's step. When the script is done or has failed, the engine is
        // not stepped again.
        auto state = r.runner->tick();
        if (state == ScriptRunner::State::Failed) {
            // Once on stderr, and in the log file for later.
            setLogToStderr(false);
            LogError(r.runner->failure());
            setLogToStderr(true);
            std::fprintf(stderr, "%s\n", r.runner->failure().c_str());
            r.status = 1;
            return false;
        }
        if (state == ScriptRunner::State::Done) return false;
    }
    // The vector is kept between frames to reuse its memory, so it must be emptied before polling.
    r.events.clear();
    r.backend->pollEvents(r.events);
    for (auto& e : r.events) r.engine->queueInput(e);
    double now = r.backend->now();
    // With the input traced, a frame that came late says by how much: the taps in it waited.
    if (r.engine->inputTrace() && now - r.last > 0.25)
        Log("input: frame " + std::to_string(r.engine->time().frameCount + 1) + " began " +
            std::to_string(int((now - r.last) * 1000)) + " ms after the last");
    // The engine gets the time since the previous step by the backend's clock; last moves on only
    // after this call, which still needs the old value.
    r.engine->step(now - r.last);
    r.last = now;
    // Looked at before quitRequested, so a fatal error is reported and sets the status even if a
    // quit was asked for in the same frame.
    if (!r.engine->fatalError().empty()) {
        std::fprintf(stderr, "pelora: %s\n", r.engine->fatalError().c_str());
        r.status = 1;
        return false;
    }
    if (r.engine->quitRequested()) return false;
    if (r.backend->hasWindow()) r.engine->presentIfChanged();
    return true;
}

void Program::waitForNextFrame() {
    Running& r = *run_;
    // At least 1, since a rate of 0 would divide by zero below and a negative one would give a
    // deadline in the past. Headless with no download under way, the function does not wait at
    // all.
    const int fps = std::max(1, r.engine->time().targetFrameRate);
    if (r.backend->hasWindow()) {
        // Keep the update rate; sleep the rest of the frame.
        r.backend->sleepUntil(r.last + 1.0 / fps);
    } else if (Download::inFlight() > 0) {
        // Headless frames wait for the network: a frame lasts at least its real duration while
        // something downloads.
        std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / fps));
    }
}

int Program::finish() {
    Running& r = *run_;
    // Must come before Save, so that the window's size and state are written with the rest.
    if (r.window) rememberWindow(r.store, *r.window);
    // A failed save turns a status of 0 into 1 but leaves an earlier failure code as it is.
    if (!r.store.Save()) r.status = r.status ? r.status : 1;
    Log("pelora: quit");
    return r.status;
}

void settleTimeZone() {
    // A time zone the user has chosen is kept; only an unset TZ is pointed at the system's zone
    // file.
    if (!std::getenv("TZ")) setenv("TZ", ":/etc/localtime", 0);
}

int runProgram(int argc, char** argv, const ProgramHooks& hooks) {
    // Done before the program starts anything, because setenv must not run while another thread
    // reads the environment.
    settleTimeZone();
    Program program(hooks);
    // A status from start skips the loop and finish, so neither the window's state nor the store
    // is saved on that path.
    if (auto status = program.start(argc, argv)) return *status;
    while (program.step()) program.waitForNextFrame();
    return program.finish();
}

}  // namespace pelora
