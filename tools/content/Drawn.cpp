#include "Drawn.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace pelora::content {
namespace {

using Json = nlohmann::ordered_json;

Json rectJson(const Box& b) {
    auto r = [](double v) { return std::round(v * 10) / 10; };
    return Json::array({r(b.x), r(b.y), r(b.w), r(b.h)});
}

// The picture a view, a room or an item close-up shows when the game scene starts.
std::string pictureOf(const std::string& on) {
    if (on.rfind("Room", 0) == 0 && on.size() == 6) return "room" + on.substr(4) + "_00";
    return on;
}

// "Btn_R00_Box00_01" on a wall view stands for "Box00"; "Btn_R00_R00Wall01_00" on a room for
// "Wall01"; a spot of a close-up, unless it says what it draws, for the close-up's object.
std::string defaultThing(const std::string& spot, const std::string& on) {
    if (on.rfind("Room", 0) == 0) return spot.substr(spot.size() - 9, 6);
    std::string object = on.size() > 7 ? on.substr(4, on.rfind('_') - 4) : on;  // "R00_R00Wall01_00" -> "R00Wall01"
    if (object.find("Wall") != std::string::npos) {
        std::string rest = spot.substr(8);  // "Btn_R00_Box00_01" -> "Box00_01"
        return rest.substr(0, rest.rfind('_'));
    }
    return object;
}

const Canvas::Mark* find(const std::vector<Canvas::Mark>& marks, const std::string& name) {
    for (auto& m : marks)
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace

bool writeDrawnRects(const std::string& layoutPath, const DrawnMarks& marks, const std::string& outFile, std::string& error) {
    std::ifstream in(layoutPath);
    Json layout = Json::parse(in, nullptr, false);
    if (layout.is_discarded()) return error = layoutPath + ": not JSON", false;
    Json out = {{"about", "Written by pelora_content: for each hotspot of layout.json the view it lies on, the picture that view "
                          "shows, what the hotspot stands for and where the picture draws it ([x, y, w, h] on the 750 x 1334 "
                          "canvas); then every picture's marks."},
                {"hotspots", Json::object()},
                {"pictures", Json::object()}};
    try {
        const Json& lying = layout.at("lying");
        for (auto& [name, s] : layout.at("spots").items()) {
            std::string on = s.at("on");
            Json entry = {{"on", on}};
            // A pick-up stands for the picture of its item lying there, a picture of its own.
            auto get = name.find("Get_");
            if (get != std::string::npos && on.rfind("Item_", 0) != 0) {
                std::string image = "Image_" + name.substr(get);
                if (!lying.contains(image)) return error = "layout.json: the pick-up " + name + " has no " + image + " under 'lying'", false;
                const Json& box = lying.at(image).at("box");
                entry["draws"] = image;
                entry["rect"] = box;
                out["hotspots"][name] = entry;
                continue;
            }
            if (on.rfind("Item_", 0) == 0) continue;  // the item close-ups are the item's own picture
            std::string picture = pictureOf(on);
            auto it = marks.find(picture);
            if (it == marks.end()) return error = "layout.json: " + name + " lies on " + on + ", whose picture " + picture + " the pack does not draw", false;
            std::string thing = s.value("draws", "");
            const Canvas::Mark* m = nullptr;
            if (!thing.empty()) {
                m = find(it->second, thing);
                if (!m) return error = "layout.json: " + name + " stands for '" + thing + "', which " + picture + " does not draw", false;
            } else {
                m = find(it->second, thing = name);  // a lock's control is drawn under its own name
                if (!m) m = find(it->second, thing = defaultThing(name, on) + "/body");  // what the motif drew
                if (!m) m = find(it->second, thing = defaultThing(name, on));
                if (!m) return error = "layout.json: " + name + " stands for '" + thing + "', which " + picture + " does not draw (say what it stands for with \"draws\")", false;
            }
            entry["picture"] = picture;
            entry["draws"] = thing;
            entry["rect"] = rectJson(m->box);
            out["hotspots"][name] = entry;
        }
    } catch (const std::exception& e) {
        return error = layoutPath + ": " + e.what(), false;
    }
    for (auto& [picture, list] : marks) {
        Json p = Json::object();
        for (auto& m : list) p[m.name] = rectJson(m.box);
        out["pictures"][picture] = p;
    }
    std::ofstream o(outFile);
    o << out.dump(1) << "\n";
    if (!o) return error = "cannot write " + outFile, false;
    return true;
}

}  // namespace pelora::content
