#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace pelora {

// Growing a byte buffer leaves the new bytes as they are instead of zeroing them: every buffer
// that is sized before it is filled (a bundle entry, a file's tail) is written over whole at
// once, and zeroing megabytes of pictures first was a measurable part of loading the content.
// Everything else (appending, copying, constructing from values) behaves as std::allocator.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using Bytes = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

// A picture's PNG file or a sound's MP3 file: bytes held in memory (a picture made by the
// program, a sound of a scene design), or read again from where they lie (an entry of an open
// content bundle, a packaged file) each time they are about to be decoded. A pack's pictures
// and sounds then cost nothing while they are not shown or played; a drawn picture costs its
// texture, and its file only while it is decoded.
class ContentFile {
public:
    // Fills the bytes, or says why it cannot.
    using Reader = std::function<bool(Bytes& out, std::string& error)>;
    explicit ContentFile(std::shared_ptr<const Bytes> held);
    ContentFile(Reader reader, size_t size);

    size_t size() const { return size_; }
    bool held() const { return held_ != nullptr; }  // in memory, not read on each decode
    // The file's bytes: the held ones, or read now; null, with the reason, when they cannot be had.
    std::shared_ptr<const Bytes> bytes(std::string& error) const;

private:
    std::shared_ptr<const Bytes> held_;
    Reader reader_;
    size_t size_ = 0;
};

// A picture as the content store holds it: its PNG file and the native size read from the
// header. Nothing is decoded until a backend draws it. A sprite may be a slice of a larger
// sheet; then it shares the sheet's file and names the slice's rectangle (top-left origin).
struct Sprite {
    std::string name;
    std::shared_ptr<const ContentFile> png;
    int width = 0, height = 0;  // native size of the sprite (the slice, for a slice)
    bool isSlice = false;
    int sliceX = 0, sliceY = 0;  // top-left corner of the slice in the sheet

    // Reads the size from the PNG header; returns null and sets error when it is not a PNG.
    static std::shared_ptr<Sprite> fromPng(std::string name, std::shared_ptr<const Bytes> png,
                                           std::string& error);
    // A picture whose file is read when it is decoded; `head` is the file's first bytes (at
    // least the 24 that hold the size).
    static std::shared_ptr<Sprite> fromPng(std::string name, std::shared_ptr<const ContentFile> png,
                                           const Bytes& head, std::string& error);
    static std::shared_ptr<Sprite> fromFile(const std::string& path, std::string& error);
    std::shared_ptr<Sprite> slice(std::string sliceName, int x, int y, int w, int h) const;
};

// A sound as the content store holds it: its MP3 file. The audio backend decodes on play.
struct AudioClip {
    std::string name;
    std::shared_ptr<const ContentFile> mp3;
    double length = 0;  // seconds, estimated from the frame headers

    static std::shared_ptr<AudioClip> fromMp3(std::string name, std::shared_ptr<const Bytes> mp3);
    // A sound whose file is read when it is played; `length` was estimated from its bytes.
    static std::shared_ptr<AudioClip> fromMp3(std::string name, std::shared_ptr<const ContentFile> mp3, double length);
    static std::shared_ptr<AudioClip> fromFile(const std::string& path, std::string& error);
};

bool readPngSize(const Bytes& png, int& width, int& height);
// Sum of the durations of the MPEG audio frames found in the bytes (0 when none).
double estimateMp3Length(const Bytes& mp3);
bool readFile(const std::string& path, Bytes& out, std::string& error);
// Decodes a PNG file to 8-bit RGBA rows, top row first (tests and tools compare pictures).
bool readPngPixels(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                   std::string& error);

// A video as the content store holds it: the file's bytes, never played by the game.
struct VideoClip {
    std::string name;
    std::shared_ptr<const Bytes> bytes;
};

}  // namespace pelora
