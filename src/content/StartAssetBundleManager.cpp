#include "content/StartAssetBundleManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/Download.h"
#include "platform/Engine.h"
#include "platform/Instance.h"
#include "platform/Log.h"

namespace pelora {

namespace {

// The game lower-cases with the fixed culture "en-US" in some lookups and with the device's
// culture in others. Our names are ASCII (the builder makes them so), and for ASCII both are
// the same plain A-Z to a-z, which is also how the bundle lists its paths.
std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::string fileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string stemOf(const std::string& fileName) { return fileName.substr(0, fileName.rfind('.')); }

// Sits on the object of the loading label or bar. The manager outlives the loading scene; when
// the label's object goes with its scene, this tells the manager so it never writes into it.
class ViewWatch : public Behaviour {
    PELORA_BEHAVIOUR(ViewWatch)
public:
    std::weak_ptr<StartAssetBundleManager*> manager;
    const void* part = nullptr;
    ~ViewWatch() override { tell(); }
    void OnDestroy() override { tell(); }

private:
    void tell() {
        if (auto m = manager.lock(); m && *m) (*m)->forgetView(part);
        manager.reset();
    }
};
void ViewWatch::describe(ClassBuilder<ViewWatch>&) {}

GameObject* ownerOf(const std::vector<std::unique_ptr<GameObject>>& objects, const void* part) {
    for (const auto& o : objects) {
        if (o->text() == part || o->slider() == part) return o.get();
        if (GameObject* found = ownerOf(o->children(), part)) return found;
    }
    return nullptr;
}

}  // namespace

StartAssetBundleManager* StartAssetBundleManager::remembered_ = nullptr;

StartAssetBundleManager::StartAssetBundleManager()
    : self_(std::make_shared<StartAssetBundleManager*>(this)) {}

StartAssetBundleManager::~StartAssetBundleManager() {
    *self_ = nullptr;
    if (remembered_ == this) remembered_ = nullptr;
}

void StartAssetBundleManager::describe(ClassBuilder<StartAssetBundleManager>& c) {
    c.field("baseContentUrl", &StartAssetBundleManager::baseContentUrl)
        .field("ProJectName", &StartAssetBundleManager::ProJectName)
        .field("isCSVLoad", &StartAssetBundleManager::isCSVLoad)
        .field("isMovieLoad", &StartAssetBundleManager::isMovieLoad)
        .field("loadingText", &StartAssetBundleManager::loadingText)
        .field("slider", &StartAssetBundleManager::slider)
        .field("targetPath", &StartAssetBundleManager::targetPath)
        .field("bundleUrl", &StartAssetBundleManager::bundleUrl)
        .field("isSpriteLoad", &StartAssetBundleManager::isSpriteLoad)
        .field("isSoundLoad", &StartAssetBundleManager::isSoundLoad)
        .field("isMovieLoaded", &StartAssetBundleManager::isMovieLoaded)
        .op("UnloadAssetBundle", &StartAssetBundleManager::UnloadAssetBundle);
}
PELORA_REGISTER(StartAssetBundleManager);

StartAssetBundleManager* StartAssetBundleManager::Instance() {
    return findInstance(remembered_, "AssetBundleManager Instance Error");
}

// ---- lifecycle ----

void StartAssetBundleManager::Start() {
    StartAssetBundleManager* other = remembered_;
    if (other && other != this && engine().alive(other) && !other->gameObject().destroyed) {
        // The loading scene brings a manager each time it is entered; the first one keeps the
        // content, and the newcomer's label and bar are the ones on screen now.
        Log("StartAssetBundleManager: a manager already holds the content; this copy hands over its label and "
            "bar and goes");
        if (loadingText) other->loadingText = loadingText;
        if (slider) other->slider = slider;
        other->watchViews();
        engine().Destroy(&gameObject());
        return;
    }
    remembered_ = this;
    engine().DontDestroyOnLoad(gameObject());
    // The deployment's address (the program's --content-url, or the content built beside it)
    // wins over what the scene design says.
    if (!engine().settings().contentUrl.empty()) baseContentUrl = engine().settings().contentUrl;
    if (const std::string& project = engine().settings().deployment.get("projectName"); !project.empty())
        ProJectName = project;
    if (baseContentUrl.empty() || baseContentUrl.back() != '/')
        LogWarning("StartAssetBundleManager: the base content URL '" + baseContentUrl +
                   "' does not end with '/'; the project name is appended to it as it is");
    // A run started before this Start already set the content root; keep it.
    if (!runStarted_) {
        targetPath = baseContentUrl;
        bundleUrl = targetPath + "/Android";
    }
    watchViews();
}

void StartAssetBundleManager::OnDestroy() {
    if (remembered_ == this) remembered_ = nullptr;
}

void StartAssetBundleManager::watchViews() {
    for (const void* part : {static_cast<const void*>(loadingText), static_cast<const void*>(slider)}) {
        if (!part) continue;
        GameObject* owner = nullptr;
        if (Scene* s = engine().activeScene()) owner = ownerOf(s->roots(), part);
        if (!owner) owner = ownerOf(engine().persistentScene().roots(), part);
        if (!owner) continue;
        auto& watch = owner->AddComponent<ViewWatch>();
        watch.manager = self_;
        watch.part = part;
    }
}

void StartAssetBundleManager::forgetView(const void* part) {
    if (part == loadingText) loadingText = nullptr;
    if (part == slider) slider = nullptr;
}

void StartAssetBundleManager::showText(const std::string& text) {
    if (loadingText) loadingText->text = text;
}

void StartAssetBundleManager::showProgress(float value) {
    if (slider) slider->setValue(std::clamp(value, 0.0f, 1.0f));
}

CacheIdentity StartAssetBundleManager::getCasheDate(const std::string& word) const {
    return {ProJectName, hash128(word)};
}

CacheIdentity StartAssetBundleManager::identityOf(const std::string& word, const std::string& file) const {
    if (const BundleManifest::Entry* e = manifest_.find(file)) {
        CacheIdentity byContent = CacheIdentity::ofContent(ProJectName, word, e->sha256, e->size);
        if (manifestFromServer_ || BundleCache(engine().os().cachePath()).contains(byContent)) return byContent;
    }
    return word.empty() ? CacheIdentity{} : getCasheDate(word);
}

// ---- the manifest ----

Routine StartAssetBundleManager::LoadManifest() {
    manifest_ = {};
    manifestFromServer_ = false;
    const std::string url = bundleUrl + "/manifest.json";
    Download::Options o;
    o.maxBytes = BundleManifest::kMaxBytes;
    auto download = std::make_unique<Download>(url, o);
    co_await WaitUntil{[&] { return download->poll(); }};
    if (download->ok()) {
        const std::string text(download->bytes()->begin(), download->bytes()->end());
        std::string why;
        if (BundleManifest::parse(text, manifest_, why)) {
            manifestFromServer_ = true;
            Log(url + ": " + std::to_string(manifest_.bundles.size()) + " bundles known by their content");
            keepManifest(text);
        } else {
            LogWarning(url + " is not a usable manifest (" + why + "); the bundles are fetched as without one");
        }
        co_return;
    }
    // No network: the bundles of the last start that are still cached serve; without a
    // manifest at all (an HTTP error: the server has none) the fixed versions do, as always.
    if (download->result() == TransferResult::NetworkError && useKeptManifest()) {
        Log(url + ": " + download->error() + "; the manifest of the last start names the cached bundles");
        co_return;
    }
    Log(url + ": no manifest (" + download->error() + "); the bundles are cached by their fixed versions");
}

void StartAssetBundleManager::keepManifest(const std::string& text) const {
    BundleCache cache(engine().os().cachePath());
    if (!cache.enabled()) return;
    const std::string path = cache.manifestPathOf(ProJectName), part = path + ".part";
    // Most starts find the manifest they kept last time: it is read, not written again.
    Bytes kept;
    std::string why;
    if (readFile(path, kept, why) && kept.size() == text.size() && std::equal(kept.begin(), kept.end(), text.begin()))
        return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            LogWarning("StartAssetBundleManager: cannot keep the manifest in " + path);
            std::filesystem::remove(part, ec);
            return;
        }
    }
    std::filesystem::rename(part, path, ec);
    if (ec) std::filesystem::remove(part, ec);
}

