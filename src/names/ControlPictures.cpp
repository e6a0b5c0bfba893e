/*
 * Holds the fixed pairs of control field and picture name in static storage, so the span handed
 * out stays valid for the whole run.
 */
#include "names/ControlPictures.h"

#include <array>

namespace pelora {
namespace {

constexpr std::array<ControlPictureEntry, 7> kControls = {{
    {"img_turnLBtn", "Button_Left"},
    {"img_turnRBtn", "Button_Right"},
    {"img_zoomDBtn", "Button_Back"},
    {"MenuBtn", "Button_Menu"},
    {"CameraMenuBtn", "Button_Camera"},
    {"HintCameraBtn", "HintCamera"},
    {"CompleteButton", "Image_Complete"},
}};

}  // namespace

std::span<const ControlPictureEntry> controlPictures() { return kControls; }

}  // namespace pelora
