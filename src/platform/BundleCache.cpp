#include "platform/BundleCache.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace pelora {

namespace {

std::uint64_t rotl64(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

std::uint64_t fmix64(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ull;
    k ^= k >> 33;
    return k;
}

std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// A name becomes one folder: anything that could be a separator, "." or ".." is escaped.
std::string folderName(const std::string& name) {
    if (name.empty()) return "_";
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Reads every entry once: libzip compares each checksum at the end of an entry, so a bundle
// that passes has no damaged byte in it.
bool verifyEntries(const Bundle& b, std::string& error) {
    Bytes scratch;
    for (const std::string& p : b.paths())
        if (!b.read(p, scratch, error)) return false;
    return true;
}

// Bundle errors name the file they read; for a download that is our part file, which says
// nothing to the reader of the log: the URL is named instead.
std::string withoutSubject(std::string why, const std::string& subject) {
    for (const char* tail : {": ", " "})
        if (why.rfind(subject + tail, 0) == 0) return why.substr(subject.size() + std::string(tail).size());
    return why;
}

std::string partSuffix() {
    static std::atomic<unsigned> counter{0};
    return ".part-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

std::string hash128(const std::string& word) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(word.data());
    const size_t len = word.size();
    const size_t blocks = len / 16;
    const std::uint64_t c1 = 0x87c37b91114253d5ull, c2 = 0x4cf5ad432745937full;
    std::uint64_t h1 = 0, h2 = 0;
    for (size_t i = 0; i < blocks; ++i) {
        std::uint64_t k1 = load64(data + i * 16), k2 = load64(data + i * 16 + 8);
        k1 *= c1; k1 = rotl64(k1, 31); k1 *= c2; h1 ^= k1;
        h1 = rotl64(h1, 27); h1 += h2; h1 = h1 * 5 + 0x52dce729;
        k2 *= c2; k2 = rotl64(k2, 33); k2 *= c1; h2 ^= k2;
        h2 = rotl64(h2, 31); h2 += h1; h2 = h2 * 5 + 0x38495ab5;
    }
    const std::uint8_t* tail = data + blocks * 16;
    std::uint64_t k1 = 0, k2 = 0;
    const size_t rest = len & 15;
    for (size_t i = rest; i > 8; --i) k2 ^= std::uint64_t(tail[i - 1]) << ((i - 9) * 8);
    if (rest > 8) { k2 *= c2; k2 = rotl64(k2, 33); k2 *= c1; h2 ^= k2; }
    for (size_t i = std::min<size_t>(rest, 8); i > 0; --i) k1 ^= std::uint64_t(tail[i - 1]) << ((i - 1) * 8);
    if (rest > 0) { k1 *= c1; k1 = rotl64(k1, 31); k1 *= c2; h1 ^= k1; }
    h1 ^= len; h2 ^= len;
    h1 += h2; h2 += h1;
    h1 = fmix64(h1); h2 = fmix64(h2);
    h1 += h2; h2 += h1;
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", (unsigned long long)h1, (unsigned long long)h2);
    return text;
}

// ---- the cache ----

BundleCache::BundleCache(std::string cacheFolder) : folder_(std::move(cacheFolder)) {}

std::string BundleCache::pathOf(const CacheIdentity& id) const {
    return root() + "/" + folderName(id.name) + "/" + folderName(id.version) + ".bundle";
}

bool BundleCache::contains(const CacheIdentity& id) const {
    std::error_code ec;
    return enabled() && fs::is_regular_file(pathOf(id), ec);
}

bool BundleCache::ClearCache() const {
    if (!enabled()) return true;
    std::error_code ec;
    fs::remove_all(root(), ec);
    if (ec) {
        LogError("cannot clear the bundle cache " + root() + ": " + ec.message());
        return false;
    }
    Log("bundle cache cleared: " + root());
    return true;
}

// ---- requests ----

BundleRequest::BundleRequest(std::string url, BundleCache cache, CacheIdentity id, bool cached,
                             Bundle::Limits limits)
    : url_(std::move(url)), cache_(std::move(cache)), id_(std::move(id)), cached_(cached), limits_(limits) {}

std::unique_ptr<BundleRequest> BundleRequest::withCache(std::string url, BundleCache cache, CacheIdentity id,
                                                        Bundle::Limits limits) {
    return std::unique_ptr<BundleRequest>(new BundleRequest(std::move(url), std::move(cache), std::move(id),
                                                            true, limits));
}

std::unique_ptr<BundleRequest> BundleRequest::withoutCache(std::string url, Bundle::Limits limits) {
    return std::unique_ptr<BundleRequest>(new BundleRequest(std::move(url), BundleCache(""), {}, false, limits));
}

BundleRequest::~BundleRequest() = default;  // a running Download removes its part file itself

void BundleRequest::send() {
    if (sent_) return;
    sent_ = true;
    if (cached_ && !cache_.enabled()) {
        LogWarning("no cache folder: " + url_ + " is downloaded without being kept");
        cached_ = false;
    }
    if (!cached_) {
        download_ = std::make_unique<Download>(url_);
        return;
    }
    const std::string place = cache_.pathOf(id_);
    std::error_code ec;
    if (fs::exists(place, ec)) {
        std::string why;
        if (auto b = Bundle::openTrusted(place, why, limits_)) {
            bundle_ = std::move(b);
            fromCache_ = true;
            result_ = TransferResult::Ok;
            return;
        }
        LogWarning("the cached bundle " + place + " is unusable (" + why + "); downloading it again");
        fs::remove(place, ec);
    }
    fs::create_directories(fs::path(place).parent_path(), ec);
    if (ec) {
        fail(TransferResult::NetworkError, "cannot make the cache folder for " + place + ": " + ec.message());
        return;
    }
    partPath_ = place + partSuffix();
    Download::Options o;
    o.toFile = partPath_;
    download_ = std::make_unique<Download>(url_, o);
}

bool BundleRequest::poll() {
    if (!sent_) send();
    if (done()) return true;
    if (download_->poll()) finishDownload();
    return done();
}

float BundleRequest::progress() const {
    if (done()) return ok() ? 1.0f : download_ ? download_->progress() : 0.0f;
    return download_ ? download_->progress() : 0.0f;
}

void BundleRequest::finishDownload() {
    if (!download_->ok()) {
        fail(download_->result(), download_->error());
        return;
    }
    std::string why;
    std::unique_ptr<Bundle> b = cached_ ? Bundle::open(partPath_, why, limits_)
                                        : Bundle::fromBytes(download_->bytes(), why, limits_);
    if (b && !verifyEntries(*b, why)) b.reset();
    if (!b) {
        if (cached_) std::remove(partPath_.c_str());
        why = withoutSubject(std::move(why), cached_ ? "bundle " + partPath_ : "bundle in memory");
        fail(TransferResult::DataError, url_ + " is not a usable bundle: " + why);
        return;
    }
    if (cached_) {
        // The open archive reads through its descriptor, so renaming under it is safe.
        const std::string place = cache_.pathOf(id_);
        std::error_code ec;
        fs::rename(partPath_, place, ec);
        if (ec) {
            LogWarning("cannot keep " + url_ + " in the cache (" + place + "): " + ec.message());
            std::remove(partPath_.c_str());
        }
    }
    bundle_ = std::move(b);
    result_ = TransferResult::Ok;
}

void BundleRequest::fail(TransferResult r, std::string error) {
    result_ = r;
    error_ = std::move(error);
}

}  // namespace pelora
