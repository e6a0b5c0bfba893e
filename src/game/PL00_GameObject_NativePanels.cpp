// The five native ad panels sit on wall views and show only while their wall view, and no deeper
// view, is on screen. Outside the editor only; the menus hide and bring back the shown ones.
#include <algorithm>
#include <array>
#include <span>

#include "game/PL00_GameObject.h"
#include "platform/Log.h"

namespace pelora {
namespace {

using namespace std::string_view_literals;

// One panel's row: `wall` is the view that shows it, `deeper` the views that hide it. The span
// only points at its list, so the list must outlive the row; the arrays below do, being at
// namespace scope.
struct PanelRule {
    std::string_view wall;
    std::span<const std::string_view> deeper;
};

constexpr std::array kDeeper00 = {"R02_Room03Door00_01"sv, "R02_CoffeeTicket00_01"sv, "R02_Box01_01"sv,
                                  "R02_Box01_02"sv, "R02_Box01_03"sv};
constexpr std::array kDeeper01 = {"R03_ShelfAll00_01"sv,   "R03_Room04Door00_01"sv, "R03_Room04Door00_02"sv,
                                  "R03_Room04Door00_03"sv, "R03_Room04Door00_04"sv, "R03_Room05Door00_01"sv,
                                  "R03_Room05Door00_02"sv, "R03_Room05Door00_03"sv, "R03_Room05Door00_04"sv,
                                  "R03_Pig00_01"sv,        "R03_Pig00_02"sv};
constexpr std::array kDeeper02 = {"R03_Shelf00_02"sv, "R03_Shelf01_02"sv, "R03_Shelf02_02"sv, "R03_Shelf03_02"sv,
                                  "R03_Shelf00_03"sv, "R03_Shelf01_03"sv, "R03_Shelf02_03"sv, "R03_Shelf03_03"sv,
                                  "R03_Shelf00_04"sv, "R03_Shelf01_04"sv, "R03_Shelf02_04"sv, "R03_Shelf03_04"sv};
constexpr std::array kDeeper03 = {"R04_Box02_01"sv, "R04_Memo00_01"sv, "R04_Ashtray01_01"sv,
                                  "R04_Ashtray01_02"sv, "R04_Box02_02"sv, "R04_Ashtray01_03"sv};
constexpr std::array kDeeper04 = {"R05_Camera00_01"sv, "R05_Box03_01"sv, "R05_Flag00_01"sv,
                                  "R05_Flag00_02"sv,   "R05_Box03_02"sv, "R05_Camera00_02"sv,
                                  "R05_Box03_03"sv,    "R05_Camera00_03"sv, "R05_Box03_04"sv};

// The row number is also the index into NativePanel, isNativePanel and isNativePaneled, so the
// order of rows must match the order of the panels. A view may play two roles: R03_ShelfAll00_01
// is a deeper view in row 1 and the wall in row 2.
constexpr std::array<PanelRule, 5> kPanels = {{
    {"R02_R02Wall00_00", kDeeper00},
    {"R03_R03Wall00_00", kDeeper01},
    {"R03_ShelfAll00_01", kDeeper02},
    {"R04_R04Wall00_00", kDeeper03},
    {"R05_R05Wall00_00", kDeeper04},
}};

bool deeper(const PanelRule& r, std::string_view v) {
    return std::find(r.deeper.begin(), r.deeper.end(), v) != r.deeper.end();
}

}  // namespace

// Takes the view being opened. A row with it as wall switches its panel on, a row listing it as
// deeper switches its panel off, and other rows stay as they were. Opening R03_ShelfAll00_01 hides
// panel 1 and shows panel 2 in the same pass.
void PL00_GameObject::applyPanelRulesOpened(const GameObject* target) {
    if (!target) return;
    for (size_t k = 0; k < kPanels.size(); ++k) {
        bool show = target->name() == kPanels[k].wall;
        if (!show && !deeper(kPanels[k], target->name())) continue;
        if (NativePanel[k]) NativePanel[k]->SetActive(show);
        isNativePanel[k] = show;
    }
}

// The mirror image, for a view being closed: leaving a deeper view brings the panel back, leaving
// the wall hides it. Closing R03_ShelfAll00_01 shows panel 1 and hides panel 2.
void PL00_GameObject::applyPanelRulesClosed(const GameObject* target) {
    if (!target) return;
    for (size_t k = 0; k < kPanels.size(); ++k) {
        bool show = deeper(kPanels[k], target->name());
        if (!show && target->name() != kPanels[k].wall) continue;
        if (NativePanel[k]) NativePanel[k]->SetActive(show);
        isNativePanel[k] = show;
    }
}

void PL00_GameObject::invisibleNativePanel() {
    if (inEditor() || itemPanelOpen()) return;
    for (size_t k = 0; k < NativePanel.size(); ++k) {
        if (!isNativePanel[k]) continue;
        if (NativePanel[k]) NativePanel[k]->SetActive(false);
        // Marks the panel for visibleNativePanel; isNativePanel stays true, as the view on screen
        // has not changed.
        isNativePaneled[k] = true;
    }
}

void PL00_GameObject::visibleNativePanel() {
    if (inEditor() || itemPanelOpen()) return;
    for (size_t k = 0; k < NativePanel.size(); ++k) {
        if (!isNativePaneled[k]) continue;
        if (NativePanel[k]) NativePanel[k]->SetActive(true);
        // With the mark cleared, a second call in a row changes nothing.
        isNativePaneled[k] = false;
    }
}

}  // namespace pelora
