// Builds the game scene's design, data/scenes/PL00_GameScene.json, from the layout description
// (data/content/layout.json: where each object and hotspot stands) and the game's name tables
// (which views, hotspots, items and frames exist). The content builder draws the walls from the
// same layout, so every hotspot lies over what it opens.
//
//   pelora_scene [--layout FILE] [--item-bar FILE] [--out FILE]
// The item bar and its close-up are a part of their own (data/scenes/parts/ItemBar.json).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "names/ViewTable.h"
#include "names/ItemTable.h"
#include "names/LockPictures.h"

namespace {

using Json = nlohmann::ordered_json;
using namespace pelora;

const char* kController = "GameManager";
const char* kItems = "ItemManager";

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A rectangle of the layout ([x, y, w, h] from the top left) inside a full-canvas parent.
Json boxRect(const Json& box) {
    if (!box.is_array() || box.size() != 4) throw Failure("a box must be [x, y, w, h]: " + box.dump());
    return {{"anchor", "top-left"}, {"pivot", {0, 1}}, {"pos", {box[0], -box[1].get<double>()}}, {"size", {box[2], box[3]}}};
}
// Rooms and views fill the canvas; their pivot sits on the left edge, where a shown room's x is 0.
Json fullRect() { return {{"anchor", "stretch"}, {"pivot", {0, 0.5}}}; }
Json hiddenGroup() { return {{"alpha", 0}, {"interactable", false}, {"blocksRaycasts", false}}; }
Json shownGroup() { return {{"alpha", 1}, {"interactable", true}, {"blocksRaycasts", true}}; }
// A rectangle of the layout placed by its centre, so that a dial or a clock hand turns about it
// and a wheel that takes its picture's size stays where the layout put it.
Json centredRect(const Json& box) {
    if (!box.is_array() || box.size() != 4) throw Failure("a box must be [x, y, w, h]: " + box.dump());
    double w = box[2].get<double>(), h = box[3].get<double>();
    return {{"anchor", "top-left"}, {"pivot", {0.5, 0.5}}, {"pos", {box[0].get<double>() + w / 2, -(box[1].get<double>() + h / 2)}},
            {"size", {w, h}}};
}
// A tappable spot: a clear rectangle that catches taps.
Json spotImage() { return {{"color", "#00000000"}}; }

// A tap lock's buttons and its enter button ("Btn_R00_ButtonBox00Button", "Btn_R00_EnterBox00"):
// their faces are drawn in the lock's picture, so the button itself shades while held and
// flashes after a tap, rounded as the drawn faces are.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
// The operation of a tap lock's row of buttons ("Btn_R00_ButtonBox00Button") ends so.
std::string tapRowTail(const std::string& lock) { return "_Button" + lock + "Button"; }

bool tapLockControl(const std::string& op) {
    for (const pelora::LockPictureEntry& l : pelora::lockPictures()) {
        if (l.family != pelora::LockFamily::TapSequence) continue;
        std::string lock(l.lock);
        if (endsWith(op, tapRowTail(lock)) || endsWith(op, "_Enter" + lock)) return true;
    }
    return false;
}

class Generator {
public:
    Generator(const Json& layout, const Json& itemBar, std::vector<Json> overlayParts, const Json& clues)
        : layout_(layout), itemBar_(itemBar), overlayParts_(std::move(overlayParts)) {
        readMarks(clues);
    }

