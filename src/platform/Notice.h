#pragma once
#include <string>

#include "platform/OperatingSystem.h"
#include "platform/Render.h"

namespace pelora {

// A line the player has to read whatever scene is up (the game can no longer save): a strip
// across the upper part of the canvas, drawn after everything else, banners and fades
// included, for a few seconds of real time. It takes no taps; the game goes on under it.
class Notice {
public:
    static constexpr double kSeconds = 8;

    void show(std::string text, double now, double seconds = kSeconds);
    // The text on screen at that time ("" when none).
    const std::string& text(double now) const;
    void draw(DrawList& out, double now) const;

private:
    std::string text_;
    double until_ = -1;
};

// What the player reads when progress cannot be saved, in the game's two languages.
const char* cannotSaveNotice(SystemLanguage language);

}  // namespace pelora
