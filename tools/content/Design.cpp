/*
 * Turns pictures.json and the layout.json in the same folder into one PictureDesignFile, then has
 * the clue design read from that folder too. The rooms and their palettes are read first, because
 * the layout step walks them to fill in which objects stand along their walls. JSON accessors
 * throw on a missing key or wrong type, and the loaders turn that into a false return with a
 * reason that starts with the file's path. statePictures reads nothing itself: it derives its list
 * from the maps the layout step filled, so it belongs after a successful load.
 */
#include "Design.h"
#include "Clues.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace pelora::content {
namespace {

using Json = nlohmann::json;

// The returns use the comma operator: the reason is assigned first, then false is what the
// function returns.
bool readJson(const std::string& path, Json& out, std::string& error) {
    std::ifstream in(path);
    if (!in) return error = "cannot read " + path, false;
    try {
        out = Json::parse(in);
    } catch (const std::exception& e) {
        return error = path + ": " + e.what(), false;
    }
    return true;
}

// An absent key gives an empty string, but a key holding something other than a string throws, so
// calls belong inside a loader's try block.
std::string text(const Json& j, const char* key) { return j.contains(key) ? j.at(key).get<std::string>() : ""; }

bool colour(const Json& j, const char* key, Rgb& out, const std::string& where, std::string& error) {
    if (!j.contains(key)) return error = where + ": no colour '" + key + "'", false;
    if (!parseColour(j.at(key).get<std::string>(), out)) return error = where + ": '" + key + "' is not #rrggbb", false;
    return true;
}

// Keys that are absent leave the struct's defaults standing, so zoom stays 0 and room stays -1.
PictureDesign picture(const Json& j) {
    PictureDesign d;
    d.shows = text(j, "shows");
    d.state = text(j, "state");
    d.motif = text(j, "motif");
    d.symbol = text(j, "symbol");
    d.with = text(j, "with");
    d.colour = text(j, "colour");
    d.title = text(j, "title");
    d.nearer = text(j, "nearer");
    if (j.contains("zoom")) d.zoom = j.at("zoom").get<double>();
    if (j.contains("onWall")) d.onWall = j.at("onWall").get<bool>();
    if (j.contains("room")) d.room = j.at("room").get<int>();
    if (j.contains("states"))
        for (auto& [k, v] : j.at("states").items()) d.states[k] = v.get<std::string>();
    return d;
}

}  // namespace

// The pointer refers into the rooms vector, so it is good only until that vector changes; an
// unknown number gives nullptr.
const RoomDesign* PictureDesignFile::room(int number) const {
    for (auto& r : rooms)
        if (r.room == number) return &r;
    return nullptr;
}

namespace {

std::array<double, 4> box(const Json& j) {
    if (!j.is_array() || j.size() != 4) throw std::runtime_error("a box must be [x, y, w, h], not " + j.dump());
    return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>(), j[3].get<double>()};
}

std::vector<PlacedObject> placedList(const Json& list) {
    std::vector<PlacedObject> out;
    for (auto& o : list) out.push_back({o.at("object").get<std::string>(), box(o.at("box")), o.value("of", "")});
    return out;
}

// The walls of the rooms come from the layout, so the pictures and the hotspots agree.
bool loadLayout(const std::string& path, PictureDesignFile& out, std::string& error) {
    Json j;
    if (!readJson(path, j, error)) return false;
    try {
        out.closeUpArea = box(j.at("closeUpArea"));
        out.headerHeight = j.at("bars").at("header").get<double>();
        for (auto& [wall, list] : j.at("walls").items()) out.placed[wall] = placedList(list);
        // What else lies on a view (items, hats of the bonus stage): the scenery keeps clear of it.
        for (const char* group : {"lying", "overlays"})
            if (j.contains(group))
                for (auto& [name, o] : j.at(group).items())
                    out.lyingOn[o.at("on").get<std::string>()].push_back(box(o.at("box")));
        // Halves share the map with the wall views, told apart by their key: "Room00" and half 1
        // become "Room00/1". A room listing fewer than two halves throws here and fails the load.
        for (auto& [room, halves] : j.at("rooms").items())
            for (int w = 0; w < 2; ++w) out.placed[room + "/" + std::to_string(w)] = placedList(halves.at(w));
        if (j.contains("states"))
            for (auto& [object, s] : j.at("states").items()) out.objectStates[object] = s.get<std::string>();
        if (j.contains("alsoOn"))
            for (auto& [view, list] : j.at("alsoOn").items()) out.closeUpParts[view] = placedList(list);
        if (j.contains("nativePanels"))
            for (auto& [name, card] : j.at("nativePanels").items()) {
                auto c = box(card.at("box"));
                // Without a "board" the card gets a margin of 12 on each side: a card at [100,
                // 200, 300, 250] hangs on a board at [88, 188, 324, 274].
                auto b = card.contains("board") ? box(card.at("board")) : std::array<double, 4>{c[0] - 12, c[1] - 12, c[2] + 24, c[3] + 24};
                // Compares all four edges; a board that ends exactly at the card's edge still
                // passes.
                if (b[0] > c[0] || b[1] > c[1] || b[0] + b[2] < c[0] + c[2] || b[1] + b[3] < c[1] + c[3])
                    return error = path + ": the board of " + name + " does not reach round its card", false;
                // Taken before the card is inserted, so the first gets 0. The JSON object is
                // walked in key order, so adding a card can shift the seeds of those sorted after
                // it.
                int seed = int(out.adCards.size());
                auto& ad = out.adCards[card.at("on").get<std::string>()] = {c, b, seed};
                if (card.contains("seenFrom"))
                    for (auto& [on, far] : card.at("seenFrom").items()) ad.seenFrom[on] = box(far);
            }
        // Needs the rooms already loaded. Room 0 with w = 1 looks up "R00_R00Wall01"; find is used
        // so that a missing wall is reported instead of being added as an empty one.
        for (auto& room : out.rooms)
            for (int w = 0; w < 2; ++w) {
                char key[32];
                std::snprintf(key, sizeof key, "R%02d_R%02dWall%02d", room.room, room.room, w);
                auto it = out.placed.find(key);
                if (it == out.placed.end()) return error = path + ": no wall " + key, false;
                for (auto& p : it->second) room.walls[w].push_back(p.object);
            }
    } catch (const std::exception& e) {
        return error = path + ": " + e.what(), false;
    }
    return true;
}

}  // namespace

