#include "names/ScenePictures.h"

#include <array>

namespace pelora {
namespace {

constexpr std::array<ScenePictureEntry, 2> kPictures = {{
    {"PL00_CreditScene", "NomalEnd", "Image_Credit"},
    {"PL00_CreditScene", "BonusEnd", "Image_Bonus"},
}};

// The credits scene's bonus-ending clip (its field keeps the game's spelling).
constexpr std::array<SceneVideoEntry, 1> kVideos = {{
    {"PL00_CreditScene", "BounsMovie", "BounsMovie"},
}};

}  // namespace

std::span<const ScenePictureEntry> scenePictures() { return kPictures; }
std::span<const SceneVideoEntry> sceneVideos() { return kVideos; }

}  // namespace pelora