    Json build() {
        for (auto& v : views()) known_.insert(std::string(v.name));
        for (int r = 0; r < kRoomCount; ++r) known_.insert("Room" + two(r));
        for (auto& item : items()) known_.insert(std::string(item.identifier));
        collectChildren();

        Json canvas = {{"name", "Canvas"}, {"rect", {{"anchor", "stretch"}}}, {"children", Json::array()}};
        Json root = {{"name", "GameRoot"}, {"rect", fullRect()}, {"children", Json::array()}};
        for (const RoomEntry& r : rooms()) root["children"].push_back(room(r));
        Json viewsNode = {{"name", "Views"}, {"rect", fullRect()}, {"children", Json::array()}};
        // Deeper levels draw later, so a view always lies above the one it is opened from; the
        // opened front door (no level) is the last picture of all.
        for (int level : {1, 2, 3, 4, 0})
            for (const ViewEntry& v : views())
                if (v.level == level) viewsNode["children"].push_back(viewObject(std::string(v.name)));
        root["children"].push_back(viewsNode);
        canvas["children"].push_back(root);
        canvas["children"].push_back(header());
        canvas["children"].push_back(footer());
        // The item bar and its close-up come as a part of their own, placed before the
        // navigation buttons so that the back button stays above the close-up's backdrop.
        Json manager;
        for (Json o : itemBar_.at("objects")) {
            if (o.contains("behaviours")) {
                manager = o;
                continue;
            }
            canvas["children"].push_back(placeOnItems(o));
        }
        for (Json& b : navigation()) canvas["children"].push_back(b);
        canvas["children"].push_back(moviePanel());
        // The overlays over the scene (menus, hint panel, album) are parts of their own, drawn in
        // the order of their file names; a menu canvas no part brings stays a plain panel.
        std::set<std::string> brought;
        std::vector<Json> partRoots;
        for (const Json& part : overlayParts_)
            for (const Json& o : part.at("objects")) {
                if (o.contains("behaviours") && !o.contains("rect")) partRoots.push_back(o);
                else canvas["children"].push_back(o);
                brought.insert(o.at("name").get<std::string>());
            }
        for (const char* menu : {"MenuCanvas", "CameraMenuCanvas"})
            if (!brought.count(menu))
                canvas["children"].push_back({{"name", menu}, {"active", false}, {"rect", {{"anchor", "stretch"}}},
                                              {"image", {{"color", "#000000c0"}}}});
        canvas["children"].push_back({{"name", "fadeCanvas"}, {"active", false}, {"rect", {{"anchor", "stretch"}}}});

        for (auto& [name, _] : children_)
            if (!placed_.count(name)) throw Failure("layout.json places something on '" + name + "', which is no view, room or item");

        Json scene = {{"scene", "PL00_GameScene"},
                      {"comment", "Generated by tools/scene from data/content/layout.json and the game's name tables; do not edit by hand."},
                      {"objects", {canvas, controller(), itemManager(manager), soundManager(), nativeAds()}}};
        for (Json& o : partRoots) scene["objects"].push_back(o);
        return scene;
    }

private:
    // Everything the layout lays over a view, room or item close-up, in a stable order:
    // overlays and lying items first, then the spots, then the native panels.
    void collectChildren() {
        auto add = [&](const std::string& on, Json child) {
            if (!known_.count(on)) throw Failure("layout.json: '" + child["name"].get<std::string>() + "' lies on '" + on + "', which does not exist");
            children_[on].push_back(std::move(child));
        };
        // An object whose look follows the progress (a box opened, a bear fed) is laid over every
        // wall view, room picture and other close-up that shows it, in its new state, for the
        // controller to show while the state's key is set.
        for (const ObjectStateEntry& st : objectStates()) {
            std::string object(st.object), wall(st.wall);
            std::string own = object.substr(4), roomName = "Room" + object.substr(1, 2);  // "Box00", "Room00"
            // Where it lies on a picture: in the wall's or room's own list, or, where that does
            // not list it (a close-up, a part of a whole), in layout.json's "alsoOn".
            const Json& alsoOn = layout_.contains("alsoOn") ? layout_.at("alsoOn") : Json::object();
            auto place = [&](const std::string& on, Json list) {
                if (alsoOn.contains(on))
                    for (auto& o : alsoOn.at(on)) list.push_back(o);
                for (auto& o : list)
                    if (o.at("object") == own) {
                        std::string name = statePictureName(on, object);
                        add(on, {{"name", name}, {"rect", boxRect(o.at("box"))}, {"image", {{"raycastTarget", false}}}});
                        stateImages_.push_back(name);
                        stateKeys_.push_back(std::string(st.key));
                        return;
                    }
                throw Failure("layout.json: " + on + " does not show " + object + ", whose changed state lies on it");
            };
            place(wall, layout_.at("walls").at(wall.substr(0, wall.size() - 3)));
            Json both = Json::array();
            for (auto& half : layout_.at("rooms").at(roomName))
                for (auto& o : half) both.push_back(o);
            place(roomName, both);
            // A close-up that shows it too (the front door's, the shelf's four compartments).
            if (!st.closeUp.empty()) place(std::string(st.closeUp), Json::array());
        }
        for (auto& [name, o] : layout_.at("overlays").items())
            add(o.at("on"), {{"name", name}, {"rect", boxRect(o.at("box"))}, {"image", {{"raycastTarget", false}}}});
        for (auto& [name, o] : layout_.at("lying").items())
            add(o.at("on"), {{"name", name}, {"rect", boxRect(o.at("box"))}, {"image", {{"raycastTarget", false}}}});
        // The bonus stage's hats on their room pictures too, shown with the ones on their walls.
        if (layout_.contains("extraOnRooms"))
            for (auto& [item, o] : layout_.at("extraOnRooms").items())
                add(o.at("on"), {{"name", extraRoomImageName(item)}, {"active", false}, {"rect", boxRect(o.at("box"))},
                                 {"image", {{"raycastTarget", false}}}});
        // The locks' wheels, dials, pieces, lamps, indicators and labels lie under their controls.
        if (layout_.contains("lockImages"))
            for (auto& [name, o] : layout_.at("lockImages").items()) add(o.at("on"), lockImage(name, o));
        std::set<std::string> bound;
        for (auto& n : boundHotspotNames()) bound.insert(n);
        // A spot that stands for a part of an object (the case's keyhole) lies inside the spot of
        // the whole: the larger spots go first, so the smaller lie above them and take their taps.
        std::vector<std::pair<std::string, const Json*>> spots;
        for (auto& [name, s] : layout_.at("spots").items()) spots.push_back({name, &s});
        auto area = [](const Json* s) { const Json& b = s->at("box"); return b[2].get<double>() * b[3].get<double>(); };
        std::stable_sort(spots.begin(), spots.end(), [&](auto& a, auto& b) { return area(a.second) > area(b.second); });
        for (auto& [name, sp] : spots) {
            const Json& s = *sp;
            Json spot = {{"name", name}, {"rect", boxRect(s.at("box"))}, {"image", spotImage()}, {"button", {{"tint", false}}}};
            // The bound hotspots get their listener from the controller at start; the others name
            // their operation here ("" when it comes with a later part of the game).
            if (s.contains("op") && !s["op"].get<std::string>().empty()) {
                spot["button"]["onClick"] = {{"target", kController}, {"op", s["op"]}};
                if (s.contains("arg")) spot["button"]["onClick"]["arg"] = s["arg"];
                if (tapLockControl(s["op"])) {
                    spot["button"]["flash"] = true, spot["image"]["radius"] = 18;
                    if (auto m = markOf(s["op"].get<std::string>(), s.value("arg", -1))) spot["button"]["mark"] = *m;
                    if (auto g = glyphOf(s["op"].get<std::string>(), s.value("arg", -1))) spot["button"]["glyph"] = *g;
                }
            }
            bound.erase(name);
            add(s.at("on"), spot);
        }
        if (!bound.empty()) throw Failure("layout.json places no hotspot " + *bound.begin());
        // Each card hangs on a notice board its view draws for it, clear of the view's things.
        for (auto& [name, card] : layout_.at("nativePanels").items()) add(card.at("on"), nativePanel(name, card.at("box")));
    }

