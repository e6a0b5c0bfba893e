#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Media.h"

namespace pelora {

// A content bundle: a zip archive of assets listed by lower-case path. Hostile archives are
// refused when opened (too many entries, too large once unpacked, an implausible compression
// ratio, paths that climb out of the archive).
class Bundle {
public:
    struct Limits {
        size_t maxEntries = 20000;
        std::uint64_t maxTotalBytes = 1ull << 30;   // unpacked
        std::uint64_t maxEntryBytes = 256ull << 20;  // unpacked
        double maxRatio = 200;                       // unpacked / packed, per entry
    };
    static std::unique_ptr<Bundle> open(const std::string& path, std::string& error, const Limits& limits = {});
    static std::unique_ptr<Bundle> fromBytes(std::shared_ptr<const Bytes> bytes, std::string& error,
                                             const Limits& limits = {});
    ~Bundle();

    // Every asset path, in archive order.
    const std::vector<std::string>& paths() const;
    bool read(const std::string& path, Bytes& out, std::string& error) const;

private:
    Bundle();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pelora