bool StartAssetBundleManager::useKeptManifest() {
    BundleCache cache(engine().os().cachePath());
    if (!cache.enabled()) return false;
    Bytes bytes;
    std::string why;
    if (!std::filesystem::exists(cache.manifestPathOf(ProJectName)) ||
        !readFile(cache.manifestPathOf(ProJectName), bytes, why))
        return false;
    return BundleManifest::parse(std::string(bytes.begin(), bytes.end()), manifest_, why);
}

// ---- the download run ----

Routine StartAssetBundleManager::LoadData() {
    // The run belongs to the manager, not to whoever waits for it: if the manager is unloaded
    // half way, the run stops with it and the waiter simply sees it finished.
    co_await StartCoroutine(LoadSpriteData());
}

Routine StartAssetBundleManager::LoadSpriteData() {
    if (runStarted_) {
        // Decided: the content stays for the process, so a second visit to the loading scene
        // keeps the tables and the flags instead of fetching again (and the content root is
        // not extended a second time).
        Log("StartAssetBundleManager: the content of " + targetPath +
            " is already loaded; this download run is skipped");
        if (running_) co_await WaitUntil{[this] { return !running_; }};
        showProgress(1);
        co_return;
    }
    runStarted_ = true;
    running_ = true;
    if (targetPath.empty()) targetPath = !engine().settings().contentUrl.empty() ? engine().settings().contentUrl : baseContentUrl;

    targetPath = targetPath + ProJectName;
    bundleUrl = targetPath + "/Android";
    // The picture phase shows from the start, while the manifest is asked for too.
    showText("Image data is being developed...");
    showProgress(0);
    co_await LoadManifest();
    const std::string url = bundleUrl + "/spritebundle.bundle";
    Log("load date:" + url);
    auto request = BundleRequest::withCache(url, BundleCache(engine().os().cachePath()),
                                            identityOf("sprite", "spritebundle.bundle"));
    showText("Image data is being developed...");
    request->send();
    showProgress(0);
    co_await WaitUntil{[&] { return followRequest(*request); }};
    if (request->isHttpError()) Log("uwr.isHttpError:" + url);
    if (request->isNetworkError()) Log("uwr.isNetworkError:" + url);
    showProgress(1);
    if (!request->ok()) {
        LogError("hoge: net error" + request->error());
    } else {
        if (request->fromCache()) Log(url + ": taken from the device cache");
        isSpriteLoad = true;
        myLoadedAssetBundle = request->takeBundle();
        fillPictures(myLoadedAssetBundle);
    }
    request.reset();

    co_await LoadSoundData();
    running_ = false;
}