    // A native ad slot on a wall: a card with the small "Ad" badge every native ad carries, and
    // the frame the native ad manager fills (picture, headline, AdChoices logo), hidden until
    // its ad has arrived.
    static Json nativePanel(const std::string& name, const Json& box) {
        double h = box[3].get<double>();
        Json frame = {{"name", name + "_Frame"}, {"rect", {{"anchor", "stretch"}}}, {"image", {{"color", "#00000000"}}},
                      {"group", {{"alpha", 0}, {"interactable", false}, {"blocksRaycasts", false}}},
                      {"children",
                       {{{"name", name + "_Image"}, {"rect", {{"anchor", "left"}, {"pos", {12 + (h - 20) / 2, 0}}, {"size", {h - 20, h - 20}}}},
                         {"image", {{"preserveAspect", true}}}},
                        {{"name", name + "_Headline"},
                         {"rect", {{"anchor", "left"}, {"pivot", {0, 0.5}}, {"pos", {h + 4, 0}}, {"size", {box[2].get<double>() - h - 40, h - 16}}}},
                         {"text", {{"text", ""}, {"size", 22}, {"color", "#3a2616"}, {"align", "middle-left"}}}},
                        {{"name", name + "_Logo"}, {"rect", {{"anchor", "top-right"}, {"pos", {-12, -12}}, {"size", {18, 18}}}},
                         {"image", {{"preserveAspect", true}}}}}}};
        Json badge = {{"name", name + "_Badge"},
                      {"rect", {{"anchor", "top-left"}, {"pivot", {0, 1}}, {"pos", {6, -6}}, {"size", {34, 20}}}},
                      {"image", {{"color", "#e0a83a"}, {"raycastTarget", false}, {"radius", 6}}},
                      {"children", {{{"name", name + "_BadgeText"}, {"rect", {{"anchor", "stretch"}}},
                                     {"text", {{"text", "Ad"}, {"size", 15}, {"color", "#ffffff"}, {"align", "center"}}}}}}};
        // It hangs on its notice board by a red pushpin at the middle of its top edge.
        Json pin = {{"name", name + "_Pin"},
                    {"rect", {{"anchor", "top"}, {"pos", {0, -7}}, {"size", {18, 18}}}},
                    {"image", {{"color", "#c8402f"}, {"raycastTarget", false}, {"radius", 9}}},
                    {"children", {{{"name", name + "_PinGlint"}, {"rect", {{"anchor", "center"}, {"pos", {-3, 3}}, {"size", {6, 6}}}},
                                   {"image", {{"color", "#ffffffa6"}, {"raycastTarget", false}, {"radius", 3}}}}}}};
        return {{"name", name}, {"active", false}, {"rect", boxRect(box)}, {"image", {{"color", "#fff8ec"}, {"radius", 16}}},
                {"children", {frame, badge, pin}}};
    }

