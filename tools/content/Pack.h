#pragma once
// Writing the content bundles: zip archives with lower-case entry paths, the same bytes for the
// same content (fixed entry times, entries in the order given), written beside and renamed into
// place so that a pack is never half there.
#include <string>
#include <vector>

#include "Painter.h"

namespace pelora::content {

struct PackEntry {
    std::string path;  // "assets/pictures/room00_00.png"
    Bytes bytes;
    bool compress = false;  // PNG, MP3 and MP4 are compressed already
};

bool writeBundle(const std::string& file, const std::vector<PackEntry>& entries, std::string& error);

// A small but well-formed MP4 file (an ISO base media file with its file type box and an empty
// movie of the given length): no video encoder is part of the build.
Bytes tinyMp4(double seconds);

}  // namespace pelora::content
