#pragma once
// The pictures of the game scene's own controls: the turn and back buttons, the menu, camera,
// camera-hint and completion buttons.
#include <span>
#include <string_view>

namespace pelora {

struct ControlPictureEntry {
    std::string_view field;    // the controller field whose image takes the picture
    std::string_view picture;  // "Button_Left"
};

// In the order the start-up hands them out.
std::span<const ControlPictureEntry> controlPictures();

}  // namespace pelora
