#pragma once
// What the scenes other than the game scene take from the content store.
//
// The title and the loading scene run before anything is downloaded, so their pictures come with
// their scene designs, not from the content store; only the credits scene (entered after the
// game) asks the store, for its two ending pictures. The ending video is held by the credits
// scene but nothing plays it yet.
#include <span>
#include <string_view>

namespace pelora {

struct ScenePictureEntry {
    std::string_view scene;    // "PL00_CreditScene"
    std::string_view field;    // the image that takes it
    std::string_view picture;  // "Image_Credit"
};

std::span<const ScenePictureEntry> scenePictures();

struct SceneVideoEntry {
    std::string_view scene;
    std::string_view field;
    std::string_view video;  // asked for by lower-cased name + ".mp4"
};

std::span<const SceneVideoEntry> sceneVideos();

}  // namespace pelora
