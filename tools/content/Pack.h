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

// Writes FOLDER/manifest.json: for each bundle file of the folder named, its size and SHA-256,
//   {"bundles": {"spritebundle.bundle": {"size": N, "sha256": "..."}, ...}}
// The game caches a bundle by that hash, so an unchanged bundle is never downloaded twice.
bool writeManifest(const std::string& folder, const std::vector<std::string>& files, std::string& error);

// A small but well-formed MP4 file (an ISO base media file with its file type box and an empty
// movie of the given length): no video encoder is part of the build.
Bytes tinyMp4(double seconds);

}  // namespace pelora::content
