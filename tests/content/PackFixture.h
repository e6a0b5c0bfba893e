#pragma once
// Content packs made by hand for the content-check tests: a minimal zip writer (stored entries,
// so the bytes are exactly what the test put there) and the smallest entries each bundle kind
// accepts. Header-only; shared by the unit and the whole-program tests.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "names/ContentNames.h"

namespace pelora::test {

using PackBytes = std::vector<std::uint8_t>;

inline std::uint32_t crc32(const PackBytes& data) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (auto b : data) c = table[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// Writes a zip archive of stored entries, in the order given.
inline void writeStoredZip(const std::string& path, const std::vector<std::pair<std::string, PackBytes>>& entries) {
    PackBytes out, central;
    auto u16 = [](PackBytes& b, std::uint32_t v) {
        b.push_back(std::uint8_t(v));
        b.push_back(std::uint8_t(v >> 8));
    };
    auto u32 = [&](PackBytes& b, std::uint32_t v) {
        u16(b, v & 0xffff);
        u16(b, v >> 16);
    };
    for (auto& [name, data] : entries) {
        std::uint32_t offset = std::uint32_t(out.size()), crc = crc32(data), size = std::uint32_t(data.size());
        u32(out, 0x04034b50);
        u16(out, 20), u16(out, 0), u16(out, 0), u16(out, 0), u16(out, 0x21);  // version, flags, stored, time, date
        u32(out, crc), u32(out, size), u32(out, size);
        u16(out, std::uint32_t(name.size())), u16(out, 0);
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), data.begin(), data.end());
        u32(central, 0x02014b50);
        u16(central, 20), u16(central, 20), u16(central, 0), u16(central, 0), u16(central, 0), u16(central, 0x21);
        u32(central, crc), u32(central, size), u32(central, size);
        u16(central, std::uint32_t(name.size())), u16(central, 0), u16(central, 0), u16(central, 0), u16(central, 0);
        u32(central, 0), u32(central, offset);
        central.insert(central.end(), name.begin(), name.end());
    }
    std::uint32_t cdOffset = std::uint32_t(out.size());
    out.insert(out.end(), central.begin(), central.end());
    u32(out, 0x06054b50);
    u16(out, 0), u16(out, 0), u16(out, std::uint32_t(entries.size())), u16(out, std::uint32_t(entries.size()));
    u32(out, std::uint32_t(central.size())), u32(out, cdOffset), u16(out, 0);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

// The least each kind of entry must be for the game (and the check) to take it.
inline PackBytes tinyPng() {
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 4, 0, 0, 0, 4, 8, 6, 0, 0, 0};
}
inline PackBytes tinyMp3() {
    PackBytes b = {0xff, 0xfb, 0x90, 0x00};  // MPEG-1 layer III, 128 kbit/s, 44.1 kHz: one 417-byte frame
    b.resize(417, 0);
    return b;
}
inline PackBytes tinyMp4() { return {0, 0, 0, 16, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm', 0, 0, 2, 0}; }
inline PackBytes text(const std::string& s) { return PackBytes(s.begin(), s.end()); }

using PackEntries = std::vector<std::pair<std::string, PackBytes>>;

// One bundle's entries for every name the game looks up, as the builder files them.
inline PackEntries fullBundle(ContentKind kind) {
    PackEntries out;
    const ContentNames names = gatherContentNames();
    for (auto& n : names.of(kind)) {
        PackBytes bytes = kind == ContentKind::Picture ? tinyPng()
                          : kind == ContentKind::Clip  ? tinyMp3()
                          : kind == ContentKind::Video ? tinyMp4()
                                                       : text("0,room00_00,,,ヒント,hint\n");
        out.emplace_back(std::string(contentBundle(kind).folder) + "/" + n.key, std::move(bytes));
    }
    return out;
}

inline std::string bundlePath(const std::string& root, ContentKind kind) {
    return root + "/pelora/Android/" + std::string(contentBundle(kind).file);
}

}  // namespace pelora::test