    // The native ad manager of the wall slots: one frame per slot, requested one after another.
    Json nativeAds() const {
        Json headlines = Json::array(), images = Json::array(), logos = Json::array(), frames = Json::array(), units = Json::array();
        for (auto& [name, _] : layout_.at("nativePanels").items()) {
            headlines.push_back(name + "_Headline");
            images.push_back(name + "_Image");
            logos.push_back(name + "_Logo");
            frames.push_back(name + "_Frame");
            units.push_back(layout_.value("nativeAdUnit", "ca-app-pub-3940256099942544/2247696110"));
        }
        return {{"name", "NativeAds"},
                {"behaviours", {{{"type", "NativeConnectManager"},
                                 {"fields", {{"nativeAdHeadlines", headlines}, {"nativeAdImages", images}, {"adChoicesLogos", logos},
                                             {"NativeTemp00", frames}, {"android_adUnitIds", units}, {"timeOut", 300}}}}}}};
    }

    // "Image_Mailbox00_3" is element 3 of the controller's array field Image_Mailbox00; a name
    // without an index is a field of its own (NumShelf03Text, upTarPosObj00).
    Json lockImage(const std::string& name, const Json& o) {
        Json img = {{"name", name}};
        if (o.contains("text")) {
            img["rect"] = boxRect(o.at("box"));
            img["text"] = o.at("text");
        } else {
            img["rect"] = centredRect(o.at("box"));
            if (!o.value("marker", false)) img["image"] = {{"raycastTarget", false}};
            // A tap lock's position marks are a light bead that takes the colour of the button
            // tapped; in ink until then, and for a row whose buttons are shapes.
            // A row of shapes writes each shape tapped, in ink, over a clear bead.
            for (const auto& [lock, row] : marks_)
                if (name.rfind("Image_" + lock + "Ct_", 0) == 0) {
                    img["image"]["color"] = kInk;
                    if (glyphs_.contains(lock))
                        img["text"] = {{"text", ""}, {"size", 38}, {"color", kInk}, {"align", "middle-center"}};
                }
        }
        auto cut = name.find_last_of('_');
        bool indexed = cut != std::string::npos && cut + 1 < name.size() &&
                       name.find_first_not_of("0123456789", cut + 1) == std::string::npos;
        if (!indexed) {
            lockFields_[name] = name;
            return img;
        }
        std::string field = name.substr(0, cut);
        size_t index = std::stoul(name.substr(cut + 1));
        Json& list = lockFields_[field];
        if (list.is_null()) list = Json::array();
        if (list.size() <= index) list.get_ref<Json::array_t&>().resize(index + 1);
        list[index] = name;
        return img;
    }

