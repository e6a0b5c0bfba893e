/*
 * Switches the menu panel on and off, starting with it hidden, and resets the stored consent
 * answer on request.
 */
#include "scenes/UIManager.h"

#include "platform/Engine.h"

namespace pelora {

void UIManager::describe(ClassBuilder<UIManager>& c) {
    c.field("panelMenu", &UIManager::panelMenu)
        .op("ShowMenu", &UIManager::ShowMenu)
        .op("HideMenu", &UIManager::HideMenu)
        .op("OnUserClickAdsSettings", &UIManager::OnUserClickAdsSettings);
}
PELORA_REGISTER(UIManager);

void UIManager::Awake() { HideMenu(); }

void UIManager::ShowMenu() {
    if (panelMenu) panelMenu->SetActive(true);
}

void UIManager::HideMenu() {
    if (panelMenu) panelMenu->SetActive(false);
}

void UIManager::OnUserClickAdsSettings() {
    Store& store = engine().store();
    // Written and saved before the scene change, so the first scene already finds the reset value.
    store.SetInt("npa", -1);
    store.Save();
    engine().LoadScene(0);
}

}  // namespace pelora
