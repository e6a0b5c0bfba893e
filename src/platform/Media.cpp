/*
 * Makes sprites and audio clips from files or from bytes in memory without decoding them. A sprite
 * needs its size, which comes from the PNG header, and a clip its length, which is added up from
 * MP3 frame headers. Both keep their data as a shared ContentFile, which either holds the bytes or
 * reads them again on each request. The factories end in the fromPng or fromMp3 overload that
 * takes a ContentFile.
 */
#include "platform/Media.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace pelora {

bool readFile(const std::string& path, Bytes& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    // Replaces whatever out held before.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool readPngSize(const Bytes& png, int& width, int& height) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes are the 8-byte signature, the first chunk's length and its type at 12, then
    // width at 16 and height at 20. The size test comes first because the later ones read at those
    // offsets.
    if (png.size() < 24 || std::memcmp(png.data(), sig, 8) != 0 || std::memcmp(&png[12], "IHDR", 4) != 0)
        return false;
    auto be32 = [&](size_t i) {
        return (std::uint32_t(png[i]) << 24) | (std::uint32_t(png[i + 1]) << 16) |
               (std::uint32_t(png[i + 2]) << 8) | std::uint32_t(png[i + 3]);
    };
    std::uint32_t w = be32(16), h = be32(20);
    // The upper bound also makes the casts to int lossless. On failure width and height keep their
    // old values.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = int(w);
    height = int(h);
    return true;
}

ContentFile::ContentFile(std::shared_ptr<const Bytes> held) : size_(held ? held->size() : 0) {
    // A null pointer becomes an empty buffer, so held_ is set either way and bytes() does not
    // reach the reader, which this constructor leaves empty.
    held_ = held ? std::move(held) : std::make_shared<const Bytes>();
}

ContentFile::ContentFile(Reader reader, size_t size) : reader_(std::move(reader)), size_(size) {}

std::shared_ptr<const Bytes> ContentFile::bytes(std::string& error) const {
    if (held_) return held_;
    // Nothing is cached: each call reads into a new buffer, which is freed when its last user lets
    // go.
    auto out = std::make_shared<Bytes>();
    if (!reader_(*out, error)) return nullptr;
    return out;
}

std::shared_ptr<Sprite> Sprite::fromPng(std::string name, std::shared_ptr<const Bytes> png, std::string& error) {
    if (!png) {
        error = "'" + name + "' is not a PNG picture";
        return nullptr;
    }
    // Taken before png is moved from. The reference stays valid because the new ContentFile keeps
    // the same bytes alive.
    const Bytes& head = *png;
    return fromPng(std::move(name), std::make_shared<const ContentFile>(std::move(png)), head, error);
}

std::shared_ptr<Sprite> Sprite::fromPng(std::string name, std::shared_ptr<const ContentFile> png, const Bytes& head,
                                        std::string& error) {
    auto s = std::make_shared<Sprite>();
    if (!png || !readPngSize(head, s->width, s->height)) {
        error = "'" + name + "' is not a PNG picture";
        return nullptr;
    }
    // Moved only after the check, whose message still needs the name.
    s->name = std::move(name);
    s->png = std::move(png);
    return s;
}

std::shared_ptr<Sprite> Sprite::fromFile(const std::string& path, std::string& error) {
    // The header now, for the size; the whole file each time the picture is decoded.
    Bytes head(24);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    // A file shorter than 24 bytes leaves a short head, which readPngSize rejects.
    head.resize(size_t(in.gcount()));
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept. "art/door.big.png" becomes
    // "door.big", as only the last extension is cut.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    // tellg gives -1 on a failed stream, which must not be turned into a huge size_t, so the size
    // falls back to 0.
    auto file = std::make_shared<const ContentFile>([path](Bytes& out, std::string& why) { return readFile(path, out, why); },
                                                 size > 0 ? size_t(size) : 0);
    return fromPng(name, std::move(file), head, error);
}

std::shared_ptr<Sprite> Sprite::slice(std::string sliceName, int x, int y, int w, int h) const {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(sliceName);
    s->png = png;
    s->isSlice = true;
    // Offsets add up, so a slice of a slice still counts from the sheet's corner: 20 within a
    // slice at 100 is 120.
    s->sliceX = sliceX + x;
    s->sliceY = sliceY + y;
    s->width = w;
    s->height = h;
    return s;
}

double estimateMp3Length(const Bytes& mp3) {
    // MPEG-1/2/2.5 layer III frame headers: enough to know how long a clip lasts without
    // decoding it (the headless backend needs that to answer "is it still playing").
    static const int bitratesV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int bitratesV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int rates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    size_t i = 0;
    if (mp3.size() >= 10 && std::memcmp(mp3.data(), "ID3", 3) == 0) {
        // The tag size has 7 bits in each byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257, so the audio
        // is looked for from byte 267.
        size_t tag = (size_t(mp3[6] & 0x7f) << 21) | (size_t(mp3[7] & 0x7f) << 14) |
                     (size_t(mp3[8] & 0x7f) << 7) | size_t(mp3[9] & 0x7f);
        i = 10 + tag;
    }
    double seconds = 0;
    while (i + 4 <= mp3.size()) {
        // A frame starts with 11 set bits. Anything else is passed over one byte at a time until
        // the next match.
        if (mp3[i] != 0xff || (mp3[i + 1] & 0xe0) != 0xe0) {
            ++i;
            continue;
        }
        int version = (mp3[i + 1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
        int layer = (mp3[i + 1] >> 1) & 3;    // 1: layer III
        int bitIndex = mp3[i + 2] >> 4, rateIndex = (mp3[i + 2] >> 2) & 3, pad = (mp3[i + 2] >> 1) & 1;
        // Besides rejecting headers with no usable length, this keeps the lookups below within the
        // tables and off their zero sample rates.
        if (version == 1 || layer != 1 || bitIndex == 0 || bitIndex == 15 || rateIndex == 3) {
            ++i;
            continue;
        }
        int rate = rates[version][rateIndex];
        int kbps = version == 3 ? bitratesV1[bitIndex] : bitratesV2[bitIndex];
        int samples = version == 3 ? 1152 : 576;
        // At 128 kbps and 44100 Hz this is 144 * 128 * 1000 / 44100 = 417 bytes, or 418 with
        // padding, and lasts 1152 / 44100, about 0.026 seconds.
        size_t frameLen = size_t(samples / 8 * kbps * 1000 / rate + pad);
        if (frameLen < 4) break;
        seconds += double(samples) / rate;
        i += frameLen;
    }
    return seconds;
}

std::shared_ptr<AudioClip> AudioClip::fromMp3(std::string name, std::shared_ptr<const Bytes> mp3) {
    // Measured before mp3 is moved into the ContentFile. Null bytes give a clip with length 0 and
    // no file.
    const double length = mp3 ? estimateMp3Length(*mp3) : 0;
    return fromMp3(std::move(name), mp3 ? std::make_shared<const ContentFile>(std::move(mp3)) : nullptr, length);
}

std::shared_ptr<AudioClip> AudioClip::fromMp3(std::string name, std::shared_ptr<const ContentFile> mp3, double length) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->length = length;
    c->mp3 = std::move(mp3);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::fromFile(const std::string& path, std::string& error) {
    auto bytes = std::make_shared<Bytes>();
    if (!readFile(path, *bytes, error)) return nullptr;
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    return fromMp3(name, std::move(bytes));
}

}  // namespace pelora