    Json withChildren(Json o, const std::string& name) {
        placed_.insert(name);
        auto it = children_.find(name);
        if (it != children_.end()) o["children"] = it->second;
        return o;
    }

    Json room(const RoomEntry& r) {
        std::string name(r.object);
        // Rooms 0 and 1 slide; 2 to 5 are entered through doors and wait hidden by their groups.
        Json o = {{"name", name}, {"rect", fullRect()}, {"image", {{"color", "#ffffff"}}},
                  {"group", r.number < 2 ? shownGroup() : hiddenGroup()}};
        return withChildren(o, name);
    }

    Json viewObject(const std::string& name) {
        Json o = {{"name", name}, {"rect", fullRect()}, {"image", {{"color", "#ffffff"}}}, {"group", hiddenGroup()}};
        return withChildren(o, name);
    }

    // key: "escape" for the back button, "left" or "right" for the arrow (and wheel) that turns.
    Json button(const std::string& name, Json rect, const std::string& op, const std::string& img,
                const std::string& key = "") {
        Json b = {{"name", name}, {"rect", rect}, {"image", {{"color", "#00000000"}}},
                  {"button", {{"tint", false}, {"onClick", {{"target", kController}, {"op", op}}}}}};
        if (key == "escape") b["button"]["escape"] = true;
        else if (!key.empty()) b["button"]["arrow"] = key;
        // The picture is scaled to 0.35 and grows to 0.4 when pressed.
        b["children"] = {{{"name", img}, {"rect", {{"size", {340, 340}}, {"scale", 0.35}}}, {"image", {{"color", "#ffffff"}}}}};
        return b;
    }

    // The back button sits at the top right under the header, clear of the objects along the
    // floor; the bottom is the item bar's, above the banner a phone shows there.
    std::vector<Json> navigation() {
        return {button("turnLBtn", {{"anchor", "left"}, {"pos", {70, 60}}, {"size", {120, 120}}}, "turnL", "img_turnLBtn", "left"),
                button("turnRBtn", {{"anchor", "right"}, {"pos", {-70, 60}}, {"size", {120, 120}}}, "turnR", "img_turnRBtn", "right"),
                button("zoomDBtn", {{"anchor", "top-right"}, {"pos", {-70, -190}}, {"size", {120, 120}}}, "zoomDown", "img_zoomDBtn", "escape")};
    }

    // The bars are opaque: nothing of the room shows through the item bar or under the header.
    Json header() {
        Json h = {{"name", "HeaderPanel"}, {"rect", {{"anchor", "top-stretch"}, {"pivot", {0.5, 1}}, {"size", {0, layout_.at("bars").at("header")}}}},
                  {"image", {{"color", "#2b1d14"}}}, {"children", Json::array()}};
        const char* names[] = {"MenuBtn", "CameraMenuBtn", "HintCameraBtn", "CompleteButton"};
        // The two menu buttons open their overlays through the controller; the other two get
        // their listeners from the parts that own them.
        const std::map<std::string, std::string> opens = {{"MenuBtn", "menuOpen"}, {"CameraMenuBtn", "CameramenuOpen"}};
        for (int i = 0; i < 4; ++i) {
            Json b = Json::object();
            if (auto it = opens.find(names[i]); it != opens.end()) b["onClick"] = {{"target", kController}, {"op", it->second}};
            // The bar itself is where the top banner lies on the phones (it is as tall as the
            // banner), so the buttons hang just below it, where the banner cannot cover them.
            h["children"].push_back({{"name", names[i]},
                                     {"rect", {{"anchor", "bottom-left"}, {"pivot", {0.5, 1}}, {"pos", {70 + 120 * i, -8}}, {"size", {100, 100}}}},
                                     {"image", {{"color", "#ffffff"}}}, {"button", b}});
        }
        return h;
    }

    Json footer() {
        return {{"name", "FooterPanel"}, {"rect", {{"anchor", "bottom-stretch"}, {"pivot", {0.5, 0}}, {"size", {0, layout_.at("bars").at("footer")}}}},
                {"image", {{"color", "#2b1d14"}}}};
    }

    // The item close-ups of the part take what the layout lays over them.
    Json placeOnItems(Json o) {
        std::string name = o.at("name");
        if (known_.count(name) && name.rfind("Item_", 0) == 0) {
            placed_.insert(name);
            auto it = children_.find(name);
            if (it != children_.end())
                for (auto& c : it->second) o["children"].push_back(c);
        }
        if (o.contains("children"))
            for (Json& c : o["children"]) c = placeOnItems(c);
        return o;
    }

