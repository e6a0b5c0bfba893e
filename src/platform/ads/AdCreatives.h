#pragma once
#include <memory>
#include <string>

#include "platform/Media.h"

namespace pelora::ads {

// What a simulated advertiser shows: texts and pictures made here (no files needed). The
// creatives take turns, so a refreshed native frame visibly changes.
struct AdCreative {
    std::string headline, body, advertiser, callToAction;
    std::shared_ptr<const Sprite> picture;  // 16:9 main picture
    std::shared_ptr<const Sprite> icon;     // square
};

int creativeCount();
const AdCreative& creative(int index);  // any index: taken modulo the count
// The network's AdChoices mark.
std::shared_ptr<const Sprite> adChoicesLogo();

// A plain RGBA picture encoded as PNG (deflated; empty only when zlib runs out of memory).
Bytes encodePng(int width, int height, const std::uint8_t* rgba);

}  // namespace pelora::ads
