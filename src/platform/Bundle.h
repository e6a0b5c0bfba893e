#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Media.h"

namespace pelora {

// What an archive may claim before it is refused.
struct BundleLimits {
    size_t maxEntries = 20000;
    std::uint64_t maxTotalBytes = 1ull << 30;   // unpacked
    std::uint64_t maxEntryBytes = 256ull << 20;  // unpacked
    double maxRatio = 200;                       // unpacked / packed, per entry
};

// A content bundle: a zip archive of assets listed by lower-case path. Hostile archives are
// refused when opened (too many entries, too large once unpacked, an implausible compression
// ratio, paths that climb out of the archive).
class Bundle {
public:
    using Limits = BundleLimits;
    static std::unique_ptr<Bundle> open(const std::string& path, std::string& error, const Limits& limits = {});
    // For a file that was verified whole before (the device cache checks every entry once,
    // when a download enters it): entries stored uncompressed are then read straight from the
    // file, without comparing their checksums again.
    static std::unique_ptr<Bundle> openTrusted(const std::string& path, std::string& error,
                                               const Limits& limits = {});
    static std::unique_ptr<Bundle> fromBytes(std::shared_ptr<const Bytes> bytes, std::string& error,
                                             const Limits& limits = {});
    ~Bundle();

    // Every asset path, in archive order.
    const std::vector<std::string>& paths() const;
    bool read(const std::string& path, Bytes& out, std::string& error) const;
    // The first `count` bytes of an entry (fewer when it is shorter), unchecked: enough to read
    // a file's header without unpacking the rest. False when there is no such entry or it
    // cannot be read.
    bool readHead(const std::string& path, size_t count, Bytes& out, std::string& error) const;
    // The unpacked size of an entry; 0 when there is none.
    std::uint64_t sizeOf(const std::string& path) const;

private:
    Bundle();
    static std::unique_ptr<Bundle> openFile(const std::string& path, std::string& error, const Limits& limits,
                                            bool trusted);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pelora
