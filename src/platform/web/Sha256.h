#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace pelora::web {

// SHA-256 (FIPS 180-4) for the page, which has no OpenSSL: the bundle cache checks downloads
// against the manifest's hashes with it. Same calls as the desktop's digest context.
class Sha256 {
public:
    bool start();
    bool add(const void* data, size_t size);
    // Lower-case hex of the digest.
    std::string finish();

private:
    void block(const std::uint8_t* p);
    std::uint32_t h_[8] = {};
    std::uint8_t buffer_[64] = {};
    size_t used_ = 0;
    std::uint64_t bits_ = 0;
};

}  // namespace pelora::web
