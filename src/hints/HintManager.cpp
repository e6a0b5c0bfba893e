/*
 * Builds scene objects by copying a template part by part. GenerateButtonsFromCSV asks the content
 * store for each picture and has copyTemplate make a button for those it finds; copyTemplate calls
 * itself for the children.
 */
#include "hints/HintManager.h"

#include "content/StartAssetBundleManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace pelora {
namespace {

void copyRect(const RectTransform& from, RectTransform& to) {
    to.anchorMin = from.anchorMin;
    to.anchorMax = from.anchorMax;
    to.pivot = from.pivot;
    to.anchoredPosition = from.anchoredPosition;
    to.sizeDelta = from.sizeDelta;
    to.localZ = from.localZ;
    to.localScale = from.localScale;
    to.rotationZ = from.rotationZ;
}

void copyParts(const GameObject& from, GameObject& to) {
    // Each part is added to the copy and then overwritten as a whole with the template's.
    auto& src = const_cast<GameObject&>(from);  // the part getters are not const; nothing is changed
    copyRect(from.rect(), to.rect());
    if (src.image()) to.AddComponent<Image>() = *src.image();
    if (src.text()) to.AddComponent<Text>() = *src.text();
    if (src.canvasGroup()) to.AddComponent<CanvasGroup>() = *src.canvasGroup();
    if (src.button()) {
        Button& b = to.AddComponent<Button>();
        b = *src.button();
        // The assignment above also brings whatever listeners the template holds, so they are
        // removed afterwards.
        b.RemoveAllListeners();
    }
}

}  // namespace

// The new object's own active state is left to the caller; only the children take theirs from the
// template.
GameObject& copyTemplate(const GameObject& tpl, GameObject& parent, const std::string& name) {
    Engine* engine = parent.engine();
    GameObject& copy = engine->Instantiate(name, &parent);
    copyParts(tpl, copy);
    for (auto& child : tpl.children()) {
        GameObject& c = copyTemplate(*child, copy, child->name());
        c.SetActive(child->activeSelf());
    }
    return copy;
}

std::vector<GameObject*> HintManager::GenerateButtonsFromCSV(const std::array<std::string, 3>& pictureNames) {
    std::vector<GameObject*> made;
    if (!parentTransform || !buttonPrefab) return made;
    StartAssetBundleManager* store = StartAssetBundleManager::Instance();
    for (const std::string& name : pictureNames) {
        if (name.empty()) continue;
        std::shared_ptr<const Sprite> picture = store ? store->GetCreditAudio(name) : nullptr;
        // The store has logged the name it lacks; the other pictures close ranks.
        if (!picture) continue;
        // The number counts the buttons made, not the names given: with an empty second name, the
        // first and third become CSVButton_0 and CSVButton_1.
        GameObject& b = copyTemplate(*buttonPrefab, *parentTransform, "CSVButton_" + std::to_string(made.size()));
        if (b.image()) b.image()->sprite = std::move(picture);
        b.SetActive(true);
        made.push_back(&b);
    }
    return made;
}

}  // namespace pelora