std::vector<StatePicture> statePictures(const PictureDesignFile& design) {
    std::vector<StatePicture> out;
    for (auto& [object, state] : design.objectStates) {
        // "R00_Box00" splits into the room "R00" and the object's own name "Box00", which is how
        // placed objects are named.
        std::string room = object.substr(0, 3), own = object.substr(4);
        for (auto& [key, list] : design.placed) {
            // "R00_R00Wall01" (a wall view) or "Room00/1" (half of a room picture)
            bool wall = key.substr(0, 3) == room && key.find("Wall") != std::string::npos;
            bool half = key.rfind("Room" + room.substr(1) + "/", 0) == 0;
            if (!wall && !half) continue;
            // A wall key gains "_00", while "Room00/1" is cut to "Room00", since both halves lie
            // on the same room picture.
            std::string on = wall ? key + "_00" : key.substr(0, 6);
            for (auto& p : list)
                if (p.object == own) out.push_back({"State_" + on + "_" + own, on, own, state, p.box});
        }
        // Here the view's key is already the picture's full name, and the part's "of" is passed on
        // as the whole to draw; the entries made above leave it empty.
        for (auto& [view, list] : design.closeUpParts) {
            if (view.substr(0, 3) != room && view != "Room" + room.substr(1)) continue;
            for (auto& p : list)
                if (p.object == own) out.push_back({"State_" + view + "_" + own, view, own, state, p.box, p.of});
        }
    }
    return out;
}

bool loadPictureDesign(const std::string& path, PictureDesignFile& out, std::string& error) {
    Json j;
    if (!readJson(path, j, error)) return false;
    try {
        for (auto& [group, size] : j.at("sizes").items()) out.sizes[group] = {size.at(0).get<int>(), size.at(1).get<int>()};
        for (auto& r : j.at("rooms")) {
            RoomDesign room;
            room.room = r.at("room").get<int>();
            room.title = text(r, "title");
            std::string where = path + ": room " + std::to_string(room.room);
            // All five colours are required; the chain stops at the first bad one, so the error
            // names that one.
            const Json& pal = r.at("palette");
            if (!colour(pal, "wall", room.palette.wall, where, error) || !colour(pal, "floor", room.palette.floor, where, error) ||
                !colour(pal, "trim", room.palette.trim, where, error) || !colour(pal, "accent", room.palette.accent, where, error) ||
                !colour(pal, "ink", room.palette.ink, where, error))
                return false;
            out.rooms.push_back(std::move(room));
        }
        for (auto& [name, o] : j.at("objects").items()) out.objects[name] = {text(o, "motif"), text(o, "label")};
        for (auto& [name, p] : j.at("pictures").items()) out.pictures[name] = picture(p);
        if (j.contains("hintPictures"))
            for (auto& [name, p] : j.at("hintPictures").items()) out.hintPictures[name] = picture(p);
    } catch (const std::exception& e) {
        return error = path + ": " + e.what(), false;
    }
    // Has to follow the loop over "rooms": with no rooms in place, the layout step would leave
    // their wall lists unfilled.
    if (!loadLayout((std::filesystem::path(path).parent_path() / "layout.json").string(), out, error)) return false;
    return loadClueDesign(std::filesystem::path(path).parent_path().string(), error);
}

}  // namespace pelora::content
