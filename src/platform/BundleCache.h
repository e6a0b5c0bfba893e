#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/Bundle.h"
#include "platform/Download.h"

namespace pelora {

// 128-bit hash of a word (MurmurHash3, x64 128-bit variant, seed 0) as 32 lower-case hex
// digits, high half first. Bundle versions are made from fixed words with it.
std::string hash128(const std::string& word);

// SHA-256 (Nettle's) as 64 lower-case hex digits, of bytes or of a file's content.
std::string sha256Hex(const std::uint8_t* data, size_t size);
bool sha256OfFile(const std::string& path, std::string& hex, std::string& error);
bool isSha256Hex(const std::string& text);

// Which cached bundle a request means: the name the game caches under and a version.
struct CacheIdentity {
    std::string name;
    std::string version;  // a hash128 text, or for a bundle named by its content "WORD-SHA256"
    // Set when the content server's manifest names the bundle: the download must have exactly
    // this SHA-256 and size before it enters the cache.
    std::string sha256;
    std::uint64_t size = 0;

    // A bundle known by its content: the same bytes always have the same identity.
    static CacheIdentity ofContent(std::string name, const std::string& word, std::string sha256,
                                   std::uint64_t size);
};

// What the content server publishes beside the bundles ("manifest.json", written by the content
// builder): each bundle's file name, size and SHA-256.
//   {"bundles": {"spritebundle.bundle": {"size": 4718592, "sha256": "9f86d0..."}, ...}}
struct BundleManifest {
    struct Entry {
        std::uint64_t size = 0;
        std::string sha256;
    };
    std::map<std::string, Entry> bundles;
    static constexpr std::uint64_t kMaxBytes = 64 * 1024;

    // False, with the reason, for anything but the form above (an entry without a positive
    // size or a 64-digit lower-case hex hash, a file name with a slash).
    static bool parse(const std::string& text, BundleManifest& out, std::string& why);
    const Entry* find(const std::string& file) const;
};

// The versioned bundle cache on the device: one file per (name, version) under
// <cache folder>/bundles/. A bundle enters it only whole and verified.
class BundleCache {
public:
    // An empty folder means no cache: requests through it download every time.
    explicit BundleCache(std::string cacheFolder);
    bool enabled() const { return !folder_.empty(); }
    const std::string& folder() const { return folder_; }
    std::string root() const { return folder_ + "/bundles"; }
    std::string pathOf(const CacheIdentity& id) const;
    bool contains(const CacheIdentity& id) const;
    // Removes every cached bundle whose version says nothing of its content (and nothing else
    // in the cache folder). Bundles known by their content hash stay: what they hold is exactly
    // what the server's manifest names, so they can never be stale. False, with the reason
    // logged, when something could not be removed.
    bool ClearCache() const;
    // Where the last manifest the server gave for a name is kept (for starts without network).
    std::string manifestPathOf(const std::string& name) const;

private:
    std::string folder_;
};

// A request for a bundle by URL. With a cache identity it is answered from the cache when the
// bundle is there (no network at all); otherwise the file is downloaded beside its place in the
// cache, opened and checked entry by entry, and only then renamed into place. Without one it is
// downloaded into memory every time and nothing is stored. Polled once a frame, like Download.
class BundleRequest {
public:
    static std::unique_ptr<BundleRequest> withCache(std::string url, BundleCache cache, CacheIdentity id,
                                                    Bundle::Limits limits = {});
    static std::unique_ptr<BundleRequest> withoutCache(std::string url, Bundle::Limits limits = {});
    ~BundleRequest();

    // Starts the request: looks in the cache, else begins the download.
    void send();
    // Moves it on without blocking; true once it has finished.
    bool poll();
    bool done() const { return result_ != TransferResult::InProgress; }
    float progress() const;
    TransferResult result() const { return result_; }
    bool ok() const { return result_ == TransferResult::Ok; }
    bool isHttpError() const { return result_ == TransferResult::HttpError; }
    bool isNetworkError() const { return result_ == TransferResult::NetworkError; }
    const std::string& error() const { return error_; }
    const std::string& url() const { return url_; }
    bool fromCache() const { return fromCache_; }
    // The opened bundle, once it succeeded (null before, after a failure and after taking it).
    std::unique_ptr<Bundle> takeBundle() { return std::move(bundle_); }

private:
    BundleRequest(std::string url, BundleCache cache, CacheIdentity id, bool cached, Bundle::Limits limits);
    void finishDownload();
    bool matchesManifest(std::string& why) const;
    void dropOtherVersions() const;
    void fail(TransferResult r, std::string error);

    std::string url_;
    BundleCache cache_;
    CacheIdentity id_;
    bool cached_;
    Bundle::Limits limits_;
    bool sent_ = false;
    std::string partPath_;
    std::unique_ptr<Download> download_;
    std::unique_ptr<Bundle> bundle_;
    TransferResult result_ = TransferResult::InProgress;
    std::string error_;
    bool fromCache_ = false;
};

}  // namespace pelora
