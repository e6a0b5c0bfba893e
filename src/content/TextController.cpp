/*
 * Types the scene's lines one after the other into a label, at a pace taken from game time, and
 * turns on a blinking marker once a line stands in full. SetNextLine loads a line and its timing;
 * Update then blinks, types and compares the label with the line. A tap through nextBtn starts the
 * next line once the current one's time is over, or hides the panel after the last. currentLine is
 * already one past the line on show, so that line is scenarios[currentLine - 1].
 */
#include "content/TextController.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

void TextController::describe(ClassBuilder<TextController>& c) {
    c.field("StartCanvas", &TextController::StartCanvas)
        .field("scenarios", &TextController::scenarios)
        .field("uiText", &TextController::uiText)
        .field("intervalForCharacterDisplay", &TextController::intervalForCharacterDisplay)
        .field("currentText", &TextController::currentText)
        .field("timeUntilDisplay", &TextController::timeUntilDisplay)
        .field("timeElapsed", &TextController::timeElapsed)
        .field("currentLine", &TextController::currentLine)
        .field("lastUpdateCharacter", &TextController::lastUpdateCharacter)
        .field("isCoplete", &TextController::isCoplete)
        .field("blinkObject", &TextController::blinkObject)
        .field("Step", &TextController::Step)
        .field("nextTime", &TextController::nextTime)
        .field("interval", &TextController::interval)
        .op("SetNextLine", &TextController::SetNextLine)
        .op("nextBtn", &TextController::nextBtn)
        .op("delayActivate", &TextController::delayActivate);
}
PELORA_REGISTER(TextController);

namespace {

// Lines are typed character by character, so a Japanese line must not be cut inside a
// character: lengths and prefixes count code points of the UTF-8 text.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int characters(const std::string& s) {
    return int(std::count_if(s.begin(), s.end(), [](char c) { return !continuation(c); }));
}

std::string firstCharacters(const std::string& s, int n) {
    size_t i = 0;
    // Stops at the first byte of character n + 1: with two three-byte characters and n = 1 that is
    // byte 3. When n reaches the character count the loop runs out and the whole string comes
    // back.
    for (int seen = 0; i < s.size(); ++i)
        if (!continuation(s[i]) && seen++ == n) break;
    return s.substr(0, i);
}

}  // namespace

void TextController::Start() {
    if (uiText && !uiText->text())
        LogError("TextController on " + gameObject().name() + ": uiText '" + uiText->name() + "' has no text label");
    SetNextLine();
}

void TextController::SetNextLine() {
    if (currentLine < 0 || size_t(currentLine) >= scenarios.size()) {
        LogError("TextController on " + gameObject().name() + ": no line " + std::to_string(currentLine) + " to show (" +
                 std::to_string(scenarios.size()) + " lines)");
        return;
    }
    currentText = scenarios[size_t(currentLine)];
    // 20 characters at 0.05 give 1 second.
    timeUntilDisplay = intervalForCharacterDisplay * float(characters(currentText));
    timeElapsed = float(engine().time().time);
    currentLine += 1;
    // No count equals -1, so the next type() writes the label even when the new line starts at
    // zero characters.
    lastUpdateCharacter = -1;
    // Calls still pending from the line before would show the marker while this one types.
    CancelInvoke("delayActivate");
}

bool TextController::IsCompleteDisplayText() const {
    return float(engine().time().time) > timeElapsed + timeUntilDisplay;
}

void TextController::nextBtn() {
    if (blinkObject) blinkObject->SetActive(false);
    if (!IsCompleteDisplayText()) return;
    if (size_t(currentLine) < scenarios.size()) {
        SetNextLine();
        return;
    }
    Text* t = label();
    // A tap can come after the time ran out but before Update typed the last characters; the panel
    // then stays until a later tap.
    if (currentLine > 0 && t && characters(t->text) == characters(scenarios[size_t(currentLine) - 1])) {
        if (StartCanvas) StartCanvas->SetActive(false);
        isCoplete = true;
    }
}

void TextController::delayActivate() {
    if (blinkObject) blinkObject->SetActive(true);
}

void TextController::Update() {
    blink();
    // Typing comes before the comparison below: right after SetNextLine the label still holds the
    // old line, and one of equal length would pass as complete.
    type();
    Text* t = label();
    if (!t || currentLine <= 0 || size_t(currentLine) > scenarios.size()) return;
    if (characters(t->text) == characters(scenarios[size_t(currentLine) - 1])) Invoke("delayActivate", 0.3);
    else if (blinkObject) blinkObject->SetActive(false);
}

void TextController::blink() {
    if (!blinkObject || !blinkObject->activeSelf() || !blinkObject->image()) return;
    Image& img = *blinkObject->image();
    float a = img.color.a;
    // The step turns only after the opacity has left 0..1: from 1 it goes to 1.05, then back to 1
    // and on down.
    if (a < 0 || a > 1) Step = -Step;
    img.color = {1, 1, 1, a + Step};
}

void TextController::type() {
    Text* t = label();
    if (!t) return;
    float now = float(engine().time().time);
    // Half a second into a 1-second line of 20 characters gives 0.5 and n = 10. A duration of 0
    // shows the whole line at once instead of dividing by zero.
    float fraction = timeUntilDisplay > 0 ? std::clamp((now - timeElapsed) / timeUntilDisplay, 0.0f, 1.0f) : 1.0f;
    int n = int(std::floor(fraction * float(characters(currentText))));
    if (n == lastUpdateCharacter) return;
    t->text = firstCharacters(currentText, n);
    lastUpdateCharacter = n;
}

void TextController::OnDestroy() {
    // When the whole scene goes, its objects go with it; only a controller destroyed on its own
    // takes its panel, label and marker along.
    if (!gameObject().destroyed) return;
    for (GameObject* o : {StartCanvas, uiText, blinkObject})
        if (o) engine().Destroy(o);
}

}  // namespace pelora