Routine StartAssetBundleManager::LoadSoundData() {
    const std::string url = bundleUrl + "/soundbundle.bundle";
    auto request = BundleRequest::withCache(url, BundleCache(engine().os().cachePath()),
                                            identityOf("SoundBundle", "soundbundle.bundle"));
    showText("Sound data is being developed...");
    request->send();
    showProgress(0);
    co_await WaitUntil{[&] { return followRequest(*request); }};
    showProgress(1);
    if (!request->ok()) {
        LogError(request->error());
    } else {
        if (request->fromCache()) Log(url + ": taken from the device cache");
        isSoundLoad = true;
        myLoadedSoundAssetBundle = request->takeBundle();
        fillSounds(myLoadedSoundAssetBundle);
    }
    request.reset();

    if (isCSVLoad) co_await LoadCsvBundleData();
    if (isMovieLoad) co_await LoadAndroidMovieData();
}

Routine StartAssetBundleManager::LoadCsvBundleData() {
    const std::string url = bundleUrl + "/csvbundle.bundle";
    Log("Loading CSV Bundle: " + url);
    // Without a manifest the hint tables are fetched every time; with one, an unchanged bundle
    // comes from the cache like the others.
    const CacheIdentity id = identityOf("csv", "csvbundle.bundle");
    auto request = id.sha256.empty() ? BundleRequest::withoutCache(url)
                                     : BundleRequest::withCache(url, BundleCache(engine().os().cachePath()), id);
    request->send();
    co_await WaitUntil{[&] { return request->poll(); }};
    if (!request->ok()) {
        LogError(request->error());
        co_return;
    }
    myLoadedCsvAssetBundle = request->takeBundle();
    fillTables(*myLoadedCsvAssetBundle);
}

