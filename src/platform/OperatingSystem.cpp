/*
 * Answers the game's questions to the system and carries out its requests. Language and platform
 * names are converted in both directions by free functions, with the parsers built on the name
 * functions. The class takes its fixed answers from its settings, passes screen and clipboard work
 * to the backend, and starts the desktop's opener for web addresses. It also keeps the list of
 * low-memory listeners and the record of addresses it was asked to open.
 */
#include "platform/OperatingSystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/Backend.h"
#include "platform/Log.h"

extern char** environ;

namespace pelora {

// parseLanguage compares against these names, so changing one changes what it accepts.
const char* languageName(SystemLanguage l) {
    switch (l) {
        case SystemLanguage::Arabic: return "Arabic";
        case SystemLanguage::Chinese: return "Chinese";
        case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
        case SystemLanguage::English: return "English";
        case SystemLanguage::French: return "French";
        case SystemLanguage::German: return "German";
        case SystemLanguage::Italian: return "Italian";
        case SystemLanguage::Japanese: return "Japanese";
        case SystemLanguage::Korean: return "Korean";
        case SystemLanguage::Portuguese: return "Portuguese";
        case SystemLanguage::Russian: return "Russian";
        case SystemLanguage::Spanish: return "Spanish";
        case SystemLanguage::Unknown: return "Unknown";
    }
    return "Unknown";
}

SystemLanguage parseLanguage(const std::string& text) {
    std::string t;
    for (char c : text) t += char(std::tolower(static_cast<unsigned char>(c)));
    // Drops the encoding and modifier of a locale: "ja_JP.UTF-8" is "ja_jp" at this point, and its
    // part before the underscore later matches "ja".
    if (auto dot = t.find_first_of(".@"); dot != std::string::npos) t.resize(dot);
    std::replace(t.begin(), t.end(), '-', '_');
    // Walks the enum by number, so Unknown must stay its last value, or the languages after it
    // would not be found by name.
    for (int i = 0; i <= int(SystemLanguage::Unknown); ++i) {
        std::string n = languageName(SystemLanguage(i));
        std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (t == n) return SystemLanguage(i);
    }
    // Splits at the first underscore: "zh_hant" gives "zh" and "hant". Without one, the whole text
    // is the language and the region is empty.
    std::string lang = t.substr(0, t.find('_'));
    std::string region = t.find('_') == std::string::npos ? "" : t.substr(t.find('_') + 1);
    if (lang == "zh") {
        if (region == "hant" || region == "tw" || region == "hk" || region == "mo") return SystemLanguage::ChineseTraditional;
        if (region == "hans" || region == "cn" || region == "sg") return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    // "c" and "posix" are the names of the default locale, so a system with no language set up
    // counts as English.
    static const std::pair<const char*, SystemLanguage> codes[] = {
        {"ar", SystemLanguage::Arabic},   {"en", SystemLanguage::English},    {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},   {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},   {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},
        {"es", SystemLanguage::Spanish},  {"c", SystemLanguage::English},     {"posix", SystemLanguage::English},
    };
    for (auto& [code, l] : codes)
        if (lang == code) return l;
    return SystemLanguage::Unknown;
}

const char* platformName(Platform p) {
    switch (p) {
        case Platform::Android: return "android";
        case Platform::IPhonePlayer: return "ios";
        case Platform::Editor: return "editor";
    }
    return "android";
}

bool parsePlatform(const std::string& text, Platform& out) {
    // Searching through platformName keeps the spellings in one place. out is written only on a
    // match.
    for (Platform p : {Platform::Android, Platform::IPhonePlayer, Platform::Editor})
        if (text == platformName(p)) return out = p, true;
    return false;
}

Vec2 OperatingSystem::screenSize() const { return backend_.screenSize(); }

Rect OperatingSystem::safeArea() const {
    Vec2 s = screenSize();
    // Starts at the origin and covers the whole screen, with no insets.
    return {0, 0, s.x, s.y};
}

bool OperatingSystem::OpenURL(const std::string& url) {
    auto lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    // Refuses control characters; bytes from 0x80 up pass, so UTF-8 text in an address is allowed.
    bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (!web || !clean) {
        LogError("OpenURL refused (only http and https addresses are opened): " + url);
        return false;
    }
    // Recorded before the launch, so openedUrls also lists addresses opened headless and those
    // whose opener failed to start, but not refused ones.
    opened_.push_back(url);
    if (settings_.headless) {
        Log("OpenURL: " + url);
        return true;
    }
#ifdef __EMSCRIPTEN__
    // A new tab, which gets no handle on the game's page. The address goes over as a string
    // argument, never as script text.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
    Log("OpenURL: " + url);
    return true;
#else
    // Straight to the desktop's opener, no shell in between: the address is one argument.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        LogError("OpenURL: cannot start xdg-open for " + url + ": " + std::strerror(errno));
        return false;
    }
    Log("OpenURL: " + url);
    // xdg-open returns at once; reap the earlier ones without blocking the game.
    spawned_.push_back(pid);
    // waitpid gives 0 for a child still running, which stays listed; one that has ended, or that
    // cannot be waited for, is dropped. Without this call ended children would remain as zombies.
    std::erase_if(spawned_, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    return true;
#endif
}

void OperatingSystem::Share(const std::string& text, const std::string& url, const std::string& imagePath) {
    std::string all = text;
    // The space is added only when there is text before the address.
    if (!url.empty()) all += (all.empty() ? "" : " ") + url;
    backend_.setClipboard(all);
    Log("share: text copied to the clipboard: " + all);
    if (!imagePath.empty()) Log("share: picture " + imagePath);
}

void OperatingSystem::RequestTrackingAuthorization(std::function<void(bool)> done) {
    // The answer comes before this function returns, so the caller must be ready for it by then.
    // An empty callback is skipped.
    if (done) done(true);
}

int OperatingSystem::onLowMemory(std::function<void()> f) {
    lowMemory_.push_back({nextId_, std::move(f)});
    // Returns the id just stored and moves on, so ids are not used twice.
    return nextId_++;
}

void OperatingSystem::removeLowMemory(int id) {
    std::erase_if(lowMemory_, [id](auto& p) { return p.first == id; });
}

void OperatingSystem::raiseLowMemory() {
    Log("low-memory warning");
    // Iterates over a copy, so a listener may add or remove listeners during the call. One removed
    // midway is still called this time, and one added waits for the next warning.
    auto listeners = lowMemory_;
    for (auto& [id, f] : listeners) f();
}

}  // namespace pelora
