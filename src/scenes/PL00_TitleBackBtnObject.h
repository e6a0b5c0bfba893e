#pragma once
#include <string>

#include "platform/Behaviour.h"

namespace pelora {

// The buttons of the ending's back panel: to the title, into the bonus stage, to the maker's
// other games and to its LINE account. The small scenes use it for their way back too.
class PL00_TitleBackBtnObject : public Behaviour {
    PELORA_BEHAVIOUR(PL00_TitleBackBtnObject)
public:
    static constexpr const char* kTitleScene = "PL00_TitleScene";
    static constexpr const char* kGameScene = "PL00_GameScene";

    void pushTitleBackBtn();
    void goBonusBtn();
    void goOtherApp();
    void goLineBtn();

private:
    void decisionSound();
    void fadeTo(const std::string& scene, float seconds);
    void openSetting(const char* key);
};

}  // namespace pelora
