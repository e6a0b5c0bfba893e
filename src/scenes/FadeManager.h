#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace pelora {

// Every scene change of the game goes through here: the screen fades to a colour, the scene
// switches under the full cover, and the cover fades away again. One per process; it survives
// scene changes, and a copy a later scene brings destroys itself.
class FadeManager : public Behaviour {
    PELORA_BEHAVIOUR(FadeManager)
public:
    ~FadeManager() override;

    // The remembered manager, else the first live one; none logs "FadeManager is nothing".
    static FadeManager* Instance();

    // Set with the scene.
    Color fadeColor = Color::black();
    // Working state: the cover's opacity while a fade runs.
    float fadeAlpha = 0;
    bool isFading = false;

    void Awake() override;
    void OnGUI(Gui& gui) override;

    // Starts TransScene on the manager. A request while a fade runs is ignored (and logged): a
    // second tap on a scene button would otherwise start a second fade that fights the first.
    void LoadScene(const std::string& scene, float interval);
    // The fade itself; callers that want to wait for it may start it themselves.
    Routine TransScene(std::string scene, float interval);

private:
    static FadeManager* remembered_;
    std::string fadingTo_;
};

}  // namespace pelora
