#pragma once
#include <memory>
#include <string>

#include "platform/Bundle.h"
#include "platform/Download.h"

namespace pelora {

// 128-bit hash of a word (MurmurHash3, x64 128-bit variant, seed 0) as 32 lower-case hex
// digits, high half first. Bundle versions are made from fixed words with it.
std::string hash128(const std::string& word);

// Which cached bundle a request means: the name the game caches under and a version.
struct CacheIdentity {
    std::string name;
    std::string version;  // a hash128 text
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
    // Removes every cached bundle (and nothing else in the cache folder). False, with the
    // reason logged, when something could not be removed.
    bool ClearCache() const;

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
