/*
 * Writes one of two texts from the scene into its own object's label, by the device language.
 */
#include "content/mbLocalize.h"

#include "platform/Engine.h"

namespace pelora {

void mbLocalize::describe(ClassBuilder<mbLocalize>& c) {
    c.field("m_text_jp", &mbLocalize::m_text_jp)
        .field("m_text_en", &mbLocalize::m_text_en)
        .field("ab_Font", &mbLocalize::ab_Font)
        .field("rs_Font", &mbLocalize::rs_Font)
        .op("SetLanguageUI", &mbLocalize::SetLanguageUI);
}
PELORA_REGISTER(mbLocalize);

void mbLocalize::SetLanguageUI() {
    // The language is read on each call, so a later change shows only after another call.
    Text* label = gameObject().text();
    if (!label) return;
    label->text = engine().os().systemLanguage() == SystemLanguage::Japanese ? m_text_jp : m_text_en;
}

}  // namespace pelora
