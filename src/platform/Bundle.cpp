#include "platform/Bundle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace pelora {

namespace {

// Below this unpacked size an entry cannot hurt, however well it compresses: a blank CSV or
// a flat-colour picture may legitimately shrink a hundredfold.
constexpr std::uint64_t kRatioFloor = 1ull << 20;

std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::string zipErrorText(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

// Why libzip refused to open an archive, in words a player's log reader understands.
std::string openErrorText(int code) {
    switch (code) {
        case ZIP_ER_NOZIP: return "not a zip archive";
        case ZIP_ER_INCONS: return "damaged or truncated zip archive";
        case ZIP_ER_NOENT: return "no such file";
        case ZIP_ER_OPEN:
        case ZIP_ER_READ: return "cannot read the file";
        default: return zipErrorText(code);
    }
}

// Entry names come from whoever built the archive: an absolute path or a climb out of the
// archive is an attack on whatever later unpacks it, so it is refused outright.
bool hostilePath(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return true;
    if (name.size() >= 2 && name[1] == ':') return true;  // a drive letter
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

struct Bundle::Impl {
    struct Entry {
        zip_uint64_t index;
        std::uint64_t size;
    };
    zip_t* archive = nullptr;
    std::shared_ptr<const Bytes> keep;  // the buffer an in-memory archive reads from
    std::vector<std::string> paths;
    std::unordered_map<std::string, Entry> entries;  // by listed path
    // Trusted bundles only: stored entries read straight from the file, by the offset of their
    // local header, without libzip's checksum pass.
    int fd = -1;
    std::unordered_map<std::string, std::uint64_t> direct;

    ~Impl() {
        if (archive) zip_discard(archive);
        if (fd >= 0) ::close(fd);
    }

    bool readDirect(std::uint64_t header, std::uint64_t size, const std::string& path, Bytes& out,
                    std::string& error) const;
    // The first `count` bytes of an entry (all of it when it is shorter); `whole` also reads past
    // its end, so that libzip compares the checksum of an entry read in full.
    bool read(const std::string& path, std::uint64_t count, bool whole, Bytes& out, std::string& error) const;
    void findStoredEntries();

    // Lists the entries and enforces the limits; false with the reason when the archive is refused.
    bool scan(const Limits& limits, std::string& error) {
        zip_int64_t count = zip_get_num_entries(archive, 0);
        if (count < 0) return error = "cannot list the entries", false;
        if (std::uint64_t(count) > limits.maxEntries)
            return error = std::to_string(count) + " entries (at most " + std::to_string(limits.maxEntries) +
                           " are accepted)",
                   false;
        std::uint64_t total = 0;
        for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(archive, i, ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
                return error = "entry " + std::to_string(i) + " cannot be read: " + zip_strerror(archive), false;
            const std::string name = st.name;
            if (hostilePath(name)) return error = "entry '" + name + "' points outside the archive", false;
            if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
                return error = "entry '" + name + "' does not say its size", false;
            if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
                return error = "entry '" + name + "' is encrypted", false;
            if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0))
                return error = "entry '" + name + "' uses a compression method this build cannot read", false;
            if (st.size > limits.maxEntryBytes)
                return error = "entry '" + name + "' unpacks to " + std::to_string(st.size) + " bytes (at most " +
                               std::to_string(limits.maxEntryBytes) + " per entry)",
                       false;
            total += st.size;
            if (total > limits.maxTotalBytes)
                return error = "the entries unpack to more than " + std::to_string(limits.maxTotalBytes) + " bytes",
                       false;
            if (st.size > kRatioFloor &&
                (st.comp_size == 0 || double(st.size) / double(st.comp_size) > limits.maxRatio))
                return error = "entry '" + name + "' claims " + std::to_string(st.size) + " bytes from " +
                               std::to_string(st.comp_size) + " packed (a ratio above " +
                               std::to_string(int(limits.maxRatio)) + ")",
                       false;
            if (name.back() == '/') continue;  // a folder, not an asset
            std::string listed = lowerAscii(name);
            if (!entries.emplace(listed, Entry{i, st.size}).second)
                return error = "two entries are named '" + listed + "'", false;
            paths.push_back(std::move(listed));
        }
        return true;
    }
};

namespace {

std::uint32_t le(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

bool readAt(int fd, std::uint64_t offset, void* into, size_t n) {
    auto* p = static_cast<std::uint8_t*>(into);
    while (n > 0) {
        ssize_t got = ::pread(fd, p, n, off_t(offset));
        if (got <= 0) return false;
        p += got;
        offset += std::uint64_t(got);
        n -= size_t(got);
    }
    return true;
}

}  // namespace

// libzip has already checked the archive (ZIP_CHECKCONS: the local headers agree with the
// central directory). Here the central directory is walked once more for what libzip keeps to
// itself, the local header offsets; an entry goes the direct way only when everything we read
// agrees with libzip's view of it, so a strange archive simply takes the ordinary path.
void Bundle::Impl::findStoredEntries() {
    struct stat st;
    if (fstat(fd, &st) != 0) return;
    const std::uint64_t fileSize = std::uint64_t(st.st_size);
    const std::uint64_t tailSize = std::min<std::uint64_t>(fileSize, 22 + 0xffff);
    Bytes tail(tailSize);
    if (tailSize < 22 || !readAt(fd, fileSize - tailSize, tail.data(), tail.size())) return;
    size_t eocd = tail.size() - 22;
    while (le(&tail[eocd], 4) != 0x06054b50) {
        if (eocd == 0) return;
        --eocd;
    }
    const std::uint32_t count = le(&tail[eocd + 10], 2), cdSize = le(&tail[eocd + 12], 4),
                        cdOffset = le(&tail[eocd + 16], 4);
    if (count == 0xffff || cdOffset == 0xffffffffu || std::uint64_t(cdOffset) + cdSize > fileSize) return;
    if (std::int64_t(count) != zip_get_num_entries(archive, 0)) return;
    Bytes cd(cdSize);
    if (!readAt(fd, cdOffset, cd.data(), cd.size())) return;
    std::unordered_map<zip_uint64_t, std::uint64_t> headerOf;  // entry index -> local header
    size_t at = 0;
    for (zip_uint64_t i = 0; i < count; ++i) {
        if (at + 46 > cd.size() || le(&cd[at], 4) != 0x02014b50) return;
        const std::uint32_t method = le(&cd[at + 10], 2), packed = le(&cd[at + 20], 4), size = le(&cd[at + 24], 4),
                            nameLength = le(&cd[at + 28], 2), extraLength = le(&cd[at + 30], 2),
                            commentLength = le(&cd[at + 32], 2), header = le(&cd[at + 42], 4);
        if (at + 46 + nameLength > cd.size()) return;
        const std::string name(reinterpret_cast<const char*>(&cd[at + 46]), nameLength);
        const char* libzipName = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
        if (!libzipName || name != libzipName) return;
        if (method == ZIP_CM_STORE && packed == size && header != 0xffffffffu && size != 0xffffffffu)
            headerOf[i] = header;
        at += 46 + nameLength + extraLength + commentLength;
    }
    for (const auto& [path, e] : entries)
        if (auto it = headerOf.find(e.index); it != headerOf.end() && it->second + 30 + e.size <= fileSize)
            direct.emplace(path, it->second);
}

bool Bundle::Impl::readDirect(std::uint64_t header, std::uint64_t size, const std::string& path, Bytes& out,
                              std::string& error) const {
    std::uint8_t local[30];
    if (!readAt(fd, header, local, sizeof local) || le(local, 4) != 0x04034b50)
        return error = "entry '" + path + "' has no local header where the archive says", false;
    const std::uint64_t data = header + 30 + le(&local[26], 2) + le(&local[28], 2);
    out.resize(size);
    if (!readAt(fd, data, out.data(), size)) {
        out.clear();
        return error = "entry '" + path + "' ends early", false;
    }
    return true;
}

Bundle::Bundle() : impl_(std::make_unique<Impl>()) {}
Bundle::~Bundle() = default;

std::unique_ptr<Bundle> Bundle::open(const std::string& path, std::string& error, const Limits& limits) {
    return openFile(path, error, limits, false);
}

std::unique_ptr<Bundle> Bundle::openTrusted(const std::string& path, std::string& error, const Limits& limits) {
    return openFile(path, error, limits, true);
}

std::unique_ptr<Bundle> Bundle::openFile(const std::string& path, std::string& error, const Limits& limits,
                                         bool trusted) {
    std::unique_ptr<Bundle> b(new Bundle());
    // Opened by descriptor: the archive then reads through it whatever the file is renamed to
    // (the cache renames a verified download into place), and libzip does not look the path up
    // again for every entry.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "bundle " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (trusted) b->impl_->fd = ::dup(fd);
    int code = 0;
    b->impl_->archive = zip_fdopen(fd, ZIP_CHECKCONS, &code);
    if (!b->impl_->archive) {
        ::close(fd);
        error = "bundle " + path + ": " + openErrorText(code);
        return nullptr;
    }
    std::string why;
    if (!b->impl_->scan(limits, why)) {
        error = "bundle " + path + " refused: " + why;
        return nullptr;
    }
    if (b->impl_->fd >= 0) b->impl_->findStoredEntries();
    return b;
}

std::unique_ptr<Bundle> Bundle::fromBytes(std::shared_ptr<const Bytes> bytes, std::string& error,
                                          const Limits& limits) {
    if (!bytes) bytes = std::make_shared<Bytes>();
    std::unique_ptr<Bundle> b(new Bundle());
    b->impl_->keep = bytes;
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(bytes->data(), bytes->size(), 0, &ze);
    if (!src) {
        error = std::string("bundle in memory: ") + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return nullptr;
    }
    b->impl_->archive = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    if (!b->impl_->archive) {
        error = "bundle in memory: " + openErrorText(zip_error_code_zip(&ze));
        zip_error_fini(&ze);
        zip_source_free(src);
        return nullptr;
    }
    zip_error_fini(&ze);
    std::string why;
    if (!b->impl_->scan(limits, why)) {
        error = "bundle in memory refused: " + why;
        return nullptr;
    }
    return b;
}

const std::vector<std::string>& Bundle::paths() const { return impl_->paths; }

std::uint64_t Bundle::sizeOf(const std::string& path) const {
    auto it = impl_->entries.find(path);
    return it == impl_->entries.end() ? 0 : it->second.size;
}

bool Bundle::readHead(const std::string& path, size_t count, Bytes& out, std::string& error) const {
    return impl_->read(path, count, false, out, error);
}

bool Bundle::read(const std::string& path, Bytes& out, std::string& error) const {
    return impl_->read(path, std::numeric_limits<std::uint64_t>::max(), true, out, error);
}

bool Bundle::Impl::read(const std::string& path, std::uint64_t count, bool whole, Bytes& out,
                        std::string& error) const {
    auto it = entries.find(path);
    if (it == entries.end()) return error = "no entry '" + path + "' in the bundle", false;
    const std::uint64_t size = std::min(count, it->second.size);
    if (auto d = direct.find(path); d != direct.end()) return readDirect(d->second, size, path, out, error);
    zip_file_t* f = zip_fopen_index(archive, it->second.index, 0);
    if (!f) return error = "cannot open entry '" + path + "': " + zip_strerror(archive), false;
    // The size was checked against the limits when the archive was opened; the data must not
    // run past it (a lying header is how bombs slip through).
    out.resize(size);
    std::uint64_t got = 0;
    bool ok = true;
    while (got < size) {
        zip_int64_t n = zip_fread(f, out.data() + got, size - got);
        if (n <= 0) {
            error = n < 0 ? "entry '" + path + "' is damaged: " + zip_file_strerror(f)
                          : "entry '" + path + "' ends early";
            ok = false;
            break;
        }
        got += std::uint64_t(n);
    }
    if (ok && whole) {
        // Reading past the end makes libzip compare the checksum.
        std::uint8_t extra;
        zip_int64_t n = zip_fread(f, &extra, 1);
        if (n != 0) {
            error = n < 0 ? "entry '" + path + "' is damaged: " + zip_file_strerror(f)
                          : "entry '" + path + "' is larger than its header says";
            ok = false;
        }
    }
    zip_fclose(f);
    if (!ok) out.clear();
    return ok;
}

}  // namespace pelora
