#pragma once
// A panel of text lines typed one after the other, with a blinking marker that invites the
// player to go on once a line is complete. The lines and objects come with the scene.
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace pelora {

class TextController : public Behaviour {
    PELORA_BEHAVIOUR(TextController)
public:
    GameObject* StartCanvas = nullptr;  // hidden when every line is done
    std::vector<std::string> scenarios;
    GameObject* uiText = nullptr;  // the label the line is typed into
    float intervalForCharacterDisplay = 0.05f;
    std::string currentText;
    float timeUntilDisplay = 0;
    float timeElapsed = 1;  // game time at which the current line began
    int currentLine = 0;    // the next line to start
    int lastUpdateCharacter = -1;
    bool isCoplete = false;
    GameObject* blinkObject = nullptr;  // the go-on marker, a picture
    float Step = 0.05f;                 // the marker's opacity change per frame
    float nextTime = 0, interval = 10;  // kept for the scenes; nothing reads them

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetNextLine();
    void nextBtn();
    void delayActivate();
    bool IsCompleteDisplayText() const;
    bool isComplete() const { return isCoplete; }

private:
    Text* label() const { return uiText ? uiText->text() : nullptr; }
    void blink();
    void type();
};

}  // namespace pelora
