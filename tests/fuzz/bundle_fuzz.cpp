// Bundles from the network: any bytes must open as a bundle or be refused, never crash, and
// every listed entry must read or fail cleanly.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Bundle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_shared<pelora::Bytes>(data, data + size);
    std::string error;
    pelora::BundleLimits limits;
    limits.maxTotalBytes = 64ull << 20;  // keep a run's memory small; the checks are the same
    limits.maxEntryBytes = 16ull << 20;
    auto bundle = pelora::Bundle::fromBytes(bytes, error, limits);
    if (!bundle) return 0;
    pelora::Bytes out;
    for (const auto& path : bundle->paths()) bundle->read(path, out, error);
    return 0;
}