    Json moviePanel() {
        // The frames are brought in like views, at x 0: the panel's pivot sits on its left edge too.
        Json m = {{"name", "Movie_Panel"}, {"rect", fullRect()}, {"image", {{"color", "#000000"}}}, {"children", Json::array()}};
        for (auto frame : cutInFrames())
            m["children"].push_back({{"name", std::string(frame)}, {"rect", fullRect()}, {"image", {{"color", "#ffffff"}}}, {"group", hiddenGroup()}});
        for (auto crank : cutInCranks())
            m["children"].push_back({{"name", std::string(crank)}, {"rect", {{"size", {200, 200}}}}, {"image", {{"raycastTarget", false}}}});
        return m;
    }

    Json controller() {
        Json f = {{"ItemManager", kItems}, {"HeaderPanel", "HeaderPanel"}, {"FooterPanel", "FooterPanel"},
                  {"fadeCanvas", "fadeCanvas"}, {"MenuCanvas", "MenuCanvas"}, {"CameraMenuCanvas", "CameraMenuCanvas"},
                  {"Movie_Panel", "Movie_Panel"}};
        for (const char* n : {"turnLBtn", "turnRBtn", "zoomDBtn", "img_turnLBtn", "img_turnRBtn", "img_zoomDBtn", "MenuBtn",
                              "CameraMenuBtn", "HintCameraBtn", "CompleteButton"})
            f[n] = n;
        for (auto crank : cutInCranks()) f[std::string(crank)] = std::string(crank);
        for (auto& extra : extraItems()) f[std::string(extra.button)] = std::string(extra.button);
        for (auto& extra : extraItems()) f[extraRoomImageName(extra.item)] = extraRoomImageName(extra.item);
        for (auto& [name, _] : layout_.at("nativePanels").items()) f[name] = name;
        f["stateImages"] = stateImages_;
        f["stateKeys"] = stateKeys_;
        for (auto& [field, value] : lockFields_.items()) {
            if (value.is_array())
                for (size_t k = 0; k < value.size(); ++k)
                    if (value[k].is_null())
                        throw Failure("layout.json: lockImages places no " + field + "_" + std::to_string(k) +
                                      ", but a later element of " + field);
            f[field] = value;
        }
        for (const Json& part : overlayParts_)
            if (part.contains("controllerFields"))
                for (auto& [field, value] : part["controllerFields"].items()) f[field] = value;
        return {{"name", kController}, {"behaviours", {{{"type", "PL00_GameObject"}, {"fields", f}}}}};
    }

    Json itemManager(Json manager) {
        if (manager.is_null()) throw Failure("the item bar part has no object with the PL00_ItemManager behaviour");
        manager["behaviours"][0]["fields"]["gameManager"] = kController;
        return manager;
    }

    Json soundManager() {
        return {{"name", "SoundManager"},
                {"behaviours", {{{"type", "PL00_SoundManager"}, {"fields", {{"audioSource", "SoundEffects"}, {"bgmSource", "SoundMusic"}, {"slider", "SeSlider"}, {"BgmSlider", "BgmSlider"}}}}}},
                {"children", {{{"name", "SoundEffects"}, {"audio", Json::object()}},
                              {{"name", "SoundMusic"}, {"audio", {{"loop", true}}}}}}};
    }

