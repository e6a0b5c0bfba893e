#pragma once
// One label of a scene in two languages: Japanese on a Japanese device, English on every other.
#include <string>

#include "platform/Behaviour.h"

namespace pelora {

class mbLocalize : public Behaviour {
    PELORA_BEHAVIOUR(mbLocalize)
public:
    std::string m_text_jp;
    std::string m_text_en;
    // The designers' font choices; the label keeps the font the scene gives it.
    std::string ab_Font;
    std::string rs_Font;

    void Start() override { SetLanguageUI(); }
    void SetLanguageUI();
};

}  // namespace pelora
