/*
 * Builds the files a content pack is made of: zip bundles, a JSON manifest of their sizes and
 * hashes, and a small MP4 made byte by byte. Bundles and manifest are both written under a
 * ".partial" name next to the target and renamed at the end, and failures come back as false with
 * the reason in `error`. The manifest reads finished bundles back from disk, so it has to be
 * written after them. The MP4 is put together in memory from nested boxes and touches no file.
 */
#include "Pack.h"

#include <openssl/evp.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace pelora::content {
namespace {

// Entry times are fixed, so a rebuild of the same content gives the same archive. A round local
// time: libzip converts it to the DOS time of the entry header, and the builder sets TZ to UTC.
constexpr time_t kEntryTime = 1262304000;  // 2010-01-01 00:00:00 UTC

// Highest byte first, as MP4 boxes store numbers: 108 becomes 00 00 00 6c.
void put32(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(std::uint8_t(v >> s));
}
void put16(Bytes& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
}
// Takes exactly four characters and no terminator, so `t` must have at least four.
void putType(Bytes& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i]));
}

// The size field counts its own four bytes and the four of the type as well as the body: a
// 100-byte body gives a box of size 108.
Bytes box(const char* type, const Bytes& body) {
    Bytes b;
    put32(b, std::uint32_t(8 + body.size()));
    putType(b, type);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

}  // namespace

bool writeBundle(const std::string& file, const std::vector<PackEntry>& entries, std::string& error) {
    namespace fs = std::filesystem;
    std::string temp = file + ".partial";
    std::error_code ec;
    // The error code is ignored here, since having no leftover to remove is the normal case.
    fs::remove(temp, ec);
    int code = 0;
    zip_t* z = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        error = temp + ": " + zip_error_strerror(&e);
        zip_error_fini(&e);
        return false;
    }
    for (auto& entry : entries) {
        // The last argument 0 leaves the buffer with the caller: libzip reads it during zip_close,
        // so `entries` must stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(z, entry.bytes.data(), entry.bytes.size(), 0);
        zip_int64_t index = src ? zip_file_add(z, entry.path.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // Once zip_file_add succeeds the archive owns the source; when it fails the source is
            // still ours to free.
            if (src) zip_source_free(src);
            error = file + ": cannot add " + entry.path + ": " + zip_strerror(z);
            zip_discard(z);
            return false;
        }
        zip_set_file_compression(z, zip_uint64_t(index), entry.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
        zip_file_set_mtime(z, zip_uint64_t(index), kEntryTime, 0);
    }
    // The data is compressed and written here, so a full disk shows up at this call. A failed
    // close leaves the archive open, hence the discard after the message is taken from it.
    if (zip_close(z) != 0) {
        error = file + ": " + zip_strerror(z);
        zip_discard(z);
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, file, ec);
    if (ec) return error = "cannot move " + temp + " to " + file + ": " + ec.message(), false;
    return true;
}

namespace {

// SHA-256 (OpenSSL's libcrypto) of a file, as 64 lower-case hex digits; empty when unreadable.
std::string sha256OfFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = in && ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1;
    std::vector<char> buffer(1 << 16);
    // The last read usually comes up short and sets the stream's fail state, yet its bytes still
    // count: 70000 bytes are hashed as 65536, then 4464.
    while (ok && in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        if (in.gcount() > 0) ok = EVP_DigestUpdate(ctx, buffer.data(), size_t(in.gcount())) == 1;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    // Reaching the end of the file also fails the stream, so bad() is what tells a real read error
    // from a normal end.
    ok = ok && !in.bad() && EVP_DigestFinal_ex(ctx, digest, &size) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    // High half first: byte 0xa7 gives "a7".
    for (unsigned i = 0; i < size; ++i) out += {hex[digest[i] >> 4], hex[digest[i] & 15]};
    return out;
}

}  // namespace

bool writeManifest(const std::string& folder, const std::vector<std::string>& files, std::string& error) {
    namespace fs = std::filesystem;
    // A JSON object keeps its keys sorted, so the order of `files` does not change the manifest,
    // and a name given twice leaves one entry.
    nlohmann::json bundles = nlohmann::json::object();
    for (const std::string& name : files) {
        const std::string file = folder + "/" + name;
        std::error_code ec;
        const auto size = fs::file_size(file, ec);
        const std::string hash = ec ? std::string() : sha256OfFile(file);
        if (hash.empty()) return error = "cannot read " + file + " for the manifest", false;
        bundles[name] = {{"size", size}, {"sha256", hash}};
    }
    const std::string path = folder + "/manifest.json", temp = path + ".partial";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << nlohmann::json{{"bundles", bundles}}.dump(2) << "\n";
        // Flushing here brings out write errors while the old manifest is still in place.
        if (!out.flush()) return error = "cannot write " + temp, false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) return error = "cannot move " + temp + " to " + path + ": " + ec.message(), false;
    return true;
}

// The result is 140 bytes whatever the length: a 24-byte ftyp box, then a 116-byte moov box around
// a 108-byte mvhd.
Bytes tinyMp4(double seconds) {
    Bytes ftyp;
    putType(ftyp, "isom");
    put32(ftyp, 0x200);
    putType(ftyp, "isom");
    putType(ftyp, "mp41");

    const std::uint32_t timescale = 1000;
    Bytes mvhd;
    put32(mvhd, 0);  // version 0, no flags
    put32(mvhd, 0);  // created
    put32(mvhd, 0);  // modified
    put32(mvhd, timescale);
    // The duration counts in timescale units, so 2.5 seconds is stored as 2500.
    put32(mvhd, std::uint32_t(seconds * timescale));
    put32(mvhd, 0x00010000);  // rate 1.0
    put16(mvhd, 0x0100);      // volume 1.0
    mvhd.insert(mvhd.end(), 10, 0);  // reserved
    // The identity transform: the first two columns are 16.16 fixed point and the last is 2.30,
    // which is why its 1.0 is 0x40000000.
    const std::uint32_t matrix[9] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};
    for (auto m : matrix) put32(mvhd, m);
    mvhd.insert(mvhd.end(), 24, 0);  // pre-defined
    put32(mvhd, 1);                  // next track id

    Bytes out = box("ftyp", ftyp);
    Bytes moov = box("moov", box("mvhd", mvhd));
    out.insert(out.end(), moov.begin(), moov.end());
    return out;
}

}  // namespace pelora::content