    // The colour of each tap-lock button's face, as the lock views of the clue file draw it
    // ("colour:#c0392b", "note:1:#2e6fb0"); a shape ("circle") has none.
    void readMarks(const Json& clues) {
        if (!clues.contains("lockViews")) return;
        for (auto& [view, v] : clues.at("lockViews").items()) {
            if (!v.contains("lock") || !v.contains("buttons")) continue;
            const std::string lock = v.at("lock").get<std::string>();
            std::vector<std::string>& row = marks_[lock];
            std::vector<std::string> glyphs;
            for (const Json& b : v.at("buttons")) {
                std::string mark = b.get<std::string>();
                auto hash = mark.find('#');
                bool coloured = mark.rfind("colour:", 0) == 0 || mark.rfind("note:", 0) == 0;
                row.push_back(coloured && hash != std::string::npos ? mark.substr(hash) : "");
                auto glyph = kShapeGlyphs.find(mark);
                glyphs.push_back(glyph == kShapeGlyphs.end() ? "" : glyph->second);
            }
            if (std::ranges::any_of(glyphs, [](const std::string& g) { return !g.empty(); })) glyphs_[lock] = glyphs;
        }
    }
    // The character that writes a shape button's shape in its row's positions, if it has one.
    std::optional<std::string> glyphOf(const std::string& op, int button) const { return rowEntry(glyphs_, op, button); }
    inline static const std::map<std::string, std::string> kShapeGlyphs = {
        {"circle", "\u25CF"}, {"triangle", "\u25B2"}, {"square", "\u25A0"}, {"star", "\u2605"},
        {"heart", "\u2665"}, {"diamond", "\u25C6"}};
    std::optional<std::string> markOf(const std::string& op, int button) const { return rowEntry(marks_, op, button); }
    // The entry of a tap row's button, from the rows by lock, for the operation the button calls.
    static std::optional<std::string> rowEntry(const std::map<std::string, std::vector<std::string>>& rows,
                                               const std::string& op, int button) {
        for (const auto& [lock, row] : rows) {
            if (!endsWith(op, tapRowTail(lock))) continue;
            if (button < 0 || size_t(button) >= row.size() || row[size_t(button)].empty()) return std::nullopt;
            return row[size_t(button)];
        }
        return std::nullopt;
    }
    static constexpr const char* kInk = "#33261f";

    std::map<std::string, std::vector<std::string>> marks_;
    std::map<std::string, std::vector<std::string>> glyphs_;
    const Json& layout_;
    const Json& itemBar_;
    std::vector<Json> overlayParts_;
    std::set<std::string> known_, placed_;
    Json lockFields_ = Json::object();
    Json stateImages_ = Json::array(), stateKeys_ = Json::array();  // the state pictures and their keys  // controller fields of the lock images, by field name
    std::map<std::string, std::vector<Json>> children_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string layoutPath = std::string(PELORA_SOURCE_DIR) + "/data/content/layout.json";
    std::string out = std::string(PELORA_SOURCE_DIR) + "/data/scenes/PL00_GameScene.json";
    std::string itemBarPath = std::string(PELORA_SOURCE_DIR) + "/data/scenes/parts/ItemBar.json";
    std::string cluesPath = std::string(PELORA_SOURCE_DIR) + "/data/content/clues.json";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--layout" || a == "--out" || a == "--item-bar" || a == "--clues") && i + 1 < argc)
            (a == "--layout" ? layoutPath : a == "--out" ? out : a == "--clues" ? cluesPath : itemBarPath) = argv[++i];
        else {
            std::cerr << "usage: pelora_scene [--layout FILE] [--item-bar FILE] [--clues FILE] [--out FILE]\n";
            return 2;
        }
    }
    try {
        std::ifstream in(layoutPath);
        if (!in) throw Failure("cannot read " + layoutPath);
        Json layout = Json::parse(in);
        std::ifstream bar(itemBarPath);
        if (!bar) throw Failure("cannot read " + itemBarPath);
        Json itemBar = Json::parse(bar);
        // data/scenes/parts/overlays/*.json: {"objects": [...], "controllerFields": {...}}; objects
        // with a rectangle go on the canvas, objects with behaviours only are scene roots.
        std::vector<Json> parts;
        std::filesystem::path overlayDir = std::filesystem::path(itemBarPath).parent_path() / "overlays";
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(overlayDir))
            for (auto& e : std::filesystem::directory_iterator(overlayDir))
                if (e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            std::ifstream pin(f);
            Json part = Json::parse(pin, nullptr, false);
            if (part.is_discarded() || !part.contains("objects") || !part["objects"].is_array())
                throw Failure(f.string() + ": not a part ({\"objects\": [...]})");
            parts.push_back(std::move(part));
        }
        std::ifstream cin(cluesPath);
        if (!cin) throw Failure("cannot read " + cluesPath);
        Json clues = Json::parse(cin);
        Json scene = Generator(layout, itemBar, std::move(parts), clues).build();
        std::ofstream o(out);
        o << scene.dump(1) << "\n";
        if (!o) throw Failure("cannot write " + out);
    } catch (const std::exception& e) {
        std::cerr << "pelora_scene: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