Routine StartAssetBundleManager::LoadAndroidMovieData() {
    const std::string url = bundleUrl + "/moviebundle.bundle";
    const std::string& data = engine().os().persistentDataPath();
    if (data.empty()) {
        LogError("StartAssetBundleManager: no data folder to keep the videos in; " + url + " is not fetched");
        co_return;
    }
    const std::string file = data + "/movie";
    showProgress(0);
    // With a manifest, the video file of an earlier start that has the named content is kept.
    const BundleManifest::Entry* known = manifest_.find("moviebundle.bundle");
    auto hasKnownContent = [known](const std::string& path, std::string& why) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        if (ec) return why = "cannot read it: " + ec.message(), false;
        if (size != known->size) return why = std::to_string(size) + " bytes, the manifest says " + std::to_string(known->size), false;
        std::string hex;
        if (!sha256OfFile(path, hex, why)) return false;
        if (hex != known->sha256) return why = "its SHA-256 is " + hex + ", the manifest says " + known->sha256, false;
        return true;
    };
    std::string unused;
    if (known && hasKnownContent(file, unused)) {
        Log(url + ": the video file of the last start is unchanged");
    } else {
        Download::Options o;
        o.toFile = file + ".part";
        if (known) o.maxBytes = known->size;
        auto download = std::make_unique<Download>(url, o);
        co_await WaitUntil{[&] { return download->poll(); }};
        if (!download->ok()) {
            showProgress(1);
            LogError(download->error());
            co_return;
        }
        std::error_code ec;
        if (std::string why; known && !hasKnownContent(o.toFile, why)) {
            showProgress(1);
            LogError("StartAssetBundleManager: " + url + " is not the bundle the manifest names: " + why);
            std::filesystem::remove(o.toFile, ec);
            co_return;
        }
        // Written beside and renamed, so an earlier video file is replaced whole or not at all.
        std::filesystem::rename(o.toFile, file, ec);
        if (ec) {
            showProgress(1);
            LogError("StartAssetBundleManager: cannot write " + file + ": " + ec.message());
            std::filesystem::remove(o.toFile, ec);
            co_return;
        }
    }
    showProgress(1);
    std::string why;
    myLoadedMovieAssetBundle = Bundle::open(file, why);
    if (!myLoadedMovieAssetBundle) {
        LogError("StartAssetBundleManager: " + url + " is not a usable bundle: " + why);
        co_return;
    }
    isMovieLoaded = true;
    fillVideos(*myLoadedMovieAssetBundle);
}

bool StartAssetBundleManager::followRequest(BundleRequest& request) {
    const bool done = request.poll();
    // The bar fills at nine tenths of the download, as the game has always shown it.
    if (!done) showProgress(request.progress() / 0.9f);
    return done;
}

// ---- filling the tables ----

