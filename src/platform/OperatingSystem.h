#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace pelora {

class Backend;

enum class SystemLanguage {
    Arabic, Chinese, ChineseSimplified, ChineseTraditional, English, French, German, Italian,
    Japanese, Korean, Portuguese, Russian, Spanish, Unknown
};
const char* languageName(SystemLanguage l);
// "ja", "ja_JP.UTF-8", "zh-Hant", "zh_TW", "Japanese", ... Unknown when it names nothing known.
SystemLanguage parseLanguage(const std::string& text);

enum class Platform { Android, IPhonePlayer, Editor };
const char* platformName(Platform p);
bool parsePlatform(const std::string& text, Platform& out);

// What the game asks of the operating system.
class OperatingSystem {
public:
    struct Settings {
        SystemLanguage language = SystemLanguage::English;
        Platform platform = Platform::Android;
        std::string dataPath;   // the persistent data folder
        std::string cachePath;  // where downloaded bundles are kept
        bool headless = true;
    };
    OperatingSystem(Settings s, Backend& backend) : settings_(std::move(s)), backend_(backend) {}

    SystemLanguage systemLanguage() const { return settings_.language; }
    Platform platform() const { return settings_.platform; }
    const std::string& persistentDataPath() const { return settings_.dataPath; }
    const std::string& cachePath() const { return settings_.cachePath; }
    Vec2 screenSize() const;
    // The part of the screen not covered by notches and bars: the whole screen on the desktop.
    Rect safeArea() const;

    // Opens an http or https address in the browser, started without a shell; anything else
    // is refused with an error in the log. Headless, the address is only logged.
    bool OpenURL(const std::string& url);
    // The share sheet: on the desktop the text goes to the clipboard and the log, the picture's
    // path to the log.
    void Share(const std::string& text, const std::string& url, const std::string& imagePath);
    // The tracking-permission prompt: nothing to ask on the desktop; answers "authorized".
    void RequestTrackingAuthorization(std::function<void(bool)> done);

    // The low-memory warning: listeners are called on the main thread.
    int onLowMemory(std::function<void()> f);
    void removeLowMemory(int id);
    void raiseLowMemory();

    // Asks the runtime to collect memory: on the desktop, unused decoded pictures are dropped.
    std::function<void()> collectMemory;
    const std::vector<std::string>& openedUrls() const { return opened_; }

private:
    Settings settings_;
    Backend& backend_;
    std::vector<std::pair<int, std::function<void()>>> lowMemory_;
    int nextId_ = 1;
    std::vector<std::string> opened_;
    std::vector<int> spawned_;
};

}  // namespace pelora
