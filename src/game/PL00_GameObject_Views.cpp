// Finding the rooms, views, hotspots and pictures of the coffee house by the names of the tables,
// once, when the scene starts.
#include <unordered_map>

#include "content/StartAssetBundleManager.h"
#include "game/PL00_GameObject.h"
#include "names/ViewTable.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "puzzles/PL00_ItemManager.h"

namespace pelora {
namespace {

// Table positions by name, built once: the handlers look views up by name now and then.
template <class Names> std::unordered_map<std::string, size_t> indexOf(const Names& names) {
    std::unordered_map<std::string, size_t> out;
    size_t k = 0;
    // emplace keeps the first of two equal names, while k still counts both, so later names keep
    // their table position.
    for (const auto& n : names) out.emplace(std::string(n), k++);
    return out;
}

// The position found here is used directly in viewObjects, which SetZoomList fills in the same
// order as views().
const std::unordered_map<std::string, size_t>& viewIndex() {
    static const auto index = [] {
        std::vector<std::string> names;
        for (auto& v : views()) names.emplace_back(v.name);
        return indexOf(names);
    }();
    return index;
}

const std::unordered_map<std::string, size_t>& hotspotIndex() {
    static const auto index = indexOf(boundHotspotNames());
    return index;
}

}  // namespace

// Null means either a name not in the table or a view that SetZoomList did not find in the scene,
// so callers have to allow for it.
GameObject* PL00_GameObject::view(std::string_view name) const {
    auto it = viewIndex().find(std::string(name));
    return it == viewIndex().end() ? nullptr : viewObjects[it->second];
}

GameObject* PL00_GameObject::hotspot(std::string_view objectName) const {
    auto it = hotspotIndex().find(std::string(objectName));
    return it == hotspotIndex().end() ? nullptr : hotspotObjects[it->second];
}

void PL00_GameObject::SetZoomList() {
    Engine& e = engine();
    auto v = views();
    for (size_t k = 0; k < v.size(); ++k) viewObjects[k] = e.Find(std::string(v[k].name));

    // The view hotspots call "Script_Btn_" + view, the pick-ups the handler of their own name.
    auto hs = boundHotspotNames();
    auto hv = hotspotViews();
    for (size_t k = 0; k < hs.size(); ++k) {
        GameObject* h = e.Find(hs[k]);
        hotspotObjects[k] = h;
        if (!h) continue;
        // The bound names begin with the view hotspots: while k is below the size of hv both lists
        // run in step, and the names after that are pick-ups, whose handler carries the same name.
        std::string handler = k < hv.size() ? hotspotHandlerName(hv[k]) : hs[k];
        Button& b = h->button() ? *h->button() : h->AddComponent<Button>();
        Engine* engine = &e;
        b.AddListener([this, engine, handler] {
            if (engine->alive(this)) call(handler);
        });
    }

    auto ov = overlays();
    for (size_t k = 0; k < ov.size(); ++k) overlayObjects[k] = e.Find(std::string(ov[k]));
    for (GameObject* o : overlayObjects)
        if (o) o->SetActive(false);

    auto ly = lyingItemPictures();
    // Kept in the order of lyingItemPictures, since saveLoad finds the object to hide by that
    // index.
    for (size_t k = 0; k < ly.size(); ++k) lyingObjects[k] = e.Find("Image_" + ly[k]);

    auto cf = cutInFrames();
    for (size_t k = 0; k < cf.size(); ++k) cutInObjects[k] = e.Find(std::string(cf[k]));
}

void PL00_GameObject::SetRoomList() {
    Engine& e = engine();
    auto* content = StartAssetBundleManager::Instance();
    // Sized and nulled first because each room is stored at its own number, and a room missing
    // from the scene must leave a null there rather than shift the others.
    roomObjects.assign(kRoomCount, nullptr);
    for (const RoomEntry& r : rooms()) {
        roomObjects[r.number] = e.Find(std::string(r.object));
        if (roomObjects[r.number] && content) {
            GameObject& room = *roomObjects[r.number];
            Image& img = room.image() ? *room.image() : room.AddComponent<Image>();
            img.sprite = content->GetRoomSprite(std::string(r.startPicture));
        }
    }
    // sp_Room follows the order of changedRoomPictures; the picture numbers in kRoomChanges index
    // it, so reordering the table changes which picture a room gets.
    auto changed = changedRoomPictures();
    for (size_t k = 0; k < changed.size() && k < sp_Room.size(); ++k)
        sp_Room[k] = content ? content->GetRoomSprite(std::string(changed[k])) : nullptr;
    // Room 1 starts hidden; turnL or turnR switches it on when sliding it in.
    if (roomObjects[1]) roomObjects[1]->SetActive(false);
    if (itemManager) itemManager->closeItemPanel();
}

}  // namespace pelora
