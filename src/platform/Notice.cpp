/*
 * Keeps one timed message and appends it to a draw list as a dark strip with centred text. The
 * caller passes the time to each call, so show, text and draw must be given the same clock.
 */
#include "platform/Notice.h"

namespace pelora {

namespace {

// Below the top banner and the notch, above the rooms' navigation: nothing of the game's own
// sits there for long.
constexpr Rect kStrip = {30, kCanvasHeight - 190 - 200, kCanvasWidth - 60, 190};
constexpr float kMargin = 24;

}  // namespace

void Notice::show(std::string text, double now, double seconds) {
    text_ = std::move(text);
    // A new message replaces the current one and its deadline. Shown at 10 for 8 seconds, it is
    // gone at exactly 18.
    until_ = now + seconds;
}

const std::string& Notice::text(double now) const {
    static const std::string none;
    // The expired text stays stored; the static empty string gives the returned reference
    // something lasting to refer to.
    return now < until_ ? text_ : none;
}

void Notice::draw(DrawList& out, double now) const {
    if (text(now).empty()) return;
    DrawCmd strip;
    strip.kind = DrawCmd::Kind::Rect;
    strip.local = kStrip;
    strip.color = Color{0.08f, 0.06f, 0.05f, 0.88f};
    out.push_back(std::move(strip));
    DrawCmd line;
    line.kind = DrawCmd::Kind::Text;
    // The 690 by 190 strip less the margin on each side leaves 642 by 142 for the text.
    line.local = {kStrip.x + kMargin, kStrip.y + kMargin, kStrip.w - 2 * kMargin, kStrip.h - 2 * kMargin};
    line.color = Color::white();
    line.text = text_;
    line.fontSize = 27;
    line.alignment = TextAnchor::MiddleCenter;
    line.lineSpacing = 1.15f;
    out.push_back(std::move(line));
}

const char* cannotSaveNotice(SystemLanguage language) {
    if (language == SystemLanguage::Japanese)
        return "端末の空き容量が足りないか書き込みできないため、進行状況を保存できません。"
               "このまま遊べます。保存は操作のたびに試みます。";
    return "Your progress cannot be saved: the device's storage is full or cannot be written. "
           "You can play on; every move tries to save again.";
}

}  // namespace pelora
