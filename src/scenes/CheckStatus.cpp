/*
 * Reads one stored integer at start and leaves at most one of three panels switched on; a status
 * stored later does not show until Start runs again.
 */
#include "scenes/CheckStatus.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

void CheckStatus::describe(ClassBuilder<CheckStatus>& c) {
    c.field("isTargetStatus", &CheckStatus::isTargetStatus)
        .field("ClearPanel", &CheckStatus::ClearPanel)
        .field("NowPlayingPanel", &CheckStatus::NowPlayingPanel)
        .field("UnplayedPanel", &CheckStatus::UnplayedPanel);
}
PELORA_REGISTER(CheckStatus);

void CheckStatus::Start() {
    if (isTargetStatus.empty()) LogWarning("CheckStatus on " + gameObject().name() + ": no key is named; it shows not played");
    int status = isTargetStatus.empty() ? 0 : engine().store().GetInt(isTargetStatus, 0);
    // A chosen panel that is null leaves the others off too: status 2 without a ClearPanel shows
    // nothing.
    GameObject* shown = status == 2 ? ClearPanel : status == 1 ? NowPlayingPanel : UnplayedPanel;
    // The scene may leave more than one switched on; exactly one stays.
    for (GameObject* panel : {ClearPanel, NowPlayingPanel, UnplayedPanel})
        if (panel) panel->SetActive(panel == shown);
}

}  // namespace pelora