namespace {

// The first entry of a file name wins; a second one is named in the log with the first.
bool duplicate(std::unordered_map<std::string, std::string>& firstPath, const std::string& key,
               const std::string& path, const char* what) {
    auto it = firstPath.find(key);
    if (it == firstPath.end()) return false;
    LogWarning(std::string("StartAssetBundleManager: two ") + what + " named " + key + ": " + it->second + " and " +
               path + "; keeping " + it->second);
    return true;
}

std::shared_ptr<const Bytes> readEntry(const Bundle& bundle, const std::string& path) {
    auto bytes = std::make_shared<Bytes>();
    std::string why;
    if (!bundle.read(path, *bytes, why)) {
        LogError("StartAssetBundleManager: cannot load " + path + ": " + why);
        return nullptr;
    }
    return bytes;
}

}  // namespace

void StartAssetBundleManager::fillPictures(const std::shared_ptr<const Bundle>& bundle) {
    std::unordered_map<std::string, std::string> firstPath;
    for (const std::string& path : bundle->paths()) {
        roomList.push_back(path);
        const std::string name = fileNameOf(path);
        if (name.find(".png", 1) == std::string::npos) continue;  // after its first character
        Log("AssetNames: " + path);
        if (duplicate(firstPath, name, path, "pictures")) continue;
        // Only the header is read now: the picture's file stays in the bundle, which gives it
        // again whenever it is about to be decoded.
        Bytes head;
        std::string why;
        if (!bundle->readHead(path, 24, head, why)) {
            LogError("StartAssetBundleManager: cannot load " + path + ": " + why);
            continue;
        }
        auto file = std::make_shared<const ContentFile>(
            [bundle, path](Bytes& out, std::string& error) { return bundle->read(path, out, error); },
            size_t(bundle->sizeOf(path)));
        auto sprite = Sprite::fromPng(stemOf(name), std::move(file), head, why);
        if (!sprite) {
            LogError("StartAssetBundleManager: " + path + " is left out: " + why);
            continue;
        }
        roomSpriteList.emplace(name, std::move(sprite));
        firstPath.emplace(name, path);
    }
}

void StartAssetBundleManager::fillSounds(const std::shared_ptr<const Bundle>& bundle) {
    std::unordered_map<std::string, std::string> firstPath;
    for (const std::string& path : bundle->paths()) {
        soundList.push_back(path);
        const std::string name = fileNameOf(path);
        if (duplicate(firstPath, name, path, "sounds")) continue;
        // Read once for its length, then left in the bundle, which gives it again when played.
        auto bytes = readEntry(*bundle, path);
        if (!bytes) continue;
        const double length = estimateMp3Length(*bytes);
        auto file = std::make_shared<const ContentFile>(
            [bundle, path](Bytes& out, std::string& error) { return bundle->read(path, out, error); }, bytes->size());
        soundAudioList.emplace(name, AudioClip::fromMp3(stemOf(name), std::move(file), length));
        firstPath.emplace(name, path);
    }
}

void StartAssetBundleManager::fillTables(Bundle& bundle) {
    std::unordered_map<std::string, std::string> firstPath;
    for (const std::string& path : bundle.paths()) {
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".csv") != 0) continue;
        Log("CSV file found: " + path);
        const std::string name = fileNameOf(path);
        Log("CSV file found: " + name);
        if (duplicate(firstPath, name, path, "hint tables")) continue;
        auto bytes = readEntry(bundle, path);
        if (!bytes) continue;
        std::string text(bytes->begin(), bytes->end());
        // A text asset reads without its byte-order mark.
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        Log("CSV Content for " + path + ": \n" + text);
        csvFileList[name] = std::move(text);
        firstPath.emplace(name, path);
    }
}

