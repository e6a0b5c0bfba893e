#pragma once
// The picture buttons of a hint's detail panel, made from one template under one container, and
// the copy of a template object that the hint panel makes its buttons with.
#include <array>
#include <string>
#include <vector>

namespace pelora {

class GameObject;

// A copy of the template (its rectangle, picture, label, button settings, opacity group and its
// children, each as active as in the template) under parent, named name. Click listeners and
// behaviours are not copied: the caller wires the copy.
GameObject& copyTemplate(const GameObject& tpl, GameObject& parent, const std::string& name);

class HintManager {
public:
    HintManager(GameObject* parentTransform, GameObject* buttonPrefab)
        : parentTransform(parentTransform), buttonPrefab(buttonPrefab) {}

    // For each name that is not empty and that the content store has: a copy of the template
    // under the container, showing the store's picture of that name, active, named "CSVButton_"
    // and its place among the new buttons. A name the store lacks gets no button.
    std::vector<GameObject*> GenerateButtonsFromCSV(const std::array<std::string, 3>& pictureNames);

    GameObject* parentTransform;
    GameObject* buttonPrefab;
};

}  // namespace pelora
