/*
 * Downloads asset bundles and keeps them on disk under names made from their identity. A request
 * is driven by poll(): the first call sends it, which either opens the cached file or starts a
 * download, and a later call finishes it. A download for the cache goes to a part file, which is
 * compared with the manifest's size and hash, opened, read entry by entry and only then renamed
 * into place. That order is what lets a later request open the cached file without comparing all
 * its checksums again. Clearing and replacing go by file names, which carry the SHA-256 of bundles
 * known by content.
 */
#include "platform/BundleCache.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/Sha256.h"
#else
#include <nettle/sha2.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace pelora {

namespace {

// The count must lie between 1 and 63: with 0 the right shift would be by 64, which is undefined
// for a 64-bit value.
std::uint64_t rotl64(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

std::uint64_t fmix64(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ull;
    k ^= k >> 33;
    return k;
}

// Builds the value byte by byte, lowest byte first, so the hash is the same on any host byte order
// and p needs no alignment. Bytes 01 02 followed by six zeros give 0x0201.
std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// A name becomes one folder: anything that could be a separator, "." or ".." is escaped.
std::string folderName(const std::string& name) {
    // An empty name would otherwise vanish from the path and put its files one folder higher.
    if (name.empty()) return "_";
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
            out += char(c);
        } else {
            // The percent sign is itself escaped, so an escape cannot be confused with a name that
            // contains one literally: "a/b" becomes "a%2fb", while "a%2fb" becomes "a%252fb".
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
    // One buffer is reused for all entries. The bundle must come from open or fromBytes: one from
    // openTrusted may read stored entries without their checksum pass, and this check would then
    // prove less.
    Bytes scratch;
    for (const std::string& p : b.paths())
        if (!b.read(p, scratch, error)) return false;
    return true;
}

// Bundle errors name the file they read; for a download that is our part file, which says
// nothing to the reader of the log: the URL is named instead.
std::string withoutSubject(std::string why, const std::string& subject) {
    // Open errors read "bundle X: reason" or "bundle X refused: reason", hence the two endings;
    // the second leaves "refused: reason". Errors about a single entry have no such prefix and
    // come back unchanged.
    for (const char* tail : {": ", " "})
        if (why.rfind(subject + tail, 0) == 0) return why.substr(subject.size() + std::string(tail).size());
    return why;
}

// The process id keeps two running games apart and the counter two requests within one, so
// downloads of the same bundle at the same time never write to one part file.
std::string partSuffix() {
    static std::atomic<unsigned> counter{0};
    return ".part-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

// MurmurHash3 in its 128-bit x64 form with seed 0, written as 32 lower-case hex digits. It is not
// a cryptographic hash; content is checked with SHA-256 instead. Cached file names may be built
// from such words, so a changed result would orphan existing files.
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
    // The last 0 to 15 bytes: those from the ninth on go into k2, the first eight into k1. A word
    // of 27 bytes has one block and 11 left, so k2 takes tail[10], tail[9] and tail[8], shifted by
    // 16, 8 and 0 bits.
    for (size_t i = rest; i > 8; --i) k2 ^= std::uint64_t(tail[i - 1]) << ((i - 9) * 8);
    if (rest > 8) { k2 *= c2; k2 = rotl64(k2, 33); k2 *= c1; h2 ^= k2; }
    for (size_t i = std::min<size_t>(rest, 8); i > 0; --i) k1 ^= std::uint64_t(tail[i - 1]) << ((i - 1) * 8);
    if (rest > 0) { k1 *= c1; k1 = rotl64(k1, 31); k1 *= c2; h1 ^= k1; }
    h1 ^= len; h2 ^= len;
    h1 += h2; h2 += h1;
    h1 = fmix64(h1); h2 = fmix64(h2);
    h1 += h2; h2 += h1;
    // Two numbers of 16 digits, padded with zeros, and the terminator.
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", (unsigned long long)h1, (unsigned long long)h2);
    return text;
}

// ---- content hashes ----

namespace {

#ifdef __EMSCRIPTEN__
// The page has no OpenSSL.
using DigestContext = web::Sha256;
#else
std::string hexOf(const unsigned char* digest, unsigned size) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// Nettle's, which GnuTLS (libcurl's TLS) brings along: OpenSSL, started, would hold some
// 3 MB more for the game's whole run.
struct DigestContext {
    sha256_ctx ctx;
    bool start() {
        sha256_init(&ctx);
        return true;
    }
    bool add(const void* data, size_t size) {
        // Nettle takes the length before the data, and reports no failure, so start and add return
        // true here; callers still check them, as they are also built against the web context.
        sha256_update(&ctx, size, static_cast<const std::uint8_t*>(data));
        return true;
    }
    std::string finish() {
        unsigned char digest[SHA256_DIGEST_SIZE];
        sha256_digest(&ctx, sizeof digest, digest);
        return hexOf(digest, sizeof digest);
    }
};
#endif

}  // namespace

// Returns an empty string if hashing fails, which isSha256Hex does not accept as a hash.
std::string sha256Hex(const std::uint8_t* data, size_t size) {
    DigestContext d;
    if (!d.start() || !d.add(data, size)) return {};
    return d.finish();
}

bool sha256OfFile(const std::string& path, std::string& hex, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    DigestContext d;
    if (!in || !d.start()) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<char> buffer(1 << 16);
    // The last read usually comes up short and sets the stream's fail state, yet its bytes still
    // count: gcount is looked at before the loop tests the stream again. A file of 70000 bytes is
    // hashed as 65536 and then 4464.
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        if (in.gcount() > 0 && !d.add(buffer.data(), size_t(in.gcount()))) {
            error = "cannot hash " + path;
            return false;
        }
    }
    // Reaching the end also stops the loop, so only bad() tells a real read error from a finished
    // file. Without this test the hash of a partial read would be returned as the file's.
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    hex = d.finish();
    return !hex.empty();
}

// Upper-case digits are refused because hashes are compared as plain text with the lower-case
// digits hexOf writes.
bool isSha256Hex(const std::string& text) {
    return text.size() == 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

CacheIdentity CacheIdentity::ofContent(std::string name, const std::string& word, std::string sha256,
                                       std::uint64_t size) {
    CacheIdentity id;
    id.name = std::move(name);
    // The version must be put together before the next line moves the hash away. Its form, the
    // word, a dash and 64 hex digits, is what namedByContent and dropOtherVersions take apart
    // again.
    id.version = word + "-" + sha256;
    id.sha256 = std::move(sha256);
    id.size = size;
    return id;
}

// ---- the manifest ----

bool BundleManifest::parse(const std::string& text, BundleManifest& out, std::string& why) {
    // After a failure `out` may hold the entries accepted before the bad one, so it is meaningful
    // only when this returns true.
    out = {};
    if (text.size() > kMaxBytes) return why = "larger than " + std::to_string(kMaxBytes) + " bytes", false;
    // With exceptions turned off, malformed text gives a discarded value, tested on the next line.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return why = "not a JSON object", false;
    auto bundles = j.find("bundles");
    if (bundles == j.end() || !bundles->is_object()) return why = "no \"bundles\" object", false;
    for (auto& [file, entry] : bundles->items()) {
        if (file.empty() || file.find('/') != std::string::npos || file == "." || file == "..")
            return why = "the bundle name '" + file + "' is not a file name", false;
        // An entry that is not an object gets end() for both lookups and is refused below like one
        // without a size. A negative or fractional size fails is_number_unsigned.
        auto size = entry.is_object() ? entry.find("size") : entry.end();
        auto hash = entry.is_object() ? entry.find("sha256") : entry.end();
        if (size == entry.end() || !size->is_number_unsigned() || size->get<std::uint64_t>() == 0)
            return why = file + ": no positive \"size\"", false;
        if (hash == entry.end() || !hash->is_string() || !isSha256Hex(hash->get<std::string>()))
            return why = file + ": \"sha256\" is not 64 lower-case hex digits", false;
        out.bundles[file] = {size->get<std::uint64_t>(), hash->get<std::string>()};
    }
    return true;
}

const BundleManifest::Entry* BundleManifest::find(const std::string& file) const {
    auto it = bundles.find(file);
    return it == bundles.end() ? nullptr : &it->second;
}

// ---- the cache ----

BundleCache::BundleCache(std::string cacheFolder) : folder_(std::move(cacheFolder)) {}

std::string BundleCache::pathOf(const CacheIdentity& id) const {
    return root() + "/" + folderName(id.name) + "/" + folderName(id.version) + ".bundle";
}

// Tells only that a file is there; whether it opens is found out by send(). With the error code, a
// failed lookup counts as absent instead of throwing.
bool BundleCache::contains(const CacheIdentity& id) const {
    std::error_code ec;
    return enabled() && fs::is_regular_file(pathOf(id), ec);
}

namespace {

// "WORD-SHA256.bundle": a bundle the cache knows by its content hash.
bool namedByContent(const fs::path& file) {
    // Splitting at the last dash allows dashes in the word. A part file ends in something like
    // ".bundle.part-12-3", so its extension is not ".bundle" and it does not count as a finished
    // bundle.
    const std::string stem = file.stem().string();
    const auto dash = stem.rfind('-');
    return file.extension() == ".bundle" && dash != std::string::npos && isSha256Hex(stem.substr(dash + 1));
}

}  // namespace

std::string BundleCache::manifestPathOf(const std::string& name) const {
    return root() + "/" + folderName(name) + "/manifest.json";
}

// Removes files only, including leftover part files; folders, manifests and bundles named by
// content stay. True also when there is nothing to clear.
bool BundleCache::ClearCache() const {
    if (!enabled()) return true;
    std::error_code ec;
    if (!fs::exists(root(), ec)) return true;
    bool ok = true;
    size_t kept = 0;
    for (auto it = fs::recursive_directory_iterator(root(), ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (namedByContent(it->path()) || it->path().filename() == "manifest.json") {
            ++kept;
            continue;
        }
        // Kept apart from `ec`, which ends the walk: a file that cannot be removed is logged and
        // the remaining ones are still tried.
        std::error_code rm;
        fs::remove(it->path(), rm);
        if (rm) {
            LogError("cannot clear the bundle cache " + it->path().string() + ": " + rm.message());
            ok = false;
        }
    }
    if (ec) {
        LogError("cannot clear the bundle cache " + root() + ": " + ec.message());
        return false;
    }
    if (ok) Log("bundle cache cleared: " + root() + (kept ? " (kept " + std::to_string(kept) + " files known by their content hash)" : ""));
    return ok;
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

// Leaves behind either a result or a download, which poll() relies on when it uses download_
// without a null test. Further calls do nothing.
void BundleRequest::send() {
    if (sent_) return;
    sent_ = true;
    if (cached_ && !cache_.enabled()) {
        LogWarning("no cache folder: " + url_ + " is downloaded without being kept");
        // From here on the request behaves like one made by withoutCache: the bytes stay in memory
        // and finishDownload opens them from there.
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
        // Files get this name only after finishDownload has read every entry, so the quicker way
        // of opening is enough.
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
    // The part file lies in the same folder as its final place, so the rename stays within one
    // file system and a half-written file never bears the final name.
    partPath_ = place + partSuffix();
    Download::Options o;
    o.toFile = partPath_;
    if (id_.size > 0) o.maxBytes = id_.size;  // the manifest says how much to expect
    download_ = std::make_unique<Download>(url_, o);
}

bool BundleRequest::poll() {
    if (!sent_) send();
    if (done()) return true;
    if (download_->poll()) finishDownload();
    return done();
}

float BundleRequest::progress() const {
    // A bundle from the cache has no download but still reports 1; a failed request stays at the
    // point its download reached.
    if (done()) return ok() ? 1.0f : download_ ? download_->progress() : 0.0f;
    return download_ ? download_->progress() : 0.0f;
}

void BundleRequest::finishDownload() {
    if (!download_->ok()) {
        fail(download_->result(), download_->error());
        return;
    }
    std::string why;
    // The hash is compared before the archive is opened, so libzip only gets to parse a file that
    // matches the manifest, where it gives a hash.
    if (cached_ && !matchesManifest(why)) {
        std::remove(partPath_.c_str());
        fail(TransferResult::DataError, url_ + " is not the bundle the manifest names: " + why);
        return;
    }
    // Opened with open, not openTrusted, since verifyEntries needs the checksums compared.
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
            // The bundle is still delivered: its open descriptor keeps the data readable after the
            // name is gone. Only the next request has to download it again.
            std::remove(partPath_.c_str());
        } else {
            dropOtherVersions();
        }
    }
    bundle_ = std::move(b);
    result_ = TransferResult::Ok;
}

bool BundleRequest::matchesManifest(std::string& why) const {
    // Without a hash in the identity nothing is compared here, and the entries' own checksums are
    // the only check left.
    if (id_.sha256.empty()) return true;
    std::error_code ec;
    const auto size = fs::file_size(partPath_, ec);
    // The size is compared first: it costs no reading and gives a clearer message for a cut-off
    // download.
    if (ec) return why = "cannot read what arrived: " + ec.message(), false;
    if (id_.size > 0 && size != id_.size)
        return why = std::to_string(size) + " bytes arrived, the manifest says " + std::to_string(id_.size), false;
    std::string hex;
    if (!sha256OfFile(partPath_, hex, why)) return false;
    if (hex != id_.sha256) return why = "its SHA-256 is " + hex + ", the manifest says " + id_.sha256, false;
    return true;
}

// A bundle known by its content replaces the earlier contents of the same bundle.
void BundleRequest::dropOtherVersions() const {
    if (id_.sha256.empty()) return;
    const fs::path place = cache_.pathOf(id_);
    // With a word of 32 characters the version has 97, and taking off the 64 of the hash leaves
    // 33, the dash included. The dash keeps a word from matching a longer one that starts with it.
    const std::string word = id_.version.substr(0, id_.version.size() - id_.sha256.size());  // "WORD-"
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(place.parent_path(), ec)) {
        const fs::path& p = entry.path();
        // Spares the bundle just stored, the manifest, part files and bundles of other words. A
        // file that cannot be removed is left without a message, as the new bundle works
        // regardless.
        if (p == place || !namedByContent(p) || p.filename().string().rfind(word, 0) != 0) continue;
        std::error_code rm;
        fs::remove(p, rm);
    }
}

void BundleRequest::fail(TransferResult r, std::string error) {
    result_ = r;
    error_ = std::move(error);
}

}  // namespace pelora