void StartAssetBundleManager::fillVideos(Bundle& bundle) {
    std::unordered_map<std::string, std::string> firstPath;
    for (const std::string& path : bundle.paths()) {
        movieList.push_back(path);
        const std::string name = fileNameOf(path);
        if (duplicate(firstPath, name, path, "videos")) continue;
        auto bytes = readEntry(bundle, path);
        if (!bytes) continue;
        auto clip = std::make_shared<VideoClip>();
        clip->name = stemOf(name);
        clip->bytes = std::move(bytes);
        MovieList00.emplace(name, std::move(clip));
        firstPath.emplace(name, path);
    }
}

// ---- lookups ----

std::string StartAssetBundleManager::keyFor(const std::string& name, const char* extension) const {
    return lowerAscii(name) + extension;
}

void StartAssetBundleManager::reportMissing(const char* table, const std::string& name, const std::string& key) {
    // Decided: a missing name gives nothing; the caller goes on without it and the log says so
    // once, not on every frame that asks.
    if (!reportedMissing_.insert(std::string(table) + "/" + key).second) return;
    LogError(std::string("StartAssetBundleManager: the ") + table + " table has no " + key + " (asked for '" + name +
             "')");
}

template <class Table>
static typename Table::mapped_type lookUp(Table& table, const std::string& key) {
    auto it = table.find(key);
    return it == table.end() ? typename Table::mapped_type{} : it->second;
}

std::shared_ptr<const Sprite> StartAssetBundleManager::GetRoomSprite(const std::string& RoomName) {
    const std::string key = keyFor(RoomName, ".png");  // en-US lower-casing
    auto sprite = lookUp(roomSpriteList, key);
    if (!sprite) reportMissing("picture", RoomName, key);
    return sprite;
}

std::shared_ptr<const Sprite> StartAssetBundleManager::GetCreditAudio(const std::string& soundName) {
    const std::string key = keyFor(soundName, ".png");  // current-culture lower-casing
    auto sprite = lookUp(roomSpriteList, key);
    if (!sprite) reportMissing("picture", soundName, key);
    return sprite;
}

std::shared_ptr<const AudioClip> StartAssetBundleManager::GetSoundAudio(const std::string& soundName) {
    const std::string key = keyFor(soundName, ".mp3");  // en-US lower-casing
    auto clip = lookUp(soundAudioList, key);
    if (!clip) reportMissing("sound", soundName, key);
    return clip;
}

std::string StartAssetBundleManager::GetCsvContent(const std::string& csvFileName) {
    for (const auto& [key, text] : csvFileList) Log("Key: " + key + ", Value: " + text);
    const std::string key = keyFor(csvFileName, ".csv");  // en-US lower-casing
    auto it = csvFileList.find(key);
    if (it != csvFileList.end()) return it->second;
    reportMissing("hint", csvFileName, key);
    return {};
}

std::shared_ptr<const VideoClip> StartAssetBundleManager::GetMovieFile(const std::string& movieName) {
    const std::string key = keyFor(movieName, ".mp4");  // current-culture lower-casing
    auto clip = lookUp(MovieList00, key);
    if (!clip) reportMissing("video", movieName, key);
    return clip;
}

// ---- unloading ----

void StartAssetBundleManager::UnloadAssetBundle() {
    StopAllCoroutines();
    Log("unload00");
    roomList.clear();
    Log("unload01");
    roomSpriteList.clear();
    Log("unload02");
    if (isSoundLoad) {
        myLoadedSoundAssetBundle.reset();
        soundAudioList.clear();
        soundList.clear();
    }
    if (isSpriteLoad) myLoadedAssetBundle.reset();
    if (isMovieLoaded) {
        Log("unload myLoadedMovieAssetBundle");
        myLoadedMovieAssetBundle.reset();
        MovieList00.clear();
        movieList.clear();
    }
    isSpriteLoad = isSoundLoad = isMovieLoaded = false;
    if (remembered_ == this) remembered_ = nullptr;
    engine().Destroy(&gameObject());
}

}  // namespace pelora
