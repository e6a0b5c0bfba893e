#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Bundle.h"
#include "platform/BundleCache.h"
#include "platform/Media.h"
#include "platform/Routine.h"

namespace pelora {

// Fetches the pictures, sounds, hint tables and videos from the content server while the loading
// scene shows, keeps every one of them in memory for the rest of the process and answers the
// game's lookups by name. One per process: it survives scene changes from its start on, and a
// copy that a later scene brings hands its label and bar over and goes.
class StartAssetBundleManager : public Behaviour {
    PELORA_BEHAVIOUR(StartAssetBundleManager)
public:
    StartAssetBundleManager();
    ~StartAssetBundleManager() override;

    // The manager: the remembered one, else the first live one; none logs
    // "AssetBundleManager Instance Error".
    static StartAssetBundleManager* Instance();

    // ---- settings, from the scene; the code never writes them ----
    std::string baseContentUrl;  // the content server's bundle root, ending with "/"
    std::string ProJectName;     // our folder on the server and our name in the device cache
    bool isCSVLoad = false;
    bool isMovieLoad = false;
    Text* loadingText = nullptr;
    Slider* slider = nullptr;

    // ---- working state ----
    std::string targetPath;  // the base URL, then the content root once a run began
    std::string bundleUrl;   // content root + "/Android"
    bool isSpriteLoad = false;
    bool isSoundLoad = false;
    bool isMovieLoaded = false;
    std::vector<std::string> roomList, soundList, movieList;  // every listed path, in bundle order
    // Keyed by lower-case file name with its extension.
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> roomSpriteList;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> soundAudioList;
    std::map<std::string, std::string> csvFileList;
    std::unordered_map<std::string, std::shared_ptr<const VideoClip>> MovieList00;
    // The bundles stay open after their assets are loaded.
    // The picture and sound bundles are shared with the pictures and sounds, which read their
    // files from them.
    std::shared_ptr<const Bundle> myLoadedAssetBundle, myLoadedSoundAssetBundle;
    std::unique_ptr<Bundle> myLoadedCsvAssetBundle, myLoadedMovieAssetBundle;

    void Start() override;
    void OnDestroy() override;

    // The download run: pictures, sounds, then (when set) hint tables and videos, each step
    // after the one before. The loading scene starts it and waits for it, then reads the flags.
    Routine LoadData();
    Routine LoadSoundData();
    Routine LoadCsvBundleData();
    Routine LoadAndroidMovieData();
    // The cache identity of a bundle: our project name and the hash of the word.
    CacheIdentity getCasheDate(const std::string& word) const;
    // The identity a bundle is requested with: by its content hash when the server's manifest
    // names the file (when the server cannot be reached, the manifest of the last start is
    // used for bundles still in the cache), else the fixed word's. Empty name: the manifest
    // does not name the file and the caller has no fixed word for it.
    CacheIdentity identityOf(const std::string& word, const std::string& file) const;

    // Lookups return the stored object itself (callers never free it); a name that is not in
    // its table gives nothing, and the log names it once.
    std::shared_ptr<const Sprite> GetRoomSprite(const std::string& RoomName);
    // A picture, despite the name: credit and hint pictures come from the picture table too.
    std::shared_ptr<const Sprite> GetCreditAudio(const std::string& soundName);
    std::shared_ptr<const AudioClip> GetSoundAudio(const std::string& soundName);
    // The whole text of a hint table; empty when there is none of that name.
    std::string GetCsvContent(const std::string& csvFileName);
    std::shared_ptr<const VideoClip> GetMovieFile(const std::string& movieName);

    // Drops all content, closes the bundles and destroys the manager's object.
    void UnloadAssetBundle();

    // The loading label or bar went with its scene: never touch it again.
    void forgetView(const void* part);

private:
    Routine LoadSpriteData();  // the picture step, owned by the manager
    Routine LoadManifest();    // what the server says of each bundle, before the first step
    void keepManifest(const std::string& text) const;
    bool useKeptManifest();
    bool followRequest(BundleRequest& request);  // polls, and moves the bar
    void watchViews();
    void showText(const std::string& text);
    void showProgress(float value);
    std::string keyFor(const std::string& name, const char* extension) const;
    void reportMissing(const char* table, const std::string& name, const std::string& key);
    void fillPictures(const std::shared_ptr<const Bundle>& bundle);
    void fillSounds(const std::shared_ptr<const Bundle>& bundle);
    void fillTables(Bundle& bundle);
    void fillVideos(Bundle& bundle);

    static StartAssetBundleManager* remembered_;
    BundleManifest manifest_;
    bool manifestFromServer_ = false;
    bool runStarted_ = false;
    bool running_ = false;
    std::set<std::string> reportedMissing_;
    std::shared_ptr<StartAssetBundleManager*> self_;  // what the label and bar watchers see
};

}  // namespace pelora
